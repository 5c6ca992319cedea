#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "support/GameProcess.h"

namespace fs = std::filesystem;

namespace {

using game_process::ReadFile;

const std::string kAppId = WHIRLWOOD_APP_ID;

// Runs `command` through the shell with its standard output and error in `log`; its exit code.
// DESTDIR from the caller's environment would put the tree somewhere else.
int Shell(const std::string& command, const fs::path& log) {
    const std::string line = "unset DESTDIR; { " + command + "; } >" + log.string() + " 2>&1";
    const int status = std::system(line.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool HasTool(const std::string& name) {
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

// Every regular file under `root`, as paths relative to it.
std::set<std::string> FilesUnder(const fs::path& root) {
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), root).string());
    }
    return files;
}

// The width and height a PNG file says it has (its IHDR chunk); 0 x 0 when it is no PNG.
std::pair<uint32_t, uint32_t> PngSize(const fs::path& file) {
    const std::string bytes = ReadFile(file);
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 ||
        bytes.compare(12, 4, "IHDR") != 0) {
        return {0, 0};
    }
    auto word = [&](std::size_t at) {
        uint32_t value = 0;
        for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
        return value;
    };
    return {word(16), word(20)};
}

// A fontconfig configuration that knows no font at all, so that only fonts beside the program
// can be drawn in; its cache goes to `folder` too.
fs::path NoFontConfig(const fs::path& folder) {
    const fs::path file = folder / "no-fonts.conf";
    std::ofstream(file) << "<?xml version=\"1.0\"?>\n<fontconfig><cachedir>"
                        << (folder / "font-cache").string() << "</cachedir></fontconfig>\n";
    return file;
}

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

std::string LastLine(std::string text) {
    while (!text.empty() && text.back() == '\n') text.pop_back();
    const auto cut = text.rfind('\n');
    return cut == std::string::npos ? text : text.substr(cut + 1);
}

}  // namespace

