/*
 * Applies the overrides to a throwaway GameManager and tests its two stage fields against the
 * loaded records. Zero or below counts as unset. A positive normal stage decides the result alone,
 * so the boss field is looked at only without one.
 */
#include "game/content/StageOverrides.h"

#include "game/run/GameManager.h"

namespace VarnelGames {

namespace {

// Joins the boss stages for the error line, as in "5, 10", or gives "none" without bosses.
std::string BossStages(const StageData& stages) {
    std::string list;
    for (const auto& boss : stages.bosses)
        list += (list.empty() ? "" : ", ") + std::to_string(boss.FinishedState);
    return list.empty() ? "none" : list;
}

}  // namespace

std::optional<std::string> CheckStageOverrides(const engine::SettingOverrides& overrides,
                                               const StageData& stages) {
    // The values as a fresh controller would carry them once the overrides are applied.
    GameManager probe;
    overrides.ApplyTo(probe);
    if (probe.testingNormalState > 0) {
        if (stages.FindNormal(probe.testingNormalState)) return std::nullopt;
        return "--set GameManager.testingNormalState=" + std::to_string(probe.testingNormalState) +
               ": no [[normal]] record covers stage " + std::to_string(probe.testingNormalState) +
               "; name a stage the records cover";
    }
    if (probe.testingBossState > 0) {
        // A boss stage must equal a FinishedState exactly, while a normal stage need only fall
        // inside a record's range.
        for (const auto& boss : stages.bosses) {
            if (boss.FinishedState == probe.testingBossState) return std::nullopt;
        }
        return "--set GameManager.testingBossState=" + std::to_string(probe.testingBossState) +
               ": no [[boss]] record has FinishedState = " + std::to_string(probe.testingBossState) +
               "; the bosses come after stages " + BossStages(stages);
    }
    return std::nullopt;
}

}  // namespace VarnelGames
