#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/GameHarness.h"
#include "support/GameProcess.h"

namespace fs = std::filesystem;

namespace {

using game_process::Lines;
using game_process::ReadFile;

std::vector<std::string> Values(const std::string& trace, const std::string& event,
                                const std::string& field) {
    std::vector<std::string> out;
    for (const auto& line : Lines(trace)) {
        if (line.find("\"event\":\"" + event + "\"") != std::string::npos)
            out.push_back(GameHarness::FieldOf(line, field));
    }
    return out;
}

// Every byte sequence of the text is well-formed UTF-8, as a JSON reader demands.
bool WellFormedUtf8(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const size_t n = c < 0x80                 ? 1
                         : c >= 0xC2 && c <= 0xDF ? 2
                         : c >= 0xE0 && c <= 0xEF ? 3
                         : c >= 0xF0 && c <= 0xF4 ? 4
                                                  : 0;
        if (n == 0 || i + n > text.size()) return false;
        for (size_t k = 1; k < n; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        }
        i += n;
    }
    return true;
}

std::string Quoted(const fs::path& p) {
    std::string quoted = "'";
    quoted += p.string();
    quoted += '\'';
    return quoted;
}

// A lost throw, its game-over picture, and the Share button pressed on the game-over panel: the
// random bot's own input up to the frame the button shows, then a tap on it.
struct SharingRun {
    std::string taps;
    int frames = 0;
};

SharingRun RecordSharingRun(const fs::path& dir) {
    fs::create_directories(dir);
    auto r = game_process::Run("",
                               "--headless --bot random --seed 3 --ads never --frames 600 --data-dir " +
                                   Quoted(dir / "data") + " --trace " + Quoted(dir / "trace.jsonl") +
                                   " --record " + Quoted(dir / "taps.txt"),
                               dir);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    SharingRun run;
    for (const auto& line : Lines(ReadFile(dir / "trace.jsonl"))) {
        if (line.find("\"name\":\"NativeShareBtn\",\"visible\":true,\"interactable\":true") ==
            std::string::npos)
            continue;
        const int frame = std::stoi(GameHarness::FieldOf(line, "frame"));
        // Pixels of the 720 x 1280 layout of a headless run, y down; taps are 0..1 from the bottom.
        const double x =
            (std::stod(GameHarness::FieldOf(line, "x")) + std::stod(GameHarness::FieldOf(line, "w")) / 2) /
            720;
        const double y = 1.0 - (std::stod(GameHarness::FieldOf(line, "y")) +
                                std::stod(GameHarness::FieldOf(line, "h")) / 2) /
                                   1280;
        for (const auto& tap : Lines(ReadFile(dir / "taps.txt"))) {
            if (tap.empty() || tap[0] == '#' || std::stoi(tap) < frame) run.taps += tap + "\n";
        }
        run.taps += std::to_string(frame + 1) + " tap " + std::to_string(x) + " " + std::to_string(y) + "\n";
        run.frames = frame + 30;
        break;
    }
    return run;
}

}  // namespace

// Pictures are named in the trace from the data folder (a folder of pictures outside it by their
// names within it), so the same run gives the same trace byte for byte wherever its folders lie.
TEST(TraceFolders, TheSameRunGivesTheSameTraceWhereverItsFoldersLie) {
    fs::path dir = game_process::Scratch("trace", "folders");
    const SharingRun sharing = RecordSharingRun(dir / "recorded");
    ASSERT_GT(sharing.frames, 0) << "the random bot never saw the Share button";
    std::ofstream(dir / "taps.txt") << sharing.taps;

    struct Case {
        const char* why;
        std::vector<fs::path> dataDirs;  // one run in each, all with the same input
        const char* shots;               // --screenshot-dir, from the data folder
        const char* endPicture;          // how the trace names the last picture
    };
    const Case cases[] = {
        {"pictures in the data folder", {"a/data", "bb/deeper/data"}, "shots", "\"shots/end.png\""},
        {"pictures beside the data folder", {"c/data", "dd/deeper/data"}, "../shots", "\"end.png\""},
        {"a folder whose name is no UTF-8",
         {"e/data", "ff/deeper/data"},
         "lat\xe9n",
         "\"lat\\ufffdn/end.png\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::vector<std::string> traces;
        for (const fs::path& data : c.dataDirs) {
            fs::create_directories(dir / data);
            const fs::path trace = dir / data.parent_path() / "trace.jsonl";
            auto r = game_process::Run("",
                                       "--headless --seed 3 --ads never --taps " + Quoted(dir / "taps.txt") +
                                           " --frames " + std::to_string(sharing.frames) + " --data-dir " +
                                           Quoted(dir / data) + " --screenshot-dir " +
                                           Quoted(dir / data / c.shots) + " --trace " + Quoted(trace),
                                       dir);
            ASSERT_EQ(r.exitCode, 0) << r.err;
            EXPECT_TRUE(fs::exists(dir / data / c.shots / "end.png"));
            traces.push_back(ReadFile(trace));
            if (auto problems = game_process::TraceProblems(trace)) {
                EXPECT_EQ(*problems, "");
            }
        }
        EXPECT_TRUE(WellFormedUtf8(traces[0]));
        EXPECT_EQ(Values(traces[0], "screenshot", "path"),
                  (std::vector<std::string>{"\"screenshot.png\"", "\"cache/screenshot.png\"", c.endPicture}));
        EXPECT_EQ(Values(traces[0], "share", "path"), (std::vector<std::string>{"\"cache/screenshot.png\""}));
        EXPECT_EQ(traces[0], traces[1]);
    }
    fs::remove_all(dir);
}
