#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// Where a program's read-only files (its pictures and data) are. They are found from where the
// program itself lies, never from the folder it was started in: a player who starts the game
// from a folder that happens to hold an "assets" folder must not have the game read it.
//
// An installed program looks at `installed`, relative to its own folder ("../share/NAME/assets"
// in the usual layout), so an installed tree keeps working when it is moved as a whole. A
// program that runs from the folder it was built in also finds the source tree's assets, so a
// fresh build plays without being installed.
class AssetFolder {
public:
    struct Places {
        // The folder of the running program's executable; empty when the system cannot tell,
        // and then nothing is found.
        std::optional<std::filesystem::path> programFolder;
        std::filesystem::path installed;     // relative to programFolder
        std::filesystem::path buildFolder;   // where the build puts the program
        std::filesystem::path sourceAssets;  // the source tree's assets folder
    };

    // The first of the installed folder and (for a program in its build folder) the source
    // tree's folder that is a folder. Otherwise nothing, and `error` names every place looked
    // at (the caller adds what the user can do). Nothing here throws.
    static std::optional<std::filesystem::path> Find(const Places& places, std::string& error);

    // The folder holding the running program's executable, with symbolic links resolved, so
    // that a link to the program (/usr/local/bin/NAME -> /opt/NAME/bin/NAME) finds the real
    // tree. Empty when the system cannot tell.
    static std::optional<std::filesystem::path> ProgramFolder();
};

}  // namespace engine
