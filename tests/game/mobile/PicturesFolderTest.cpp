/*
 * Checks how the player's pictures folder is found and how a file in it is named for display.
 * Variables are looked up through a function the test supplies, so the real environment plays no
 * part, and the settings files are written into a temporary folder that serves as home. One table
 * then walks the order of the sources: environment, user-dirs.dirs, default name under home.
 */
#include "game/mobile/PicturesFolder.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/TempFolderTest.h"

using VarnelGames::PicturesFolder;
namespace fs = std::filesystem;

namespace {

class PicturesFolderTest : public TempFolderTest {
protected:
    // Resolves with only these variables set; HOME is the test's folder unless given.
    std::optional<fs::path> Resolve(std::map<std::string, std::string> variables) {
        // emplace leaves an existing entry alone, so a case that sets HOME, even to an empty
        // string, keeps its own value.
        variables.emplace("HOME", folder.string());
        return PicturesFolder::Resolve([&variables](const char* name) -> std::optional<std::string> {
            auto it = variables.find(name);
            if (it == variables.end()) return std::nullopt;
            return it->second;
        });
    }
    void WriteUserDirs(const fs::path& config, const std::string& text) {
        fs::create_directories(config);
        std::ofstream(config / "user-dirs.dirs") << text;
    }
};

}  // namespace

TEST_F(PicturesFolderTest, TheEnvironmentThenUserDirsThenTheHomeFolderName) {
    const std::string home = folder.string();
    WriteUserDirs(folder / ".config",
                  "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                  "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    // The trailing slash is deliberate: the expected result below is the path without it.
    WriteUserDirs(folder / "cfg", "XDG_PICTURES_DIR=\"/srv/photos/\"\n");
    struct Case {
        const char* what;
        std::map<std::string, std::string> variables;
        std::optional<fs::path> expected;
    };
    // A source with an unusable value hands over to the next one: a relative path, or "$HOME/",
    // which is the home folder itself, both end at "Bilder" from user-dirs.dirs. Where
    // XDG_CONFIG_HOME names a folder without that file, ~/.config is not tried and the result is
    // "Pictures". Without an absolute home there is no result.
    const Case cases[] = {
        {"the environment first", {{"XDG_PICTURES_DIR", "/media/shots"}}, fs::path("/media/shots")},
        {"$HOME in the environment", {{"XDG_PICTURES_DIR", "$HOME/Shots"}}, folder / "Shots"},
        {"a relative value is ignored", {{"XDG_PICTURES_DIR", "Shots"}}, folder / "Bilder"},
        {"user-dirs.dirs in ~/.config", {}, folder / "Bilder"},
        {"user-dirs.dirs in XDG_CONFIG_HOME", {{"XDG_CONFIG_HOME", home + "/cfg"}}, fs::path("/srv/photos")},
        {"no user-dirs.dirs", {{"XDG_CONFIG_HOME", home + "/none"}}, folder / "Pictures"},
        {"a folder turned off is the home folder", {{"XDG_PICTURES_DIR", "$HOME/"}}, folder / "Bilder"},
        {"no home", {{"HOME", ""}}, std::nullopt},
        {"a relative home", {{"HOME", "me"}}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::map<std::string, std::string> variables = c.variables;
        EXPECT_EQ(Resolve(variables), c.expected);
    }
}

TEST(PicturesFolder, AFileInTheHomeFolderIsNamedFromTilde) {
    struct Case {
        fs::path file;
        fs::path home;
        std::string expected;
    };
    // The home must match as whole path components, with or without a trailing slash: a sibling
    // folder whose name merely begins with the home's stays in full. An empty home shortens
    // nothing.
    const Case cases[] = {
        {"/home/ann/Pictures/Whirlwood/a.png", "/home/ann", "~/Pictures/Whirlwood/a.png"},
        {"/home/ann/Pictures/Whirlwood/a.png", "/home/ann/", "~/Pictures/Whirlwood/a.png"},
        {"/home/annie/Pictures/a.png", "/home/ann", "/home/annie/Pictures/a.png"},
        {"/media/shots/a.png", "/home/ann", "/media/shots/a.png"},
        {"/home/ann/a.png", "", "/home/ann/a.png"},
    };
    for (const Case& c : cases) EXPECT_EQ(PicturesFolder::Short(c.file, c.home), c.expected) << c.file;
}
