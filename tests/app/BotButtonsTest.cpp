/*
 * Runs the game headless with a bot playing it, and judges from the files each run leaves whether
 * the bot pressed real buttons, how long it waited first, and whether the run can be replayed.
 * PlayBot starts a run and hands back its trace and its tap recording as text. Taps parses the
 * recording, ButtonsBefore rebuilds the button layout from the trace up to the frame of a tap, and
 * the tests match the two by position. The replay test feeds the recording back in place of the
 * bot and compares the traces.
 */
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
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

// Strips the quotes from a string field, so "PlayBtn" in quotes comes back bare, while numbers and
// true or false come back as they stand.
std::string Text(const std::string& line, const std::string& field) {
    std::string v = GameHarness::FieldOf(line, field);
    return v.size() >= 2 && v.front() == '"' ? v.substr(1, v.size() - 2) : v;
}

// std::stoi throws on text that is no number, so each line given here must carry a frame field.
int Frame(const std::string& line) { return std::stoi(GameHarness::FieldOf(line, "frame")); }

// One tap of a recording.
struct Tap {
    int frame;
    double x;
    double y;
};

// Keeps only the tap lines, which read as a frame, the word tap and perhaps two coordinates: "120
// tap 0.5 0.3" gives frame 120 at (0.5, 0.3). Empty lines, # lines and other kinds are passed
// over.
std::vector<Tap> Taps(const std::string& recording) {
    std::vector<Tap> taps;
    for (const auto& line : Lines(recording)) {
        std::istringstream in(line);
        Tap t{};
        std::string kind;
        if (line.empty() || line[0] == '#' || !(in >> t.frame >> kind) || kind != "tap") continue;
        // A tap without coordinates counts as one in the middle of the view, which the first test
        // takes for a throw.
        if (!(in >> t.x >> t.y)) t.x = t.y = 0.5;
        taps.push_back(t);
    }
    return taps;
}

// Where each traced button is, as the trace last said before `frame`: its centre in view
// coordinates, while it shows.
struct Seen {
    double x = 0.0;
    double y = 0.0;
    bool visible = false;
    int since = 0;
};

std::map<std::string, Seen> ButtonsBefore(const std::vector<std::string>& trace, int frame) {
    std::map<std::string, Seen> buttons;
    for (const auto& line : trace) {
        // Stopping at the first later line relies on the trace being in frame order. Lines of the
        // tap's own frame are left out too, because a press may itself change the buttons in that
        // frame.
        if (Frame(line) >= frame) break;
        if (line.find("\"event\":\"button\"") == std::string::npos) continue;
        Seen& b = buttons[Text(line, "name")];
        const bool visible = Text(line, "visible") == "true" && Text(line, "interactable") == "true";
        // Only a change from hidden to showing moves the start. A button traced again while it
        // shows, say at a new place, keeps its first frame, and a new map entry starts hidden.
        if (visible && !b.visible) b.since = Frame(line);
        b.visible = visible;
        // Pixels of the 720 x 1280 layout of a headless run, y down.
        b.x = (std::stod(Text(line, "x")) + std::stod(Text(line, "w")) / 2.0) / 720.0;
        // Flipped, as view coordinates run upwards: y 960 with h 160 has its centre at 1040, and 1
        // - 1040 / 1280 is 0.1875.
        b.y = 1.0 - (std::stod(Text(line, "y")) + std::stod(Text(line, "h")) / 2.0) / 1280.0;
    }
    return buttons;
}

struct BotRun {
    std::string trace;
    std::string recording;
};

// Each bot and advert mode gets a data folder of its own, such as random-ready. The replay test
// builds that name again by hand, so the two must change together.
BotRun PlayBot(const fs::path& dir, const std::string& bot, const std::string& ads, int seconds) {
    const fs::path data = dir / (bot + "-" + ads);
    fs::create_directories(data);
    const fs::path trace = data / "trace.jsonl";
    const fs::path taps = data / "taps.txt";
    auto r = game_process::Run("",
                               "--headless --seed 7 --seconds " + std::to_string(seconds) + " --bot " + bot +
                                   " --ads " + ads + " --data-dir " + data.string() + " --trace " +
                                   trace.string() + " --record " + taps.string(),
                               dir);
    // These checks don't stop the test, so the caller still gets whatever the run wrote.
    EXPECT_EQ(r.exitCode, 0) << bot << " " << ads << ": " << r.err;
    if (auto problems = game_process::TraceProblems(trace)) {
        EXPECT_EQ(*problems, "") << bot << " " << ads;
    }
    return {ReadFile(trace), ReadFile(taps)};
}

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

}  // namespace

