#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "game/content/ContentError.h"
#include "game/run/BossStateConfig.h"
#include "game/run/NormalStateConfig.h"

namespace VarnelGames {

// The stage records of assets/data/stages.toml, checked once at load so that play never meets
// a stage it cannot build. A record that passes holds at most sixteen objects, has ordered
// ranges, a target that always turns, one to fifteen knives (as many as the rim can take) and
// at least one easing curve; the normal records together cover every stage from 1 on. Every
// boss can be reached: its FinishedState names a normal stage (1 to 2147483646) and rises
// strictly from one [[boss]] record to the next, so none is skipped. A BossSprite is a plain
// file name of 1 to 64 letters, digits, '_' and '-'.
struct StageData {
    std::vector<NormalStateConfig> normal;
    std::vector<BossStateConfig> bosses;
    std::vector<int32_t> savedStates;  // stages after which play resumes at a save point
    // The line of each boss's BossSprite value in the file, for messages about its picture;
    // bossSpriteLines[i] belongs to bosses[i].
    std::vector<uint32_t> bossSpriteLines;

    // Reads and checks a stages file. The first problem found is returned; nothing throws.
    static std::variant<StageData, ContentError> Load(const std::filesystem::path& file);

    // The same, for text already in memory; file is only used to name the source in errors.
    static std::variant<StageData, ContentError> Parse(std::string_view text, const std::string& file);

    // The first normal record with MinState <= stage < MaxState, as play picks it.
    std::optional<std::size_t> FindNormal(int32_t stage) const;
};

}  // namespace VarnelGames
