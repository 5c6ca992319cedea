#include "game/run/StagePicker.h"

#include <algorithm>

namespace VarnelGames {

const NormalStateConfig* StagePicker::FindNormal(int64_t stage) const {
    for (const auto& record : normals_) {
        if (record.MinState <= stage && stage < record.MaxState) return &record;
    }
    return nullptr;
}

const BossStateConfig* StagePicker::FindBoss(int64_t finishedState) const {
    for (const auto& boss : bosses_) {
        if (boss.FinishedState == finishedState) return &boss;
    }
    return nullptr;
}

int32_t StagePicker::SavePoint(int32_t stored) const {
    if (FindNormal(stored)) return stored;
    // A stored save point the records cannot play (0, negative, past the last stage).
    int32_t fallback = 1;
    for (int32_t point : savePoints_) {
        if (point <= stored && point > fallback && FindNormal(point)) fallback = point;
    }
    return fallback;
}

std::optional<int32_t> StagePicker::BossSavePoint(int32_t stored, int64_t playerStage) const {
    if (stored == 0) {
        if (bosses_.empty()) return std::nullopt;
        return bosses_.front().FinishedState;
    }
    if (stored > 0 && FindBoss(stored)) return std::nullopt;
    // Wide enough to negate any stored value.
    const int64_t beaten = stored < 0 ? -int64_t{stored} : 0;
    // A boss is fought only right after its own stage: one behind the stage the player is at can
    // never be met, and naming it would keep every later boss away for good.
    int64_t from = playerStage;
    if (stored < 0 && FindBoss(beaten)) {
        // Nothing after the beaten boss yet: it stays. Bosses added after it since: the first of
        // them still ahead is next, and the beaten one does not come back when play resumes
        // before it.
        auto added = [beaten](const BossStateConfig& boss) { return boss.FinishedState > beaten; };
        if (std::none_of(bosses_.begin(), bosses_.end(), added)) return std::nullopt;
        from = std::max(from, beaten + 1);
    }
    // Otherwise the save point names a boss the records no longer hold (renumbered or removed
    // since it was stored).
    for (const auto& boss : bosses_) {
        if (boss.FinishedState >= from) return boss.FinishedState;
    }
    if (bosses_.empty()) return std::nullopt;
    return -bosses_.back().FinishedState;
}

std::optional<int32_t> StagePicker::BossSavePointAfterWin(int32_t stored) const {
    for (const auto& boss : bosses_) {
        if (boss.FinishedState > stored) return boss.FinishedState;
    }
    // The last boss is beaten. Keeping its number would bring it back at every load; the negated
    // number means "beaten, nothing after it yet", which no stage number ever equals.
    if (stored > 0) return -stored;
    return std::nullopt;
}

}  // namespace VarnelGames