// Both bots play through every screen by pressing its buttons where they are, with adverts
// ready, never there, or closed early: each run plays on to its end by itself.
TEST(BotButtons, BotsPressTheButtonsWhereTheyShowAndPlayOnInEveryAdvertMode) {
    fs::path dir = game_process::Scratch("bots", "modes");
    for (const char* bot : {"perfect", "random"}) {
        for (const char* ads : {"ready", "never", "close"}) {
            BotRun run = PlayBot(dir, bot, ads, 60);
            const auto trace = Lines(run.trace);
            ASSERT_FALSE(trace.empty());
            // The last line must give the time limit as the reason for the end, so a run that
            // stopped early for another reason fails here.
            EXPECT_NE(trace.back().find("\"reason\":\"seconds\""), std::string::npos) << bot << ads;
            EXPECT_GE(Count(run.trace, "\"state\":\"Playing\""), 2u) << bot << " " << ads;
            const std::string mode = std::string(bot) + " " + ads;
            int pressed = 0;
            for (const Tap& tap : Taps(run.recording)) {
                if (tap.x == 0.5 && tap.y == 0.5) continue;  // a throw
                std::string which;
                for (const auto& [name, b] : ButtonsBefore(trace, tap.frame)) {
                    // The tolerance is under a pixel across (0.72 of 720) and a little over one
                    // down (1.28 of 1280), enough for the rounding of the recorded numbers.
                    if (b.visible && std::abs(b.x - tap.x) < 1e-3 && std::abs(b.y - tap.y) < 1e-3)
                        which = name;
                }
                ASSERT_FALSE(which.empty()) << mode << ": a tap at frame " << tap.frame << " on no button";
                EXPECT_TRUE(which == "PlayBtn" || which == "RestartBtn" || which == "SkipBtn" ||
                            which == "CloseAdvertBtn")
                    << mode << ": " << which;
                ++pressed;
            }
            // Without this a bot that only threw would pass, as the checks above run only for taps
            // off the centre.
            EXPECT_GT(pressed, 0) << mode;
        }
    }
    fs::remove_all(dir);
}

// Restart a second after the game-over panel shows, and an interstitial closed a second after it
// shows.
TEST(BotButtons, TheBotWaitsASecondOnTheGameOverPanelAndOnAnInterstitial) {
    fs::path dir = game_process::Scratch("bots", "waits");
    BotRun run = PlayBot(dir, "random", "ready", 60);
    const auto trace = Lines(run.trace);
    int restarts = 0;
    int closes = 0;
    for (const Tap& tap : Taps(run.recording)) {
        for (const auto& [name, b] : ButtonsBefore(trace, tap.frame)) {
            if (!b.visible || std::abs(b.x - tap.x) > 1e-3 || std::abs(b.y - tap.y) > 1e-3) continue;
            if (name == "RestartBtn") {
                ++restarts;
                // Seen the frame after it showed, or after the advert over it went.
                int uncovered = b.since;
                // An advert can close over a panel that already shows. The button's own start is
                // then too early, so the wait counts from the last close before the tap.
                for (const auto& line : trace) {
                    if (Frame(line) >= tap.frame) break;
                    if (line.find("\"interstitial\",\"action\":\"close\"") != std::string::npos)
                        uncovered = std::max(uncovered, Frame(line));
                }
                // One frame to notice the button and 60 to wait: uncovered in frame 300, it is
                // pressed in frame 361.
                EXPECT_EQ(tap.frame - uncovered, 61) << tap.frame;
            } else if (name == "CloseAdvertBtn") {
                ++closes;
                EXPECT_EQ(tap.frame - b.since, 61) << tap.frame;
            }
        }
    }
    EXPECT_GE(restarts, 2);
    EXPECT_GE(closes, 1);
    // Each advert closed in the trace must have its tap, so none went away by itself.
    EXPECT_EQ(Count(run.trace, "\"kind\":\"interstitial\",\"action\":\"close\""),
              static_cast<size_t>(closes));
    fs::remove_all(dir);
}

TEST(BotButtons, ARecordedRandomBotRunReplaysToTheSameTrace) {
    fs::path dir = game_process::Scratch("bots", "replay");
    BotRun run = PlayBot(dir, "random", "ready", 45);
    fs::path taps = dir / "taps.txt";
    {
        // The inner scope closes the stream, so the taps are on disk before the game reads them.
        // They lie outside the data folder, which is wiped next.
        std::ofstream out(taps);
        out << run.recording;
    }
    // The same, fresh, data folder: the trace names the screenshot's path in it.
    const fs::path data = dir / "random-ready";
    fs::remove_all(data);
    fs::create_directories(data);
    auto r =
        game_process::Run("",
                          "--headless --seed 7 --seconds 45 --ads ready --taps " + taps.string() +
                              " --data-dir " + data.string() + " --trace " + (dir / "replay.jsonl").string(),
                          dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Compared byte for byte, so the seed, the length and the advert mode must equal those of the
    // first run.
    EXPECT_EQ(ReadFile(dir / "replay.jsonl"), run.trace);
    EXPECT_GE(Count(run.trace, "\"name\":\"SkipBtn\""), 2u);  // the revive panel came and went
    fs::remove_all(dir);
}
