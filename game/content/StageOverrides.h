#pragma once
#include <optional>
#include <string>

#include "engine/core/SettingOverrides.h"

#include "game/content/StageData.h"

namespace VarnelGames {

// The run controller's test overrides (--set GameManager.testingNormalState=N, testingBossState)
// name a stage that every load then plays. One that no record builds would leave a stage with
// no knives, so it is refused before play: the error line, or nothing when the stage exists.
std::optional<std::string> CheckStageOverrides(const engine::SettingOverrides& overrides,
                                               const StageData& stages);

}  // namespace VarnelGames
