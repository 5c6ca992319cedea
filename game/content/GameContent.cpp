/*
 * Loads the stage and knife data and hands it out only once the pictures it names, and the other
 * pictures in the art folder, have been checked too. Load stops at the first problem and returns
 * nothing, with that problem as one line in the caller's error string. The three checks read the
 * partly filled GameContent, so each has to run after the folders and lists it uses are set. They
 * all go through PictureProblem, where an empty string means the picture can be drawn.
 */
#include "game/content/GameContent.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <system_error>
#include <variant>
#include <vector>

#include "engine/platform/AssetFolder.h"
#include "engine/render/PictureFile.h"

#include "game/content/PictureName.h"

namespace VarnelGames {

// Only the program's own folder is looked up at run time; the other three places are macros fixed
// when the game is built. Find chooses among them, and its error goes to the caller as it stands.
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
    // The art folder is the data folder's sibling: "assets/data" gives "assets/art". The path must
    // come without a trailing slash, since the parent of "assets/data/" is "assets/data" itself.
    content.artFolder = dataFolder.parent_path() / "art";
    auto stages = StageData::Load(dataFolder / "stages.toml");
    if (auto* e = std::get_if<ContentError>(&stages)) {
        error = e->Format();
        return std::nullopt;
    }
    content.stages = std::get<StageData>(std::move(stages));
    if (auto missing = content.BossPictureProblem(); !missing.empty()) {
        error = missing;
        return std::nullopt;
    }
    auto knives = KnifeData::Load(dataFolder / "knives.toml");
    if (auto* e = std::get_if<ContentError>(&knives)) {
        error = e->Format();
        return std::nullopt;
    }
    content.knives = std::get<KnifeData>(std::move(knives));
    if (auto missing = content.KnifePictureProblem(); !missing.empty()) {
        error = missing;
        return std::nullopt;
    }
    // Has to come last: it skips the names used by both lists. Run before the knives are loaded,
    // it would take their pictures for the game's own and advise a reinstall.
    if (auto problem = content.ArtFolderProblem(); !problem.empty()) {
        error = problem;
        return std::nullopt;
    }
    return content;
}

namespace {

// What is wrong with the picture `name` of `artFolder`, with what to do; empty when the game can
// draw it. A picture a content file names can be swapped for another there; one the game names
// itself (`own`) can only be put back.
std::string PictureProblem(const std::filesystem::path& artFolder, const std::string& name, bool own) {
    const std::string picture = name + ".svg";
    const std::string where =
        own ? "the game's picture" : "the picture '" + picture + "' in " + artFolder.string();
    const std::string missing = "no picture '" + picture + "' in " + artFolder.string() +
                                (own ? "; reinstall the game" : "; add the SVG or name an existing one");
    const std::string orElse = own ? ", or reinstall the game" : ", or name another picture";
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(artFolder / picture, error);
    // Tested before the error code, because a path that does not exist may set that as well and
    // would then be reported as a permission problem. Links are followed, so one that leads
    // nowhere also counts as missing.
    if (status.type() == std::filesystem::file_type::not_found) return missing;
    if (error) {
        return where + " cannot be looked at (" + error.message() +
               "); check that the game may read the art folder";
    }
    // Checked before a read: a named pipe or a device is never opened.
    if (!std::filesystem::is_regular_file(status))
        return where + " is not a file; put the SVG there" + orElse;
    const engine::PictureFile::Check check = engine::PictureFile::Inspect(artFolder / picture);
    switch (check.verdict) {
        case engine::PictureFile::Verdict::Usable:
            return "";
        // The file can vanish between the status call above and this read, so the same message
        // serves both.
        case engine::PictureFile::Verdict::Missing:
            return missing;
        case engine::PictureFile::Verdict::Unreadable:
            return where + " " + check.reason + "; let the game read it" + orElse;
        case engine::PictureFile::Verdict::Unusable:
            break;
    }
    return where + " " + check.reason + "; save it again as an SVG of a sensible size" + orElse;
}

// Ties a picture's problem to the line and field of the content file that names it, which is where
// the person can choose another picture.
std::string NamedPictureProblem(const std::filesystem::path& artFolder, const std::string& name,
                                const std::string& file, uint32_t line, const std::string& field) {
    std::string problem = PictureProblem(artFolder, name, false);
    if (problem.empty()) return "";
    return ContentError{file, line, 0, field, problem}.Format();
}

}  // namespace

std::string GameContent::BossPictureProblem() const {
    const std::string file = (dataFolder / "stages.toml").string();
    for (std::size_t i = 0; i < stages.bosses.size(); ++i) {
        const uint32_t line = i < stages.bossSpriteLines.size() ? stages.bossSpriteLines[i] : 0;
        std::string problem = NamedPictureProblem(artFolder, stages.bosses[i].BossSprite, file, line,
                                                  "boss[" + std::to_string(i) + "].BossSprite");
        if (!problem.empty()) {
            return problem;
        }
    }
    return "";
}

std::string GameContent::KnifePictureProblem() const {
    const std::string file = (dataFolder / "knives.toml").string();
    for (std::size_t i = 0; i < knives.knives.size(); ++i) {
        const KnifeRecord& knife = knives.knives[i];
        std::string problem = NamedPictureProblem(artFolder, knife.picture, file, knife.pictureLine,
                                                  "knife[" + std::to_string(i) + "].picture");
        if (!problem.empty()) {
            return problem;
        }
    }
    return "";
}

std::string GameContent::ArtFolderProblem() const {
    std::set<std::string, std::less<>> checked;
    for (const BossStateConfig& boss : stages.bosses) checked.insert(boss.BossSprite);
    for (const KnifeRecord& knife : knives.knives) checked.insert(knife.picture);
    // Only names a picture could be called by: a stray file of another name is nobody's picture.
    std::vector<std::string> names;
    std::error_code error;
    // Uses the forms that report through the error code instead of throwing. A failed step ends
    // the loop just as the end of the folder does, so the code is looked at again below before the
    // names are used.
    for (std::filesystem::directory_iterator it(artFolder, error), end; !error && it != end;
         it.increment(error)) {
        const std::filesystem::path& path = it->path();
        if (path.extension() != ".svg") continue;
        std::string name = path.stem().string();
        // Entry types are not looked at here: a folder with an acceptable name ending in ".svg" is
        // kept, and PictureProblem then reports that it is not a file.
        if (name.empty() || !PictureName::Problem(name, "").empty() || checked.contains(name)) continue;
        names.push_back(std::move(name));
    }
    if (error) {
        return ContentError::OneLine(artFolder.string() + ": the art folder cannot be listed (" +
                                     error.message() + "); check that the game may read it");
    }
    // The first bad one in name order, so that every start names the same one.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        if (std::string problem = PictureProblem(artFolder, name, true); !problem.empty()) {
            // No content file names this picture, so the line starts with the picture's own path
            // instead of a file, line and field. OneLine is called directly because no
            // ContentError is formatted here.
            return ContentError::OneLine((artFolder / (name + ".svg")).string() + ": " + problem);
        }
    }
    return "";
}

}  // namespace VarnelGames
