#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/render/PictureFile.h"

#include "support/GameProcess.h"

namespace fs = std::filesystem;

namespace {

const fs::path kAssets = WHIRLWOOD_ASSETS_DIR;

void Write(const fs::path& file, std::string_view bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// A picture that is fine but for its size on disk: a comment pads it past the cap.
std::string Oversized() {
    std::string text = "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 10 10'><!-- ";
    text.append(engine::PictureFile::kMostBytes, 'x');
    return text + " --></svg>";
}

// The 1-based line of the first line of `text` that holds `what`.
size_t LineHolding(const std::string& text, std::string_view what) {
    const size_t at = text.find(what);
    return static_cast<size_t>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n')) + 1;
}

// The start line of the program on a copy of the shipped content (data/ and art/ side by side)
// with HOME, the XDG folders and the save folder in `dir`; `timeout` bounds a run that a picture
// could make wait.
std::string Command(const fs::path& dir, const std::string& before = "") {
    return "HOME=" + dir.string() + " XDG_DATA_HOME=" + (dir / "xdg-data").string() +
           " XDG_CACHE_HOME=" + (dir / "xdg-cache").string() +
           " XDG_CONFIG_HOME=" + (dir / "xdg-config").string() + " timeout 60 " + before;
}

std::string Args(const fs::path& dir) {
    return "--headless --seconds 1 --content " + (dir / "content" / "data").string() + " --data-dir " +
           (dir / "save").string();
}

// Without the capabilities that let root read any file, a mode-000 file is unreadable to root
// too; for anyone else nothing needs dropping.
std::string WithoutReadOverride() {
    return ::geteuid() == 0 ? "setpriv --bounding-set=-dac_override,-dac_read_search " : "";
}

}  // namespace

// A picture the game cannot draw would start the game with the magenta placeholder in its place
// (or, for a huge one, hold up the start), so it is refused as content: exit 3 and one line
// naming the file and what to do, for the pictures the game names itself (the target) and for
// those the content names (a boss's, at the line that names it).
TEST(PictureContent, ABadPictureStopsTheStartWithOneLineAndCode3) {
    const fs::path dir = game_process::Scratch("pictures", "bad");
    const fs::path art = dir / "content" / "art";
    const std::string stages = game_process::ReadFile(kAssets / "data" / "stages.toml");
    const std::string bossLine = "BossSprite = \"boss_cheese\"";
    ASSERT_NE(stages.find(bossLine), std::string::npos);
    const std::string bossAt = (dir / "content" / "data" / "stages.toml").string() + ":" +
                               std::to_string(LineHolding(stages, bossLine)) + ": boss[0].BossSprite: ";
    const std::string targetAt = (art / "target.svg").string() + ": ";

    struct Case {
        std::string name;
        std::string picture;  // target or boss_cheese
        std::function<void(const fs::path&)> spoil;
        std::string says;
        bool unreadable = false;  // mode 000: run without root's read override
    };
    const auto bytes = [](std::string text) { return [text](const fs::path& p) { Write(p, text); }; };
    const std::string sized = "<svg xmlns='http://www.w3.org/2000/svg' ";
    const Case cases[] = {
        {"empty", "target", bytes(""), "is empty"},
        {"binary", "target",
         bytes(std::string("\x7f"
                           "ELF\x02\x01\x01\0\0\0",
                           10)),
         "holds the byte 0x7f"},
        {"png bytes", "target", bytes("\x89PNG\r\n\x1a\n\0\0\0\rIHDR"), "holds the byte 0x1a"},
        {"zero width", "target", bytes(sized + "width='0' height='100'></svg>"),
         "has no <svg> element with a size"},
        {"infinite width", "target", bytes(sized + "width='inf' height='100'></svg>"),
         "has no <svg> element"},
        {"nan height", "target", bytes(sized + "width='100' height='nan'></svg>"), "has no <svg> element"},
        {"no svg at all", "target", bytes("<html><body>not a picture</body></html>"), "has no <svg> element"},
        {"too big", "target", bytes(Oversized()),
         "is " + std::to_string(Oversized().size()) + " bytes, more than the 2097152 a picture may be"},
        {"unreadable", "target", [](const fs::path& p) { ::chmod(p.c_str(), 0); }, "cannot be read (", true},
        {"a named pipe", "target",
         [](const fs::path& p) {
             fs::remove(p);
             ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0);
         },
         "is not a file"},
        {"a link to a device", "target",
         [](const fs::path& p) {
             fs::remove(p);
             fs::create_symlink("/dev/zero", p);
         },
         "is not a file"},
        {"boss empty", "boss_cheese", bytes(""), "is empty"},
        {"boss missing", "boss_cheese", [](const fs::path& p) { fs::remove(p); },
         "no picture 'boss_cheese.svg'"},
        {"boss unreadable", "boss_cheese", [](const fs::path& p) { ::chmod(p.c_str(), 0); },
         "cannot be read (", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir / "content");
        fs::remove_all(dir / "save");
        fs::create_directories(dir / "content");
        fs::copy(kAssets / "data", dir / "content" / "data", fs::copy_options::recursive);
        fs::copy(kAssets / "art", art, fs::copy_options::recursive);
        const fs::path picture = art / (c.picture + ".svg");
        c.spoil(picture);
        const std::string before = c.unreadable ? WithoutReadOverride() : "";
        // Skipped where the read cannot be taken away: root without setpriv, or a system that
        // grants it some other way.
        if (c.unreadable &&
            (std::system((before + "true >/dev/null 2>&1").c_str()) != 0 ||
             std::system((before + "sh -c 'cat " + picture.string() + "' >/dev/null 2>&1").c_str()) == 0)) {
            std::cout << "[ SKIPPED  ] " << c.name << ": this user reads a mode-000 file all the same\n";
            continue;
        }
        const auto r = game_process::Run(Command(dir, before), Args(dir), dir);
        EXPECT_EQ(r.exitCode, 3) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        const std::string& at = c.picture == "target" ? targetAt : bossAt;
        EXPECT_EQ(r.err.rfind(at, 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        if (!c.says.starts_with("no picture")) {
            EXPECT_EQ(r.err.find("no picture"), std::string::npos) << r.err;
        }
    }
    fs::remove_all(dir);
}

// The shipped pictures all pass, and a copy of the content starts as the shipped one does.
TEST(PictureContent, TheShippedPicturesPass) {
    for (const auto& entry : fs::directory_iterator(kAssets / "art")) {
        if (entry.path().extension() != ".svg") continue;
        SCOPED_TRACE(entry.path().string());
        const auto check = engine::PictureFile::Inspect(entry.path());
        EXPECT_EQ(check.verdict, engine::PictureFile::Verdict::Usable) << check.reason;
    }
    const fs::path dir = game_process::Scratch("pictures", "shipped");
    fs::create_directories(dir / "content");
    fs::copy(kAssets / "data", dir / "content" / "data", fs::copy_options::recursive);
    fs::copy(kAssets / "art", dir / "content" / "art", fs::copy_options::recursive);
    const auto r = game_process::Run(Command(dir), Args(dir), dir);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    fs::remove_all(dir);
}
