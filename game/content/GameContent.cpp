/*
 * Finds the game's data folder and reads the stage and knife tables from it, stopping at the first
 * problem. Load fills one GameContent step by step: the two folders first, then each table, and
 * straight after each table a check that the pictures its records name are files in the art
 * folder. A failure comes back as an empty optional with one formatted line in the caller's error
 * string; a successful Load leaves that string as it was.
 */
#include "game/content/GameContent.h"

#include <cstddef>
#include <cstdint>
#include <system_error>
#include <variant>

#include "engine/platform/AssetFolder.h"

namespace VarnelGames {

std::optional<std::filesystem::path> GameContent::DefaultDataFolder(std::string& error) {
    const engine::AssetFolder::Places places{
        .programFolder = engine::AssetFolder::ProgramFolder(),
        .installed = WHIRLWOOD_INSTALLED_ASSETS,
        .buildFolder = WHIRLWOOD_BUILD_DIR,
        .sourceAssets = WHIRLWOOD_ASSETS_DIR,
    };
    auto assets = engine::AssetFolder::Find(places, error);
    if (!assets) return std::nullopt;
    return *assets / "data";
}

std::optional<GameContent> GameContent::Load(const std::filesystem::path& dataFolder, std::string& error) {
    GameContent content;
    content.dataFolder = dataFolder;
    // Art lies beside data, so "assets/data" leads to "assets/art". The folder must come without a
    // trailing separator: the parent path of "assets/data/" is "assets/data", not "assets".
    content.artFolder = dataFolder.parent_path() / "art";
    auto stages = StageData::Load(dataFolder / "stages.toml");
    if (auto* e = std::get_if<ContentError>(&stages)) {
        error = e->Format();
        return std::nullopt;
    }
    content.stages = std::get<StageData>(std::move(stages));
    // Runs only after the stages are moved into content, because the check reads content's own
    // stages, dataFolder and artFolder.
    if (auto missing = content.MissingBossPicture(); !missing.empty()) {
        error = missing;
        return std::nullopt;
    }
    auto knives = KnifeData::Load(dataFolder / "knives.toml");
    if (auto* e = std::get_if<ContentError>(&knives)) {
        error = e->Format();
        return std::nullopt;
    }
    content.knives = std::get<KnifeData>(std::move(knives));
    if (auto missing = content.MissingKnifePicture(); !missing.empty()) {
        error = missing;
        return std::nullopt;
    }
    return content;
}

namespace {

// An error line for `picture` when it is not a file in `artFolder`; else empty.
std::string MissingPicture(const std::filesystem::path& artFolder, const std::string& name,
                           const std::string& file, uint32_t line, const std::string& field) {
    const std::string picture = name + ".svg";
    std::error_code error;
    // The error_code overload reports trouble through its argument instead of throwing. Links are
    // followed, so a link to a regular file passes.
    const std::filesystem::file_status status = std::filesystem::status(artFolder / picture, error);
    if (std::filesystem::is_regular_file(status)) {
        return "";
    }
    std::string problem;
    // Tested before the error code, since a missing file may set that as well and would then be
    // described as unreadable.
    if (status.type() == std::filesystem::file_type::not_found) {
        problem =
            "no picture '" + picture + "' in " + artFolder.string() + "; add the SVG or name an existing one";
    } else if (error) {
        problem = "the picture '" + picture + "' in " + artFolder.string() + " cannot be looked at (" +
                  error.message() + "); check that the game may read the art folder";
    } else {
        problem = "the picture '" + picture + "' in " + artFolder.string() +
                  " is not a file; put the SVG there or name an existing one";
    }
    return ContentError{file, line, 0, field, problem}.Format();
}

}  // namespace

std::string GameContent::MissingBossPicture() const {
    const std::string file = (dataFolder / "stages.toml").string();
    for (std::size_t i = 0; i < stages.bosses.size(); ++i) {
        const uint32_t line = i < stages.bossSpriteLines.size() ? stages.bossSpriteLines[i] : 0;
        std::string missing = MissingPicture(artFolder, stages.bosses[i].BossSprite, file, line,
                                             "boss[" + std::to_string(i) + "].BossSprite");
        if (!missing.empty()) {
            return missing;
        }
    }
    return "";
}

std::string GameContent::MissingKnifePicture() const {
    const std::string file = (dataFolder / "knives.toml").string();
    for (std::size_t i = 0; i < knives.knives.size(); ++i) {
        const KnifeRecord& knife = knives.knives[i];
        // Each knife carries the line of its own picture, so no second list has to be kept in step
        // here. The index in the field name counts from zero: the second knife is
        // "knife[1].picture".
        std::string missing = MissingPicture(artFolder, knife.picture, file, knife.pictureLine,
                                             "knife[" + std::to_string(i) + "].picture");
        if (!missing.empty()) {
            return missing;
        }
    }
    return "";
}

}  // namespace VarnelGames
