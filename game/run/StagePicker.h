#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "game/run/BossStateConfig.h"
#include "game/run/NormalStateConfig.h"

namespace VarnelGames {

// Which stage the records let play pick, and what the save points turn into: the choices of a
// run that depend on the records and the stored numbers alone. It reads the records it is given
// (they must outlive it) and stores nothing; a caller writes back what it returns.
//
// The boss save point is a number kept beside the stage counter: a positive value names the boss
// fought after that normal stage, 0 means none set yet, and a negative value means the boss of
// that stage, the last there was, has been beaten and nothing comes after it yet.
class StagePicker {
public:
    StagePicker(const std::vector<NormalStateConfig>& normals, const std::vector<BossStateConfig>& bosses,
                const std::vector<int32_t>& savePoints)
        : normals_(normals), bosses_(bosses), savePoints_(savePoints) {}

    // The first normal record covering `stage`, as play picks it; none when no record does.
    const NormalStateConfig* FindNormal(int64_t stage) const;
    // The boss record fought after normal stage `finishedState`, the first in list order.
    const BossStateConfig* FindBoss(int64_t finishedState) const;

    // The stage play resumes at from the stored save point: itself when a record covers it,
    // else the latest save point of the records that does not lie beyond it and can be played,
    // else stage 1.
    int32_t SavePoint(int32_t stored) const;

    // The boss save point to store when a stage is prepared, from the stored one and the stage
    // the player is at; none when the stored one stays. A stored boss the records no longer hold
    // is replaced by the first boss at or after the player's stage, and a beaten last boss by the
    // first boss added after it since; past every boss, the last one is kept as beaten.
    std::optional<int32_t> BossSavePoint(int32_t stored, int64_t playerStage) const;

    // The boss save point to store once the boss named by `stored` is beaten: the first boss
    // after it, or the beaten one negated when it was the last; none when nothing changes.
    std::optional<int32_t> BossSavePointAfterWin(int32_t stored) const;

private:
    const std::vector<NormalStateConfig>& normals_;
    const std::vector<BossStateConfig>& bosses_;
    const std::vector<int32_t>& savePoints_;
};

}  // namespace VarnelGames
