#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "game/content/KnifeData.h"
#include "game/content/StageData.h"

namespace VarnelGames {

// Everything the game reads from its content folder, loaded and checked once at start.
struct GameContent {
    std::filesystem::path dataFolder;  // assets/data
    std::filesystem::path artFolder;   // assets/art
    StageData stages;
    KnifeData knives;

    // The content folder beside the build (or the one given); empty and an error line when a
    // file is missing or a record cannot be played.
    static std::optional<GameContent> Load(const std::filesystem::path& dataFolder, std::string& error);
    // An error line, at the line of its BossSprite, for the first boss whose picture is missing,
    // unreadable or not a picture the game can draw (engine::PictureFile); else empty. Nothing
    // here throws.
    std::string BossPictureProblem() const;
    // The same for the first knife's picture.
    std::string KnifePictureProblem() const;
    // The same, as "<file>: <what to do>", for the first other SVG of the art folder: those are
    // the pictures the game names itself (the target, the buttons, ...).
    std::string ArtFolderProblem() const;
    // assets/data of the game's own assets, found from where the program lies: the installed
    // tree's, else the source tree's for a program run from its build folder. Never a folder
    // under the working folder. Empty, with `error` naming the places looked at, when neither
    // is there.
    static std::optional<std::filesystem::path> DefaultDataFolder(std::string& error);
};

}  // namespace VarnelGames