// The tree `cmake --install` makes is a game that runs on its own: moved elsewhere, started from
// an unrelated folder, it reads only its own assets, and the desktop finds its entry, its
// description and its icon.
TEST(Install, TheInstalledTreeRunsFromItsOwnAssetsWhereverItIsMoved) {
    const fs::path root = game_process::Scratch("install", "tree");
    const fs::path source = WHIRLWOOD_SOURCE_DIR;
    ASSERT_EQ(Shell(std::string(WHIRLWOOD_CMAKE) + " --install " + WHIRLWOOD_BUILD_DIR + " --prefix " +
                        (root / "installed").string(),
                    root / "install.log"),
              0)
        << ReadFile(root / "install.log");

    // Exactly the program, the assets as they are in the source tree, the fonts it draws in with
    // their licence, the desktop files and the game's licence, which every copy must carry.
    const fs::path dejavu = WHIRLWOOD_DEJAVU_FOLDER;
    const std::pair<std::string, fs::path> fonts[] = {
        {"DejaVuSans.ttf", dejavu / "DejaVuSans.ttf"},
        {"DejaVuSans-Bold.ttf", dejavu / "DejaVuSans-Bold.ttf"},
        {"copyright", WHIRLWOOD_FONT_LICENCE},
    };
    std::set<std::string> expected = {
        "bin/whirlwood",
        "share/doc/whirlwood/LICENSE",
        "share/applications/" + kAppId + ".desktop",
        "share/metainfo/" + kAppId + ".metainfo.xml",
        "share/icons/hicolor/scalable/apps/" + kAppId + ".svg",
    };
    for (int size : {48, 64, 128, 256}) {
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        expected.insert("share/icons/hicolor/" + folder + "/apps/" + kAppId + ".png");
    }
    std::set<std::string> assets;
    for (const char* kind : {"art", "data"}) {
        for (const std::string& file : FilesUnder(source / "assets" / kind)) {
            assets.insert(std::string(kind) + "/" + file);
            expected.insert("share/whirlwood/assets/" + std::string(kind) + "/" + file);
        }
    }
    for (const auto& [name, from] : fonts) expected.insert("share/whirlwood/fonts/" + name);
    const fs::path tree = root / "installed";
    EXPECT_EQ(FilesUnder(tree), expected);
    for (const auto& [name, from] : fonts) {
        EXPECT_TRUE(ReadFile(tree / "share/whirlwood/fonts" / name) == ReadFile(from)) << name << " differs";
    }
    for (const std::string& file : assets) {
        EXPECT_EQ(ReadFile(tree / "share/whirlwood/assets" / file), ReadFile(source / "assets" / file))
            << file;
    }
    EXPECT_NE(fs::status(tree / "bin/whirlwood").permissions() & fs::perms::owner_exec, fs::perms::none);
    EXPECT_EQ(ReadFile(tree / "share/doc/whirlwood/LICENSE"), ReadFile(source / "LICENSE"));
    EXPECT_EQ(ReadFile(tree / "share/icons/hicolor/scalable/apps" / (kAppId + ".svg")),
              ReadFile(source / "assets/art/title.svg"));
    for (uint32_t size : {48u, 64u, 128u, 256u}) {
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        EXPECT_EQ(PngSize(tree / "share/icons/hicolor" / folder / "apps" / (kAppId + ".png")),
                  std::make_pair(size, size))
            << folder;
    }

    // The desktop entry and the metadata pass the tools desktops and software centres check
    // them with, and name the same app, its icon and this version.
    const fs::path desktop = tree / "share/applications" / (kAppId + ".desktop");
    const fs::path metainfo = tree / "share/metainfo" / (kAppId + ".metainfo.xml");
    ASSERT_TRUE(HasTool("desktop-file-validate")) << "install desktop-file-utils (scripts/packages.txt)";
    ASSERT_TRUE(HasTool("appstreamcli")) << "install appstream (scripts/packages.txt)";
    EXPECT_EQ(Shell("desktop-file-validate " + desktop.string(), root / "desktop.log"), 0)
        << ReadFile(root / "desktop.log");
    EXPECT_EQ(ReadFile(root / "desktop.log"), "");
    EXPECT_EQ(Shell("appstreamcli validate --no-net " + metainfo.string(), root / "metainfo.log"), 0)
        << ReadFile(root / "metainfo.log");
    const std::string entry = ReadFile(desktop);
    EXPECT_NE(entry.find("\nExec=whirlwood\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nIcon=" + kAppId + "\n"), std::string::npos) << entry;
    // The window's class, so that a dock puts the window under this entry and its icon.
    EXPECT_NE(entry.find("\nStartupWMClass=" + kAppId + "\n"), std::string::npos) << entry;
    const std::string component = ReadFile(metainfo);
    EXPECT_NE(component.find("<id>" + kAppId + "</id>"), std::string::npos);
    EXPECT_NE(component.find("<launchable type=\"desktop-id\">" + kAppId + ".desktop</launchable>"),
              std::string::npos);
    EXPECT_NE(component.find("<release version=\"" WHIRLWOOD_VERSION "\""), std::string::npos);
    EXPECT_NE(component.find("<project_license>MIT</project_license>"), std::string::npos) << component;
    EXPECT_NE(component.find("<metadata_license>CC0-1.0</metadata_license>"), std::string::npos) << component;

    // Moved whole and started from a folder holding broken assets of its own, on a machine where
    // fontconfig knows no font, the installed game plays its own assets in its own fonts, exactly
    // as the build's program does with the system's: the same trace, the same last picture.
    const fs::path moved = root / "moved";
    fs::rename(tree, moved);
    const fs::path elsewhere = root / "elsewhere";
    fs::create_directories(elsewhere / "assets" / "data");
    fs::create_directories(elsewhere / "assets" / "art");
    std::ofstream(elsewhere / "assets" / "data" / "stages.toml") << "not = [the game's\n";
    const std::string noFonts = "FONTCONFIG_FILE=" + NoFontConfig(root).string() + " ";
    const fs::path shots = root / "shots";
    const std::string run =
        " --headless --bot perfect --seconds 5 --screenshot-dir " + shots.string() + " --trace - ";
    ASSERT_EQ(Shell("cd " + elsewhere.string() + " && " + noFonts + (moved / "bin/whirlwood").string() + run,
                    root / "installed-trace.jsonl"),
              0)
        << ReadFile(root / "installed-trace.jsonl");
    const std::string trace = ReadFile(root / "installed-trace.jsonl");
    const std::string picture = ReadFile(shots / "end.png");
    EXPECT_FALSE(picture.empty());
    EXPECT_EQ(FirstLine(trace), R"({"frame":0,"time":0.0,"event":"scene","name":"Gameplay"})");
    EXPECT_EQ(LastLine(trace), R"({"frame":300,"time":5.0,"event":"end","frames":300,"reason":"seconds"})");
    EXPECT_NE(trace.find(R"("event":"stick")"), std::string::npos);
    ASSERT_EQ(Shell("cd " + elsewhere.string() + " && " WHIRLWOOD_BINARY + run, root / "build-trace.jsonl"),
              0)
        << ReadFile(root / "build-trace.jsonl");
    EXPECT_EQ(ReadFile(root / "build-trace.jsonl"), trace);
    EXPECT_TRUE(ReadFile(shots / "end.png") == picture) << "the installed fonts draw other pixels";

    // Without its fonts and with none known to fontconfig, it stops with one line.
    fs::rename(moved / "share/whirlwood/fonts", root / "fonts-aside");
    EXPECT_EQ(
        Shell(noFonts + (moved / "bin/whirlwood").string() + " --headless --seconds 1", root / "nofont.log"),
        3);
    EXPECT_EQ(
        ReadFile(root / "nofont.log"),
        "whirlwood: no font to draw text with: no DejaVu Sans at " +
            (moved / "share/whirlwood/fonts").string() +
            ", and fontconfig has neither DejaVu Sans nor any sans-serif font; install fonts-dejavu-core, "
            "or reinstall the game\n");
    fs::rename(root / "fonts-aside", moved / "share/whirlwood/fonts");

    // Without its assets the installed game stops with one line; it never falls back to the
    // source tree it was built from. --content still names a data folder of the player's choice.
    fs::remove_all(moved / "share/whirlwood/assets");
    const fs::path program = moved / "bin/whirlwood";
    EXPECT_EQ(Shell(program.string() + " --headless --seconds 1", root / "missing.log"), 3);
    EXPECT_EQ(ReadFile(root / "missing.log"),
              "whirlwood: no assets folder at " + (moved / "share/whirlwood/assets").string() +
                  "; reinstall the game, or name the content folder with --content DIR\n");
    EXPECT_EQ(
        Shell(program.string() + " --headless --seconds 1 --content " + (source / "assets/data").string(),
              root / "content.log"),
        0)
        << ReadFile(root / "content.log");

    fs::remove_all(root);
}
