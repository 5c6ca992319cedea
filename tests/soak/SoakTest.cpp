#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/EventTrace.h"
#include "engine/render/Renderer2D.h"

#include "app/ScreenTour.h"
#include "core/FramePhases.h"
#include "soak/MemoryUse.h"
#include "soak/SoakPlayer.h"
#include "support/GameHarness.h"
#include "support/GameProcess.h"

namespace fs = std::filesystem;

namespace {

// The event's name, noted on the frame it happened in.
void NoteEvent(engine::FramePhases& phases, const std::string& line) {
    const std::string key = "\"event\":\"";
    const size_t at = line.find(key);
    if (at == std::string::npos) return;
    const size_t name = at + key.size();
    phases.Note(std::string_view(line).substr(name, line.find('"', name) - name));
}

constexpr int64_t kDefaultStages = 10000;
constexpr int64_t kMostStages = 1000000;
// Where the first memory reading is taken: long after start-up, when every screen has been seen
// and every pool has grown to what the game needs.
constexpr int64_t kFirstReadingAfter = 100;
// Stages cleared between two lost runs; every twentieth streak is a long one, so that the stage
// counter also climbs past the last save point into the hundreds.
constexpr int64_t kShortStreak = 7;
constexpr int64_t kLongStreak = 250;
// Over its first few thousand stages the game settles about 1.1 MB above the first reading
// (1.12 MB at stage 4,000, 1.14 MB at stage 10,000) and holds there: among what it keeps are the
// fonts the renderer opens, one for every text size it meets, and a panel's slide passes through
// sizes that only a picture taken mid-slide draws. From the first reading to the
// last the live heap may grow this much:
constexpr int64_t kWarmUpGrowthAllowed = 2 * 1024 * 1024;
// and, from the middle reading on, once the game has settled (at stage kSettledBy), only this
// much. Anything that grows with the number of stages played, be it a few bytes a stage, shows
// over the second half as far more.
constexpr int64_t kSettledBy = 5000;
constexpr int64_t kLateGrowthAllowed = 64 * 1024;

// WHIRLWOOD_SOAK_STAGES asks for the soak (make soak sets it): empty for the full length, or a
// whole number of stages from 1 to kMostStages; anything else is refused.
std::optional<int64_t> StagesToPlay(const char* asked, std::string& problem) {
    if (!*asked) return kDefaultStages;
    const std::string text = asked;
    if (text.size() > 7 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        problem = "WHIRLWOOD_SOAK_STAGES='" + text + "' is not a whole number of stages";
        return std::nullopt;
    }
    const int64_t stages = std::stoll(text);
    if (stages < 1 || stages > kMostStages) {
        problem = "WHIRLWOOD_SOAK_STAGES=" + text + " is outside 1 to " + std::to_string(kMostStages);
        return std::nullopt;
    }
    return stages;
}

std::string Megabytes(int64_t bytes) {
    return std::to_string(static_cast<double>(bytes) / (1024.0 * 1024.0));
}

struct Reading {
    MemoryUse memory;
    size_t textures = 0;
};

// The renderer keeps the rasters of whatever was drawn lately, a full-screen picture among them
// (3.7 MB at 720 x 1280), and lets them go after a while: whether one is held at the moment of a
// reading is chance. The rasters are counted, then let go, and the heap is read without them.
Reading ReadMemory(engine::Renderer2D& renderer) {
    Reading r;
    r.textures = renderer.TextureCount();
    renderer.DropTextures();
    r.memory = MemoryUse::Now();
    return r;
}

void Report(const char* when, int64_t stages, const Reading& r) {
    std::cout << "soak: " << when << " (" << stages << " stages cleared): resident "
              << Megabytes(r.memory.residentBytes) << " MiB, heap in use " << r.memory.heapBytes << " bytes, "
              << r.textures << " textures before they were let go\n";
}

}  // namespace

// The game played for a long time through the app's own bots, on the shipped stages and knives:
// the perfect bot clears stage after stage, the random bot loses a run after every streak, and
// between runs the player goes round the game-over panel's leaderboard, rewarded advert, share
// and shop, and on to the home screen. Nothing may fail, the live heap stays flat once the game
// has warmed up, and the whole trace, streamed to a file, keeps to its format.
TEST(Soak, TheBotsPlayTenThousandStagesWithTheHeapFlatAndTheTraceSound) {
    // Half an hour and more: a plain ctest of the build folder passes it by.
    const char* asked = std::getenv("WHIRLWOOD_SOAK_STAGES");
    if (!asked) GTEST_SKIP() << "the soak runs through make soak, or with WHIRLWOOD_SOAK_STAGES set";
    std::string problem;
    const std::optional<int64_t> stages = StagesToPlay(asked, problem);
    ASSERT_TRUE(stages) << problem;

    const fs::path dir = game_process::Scratch("soak", "trace");
    const fs::path tracePath = dir / "trace.jsonl";
    std::ofstream trace(tracePath, std::ios::binary | std::ios::trunc);
    ASSERT_TRUE(trace) << tracePath;
    const std::string shippedStages =
        game_process::ReadFile(fs::path(WHIRLWOOD_SOURCE_DIR) / "assets" / "data" / "stages.toml");

    bool traceSound = false;
    {
        // The headless program's screen, drawn only when its pixels are read (the picture of a
        // lost throw, the share).
        GameHarness game(shippedStages, {}, 1, HarnessScreen{720, 1280});
        engine::Engine& engine = game.Engine();
        SoakPlayer player(engine, 1);
        // Every frame timed by its phases, its events noted, for the report of the longest.
        engine::FramePhases phases;
        engine.SetFramePhases(&phases);
        // Streamed, never kept: a trace held in memory would grow with every stage.
        engine.Trace().SetSink(&trace);
        engine.Trace().SetObserver([&player, &phases](const std::string& line) {
            player.Read(line);
            NoteEvent(phases, line);
        });
        game.Start();

        // Every screen once, the pause and the boss included; the tour ends in the shop.
        whirlwood::ScreenTour tour(engine);
        const std::vector<std::string> missed = tour.Run([](const std::string&) {});
        ASSERT_TRUE(missed.empty()) << "the tour did not reach " << missed.front();
        ASSERT_TRUE(game.Press("BackBtn"));

        ASSERT_NE(game.Renderer(), nullptr);
        std::optional<Reading> first;
        std::optional<Reading> middle;
        std::optional<Reading> last;
        int64_t firstAt = 0;
        int64_t middleAt = 0;
        for (int64_t round = 0; player.Seen().perfectStages < *stages; ++round) {
            const int64_t streak = round % 20 == 19 ? kLongStreak : kShortStreak;
            ASSERT_TRUE(player.ClearStages(std::min(streak, *stages - player.Seen().perfectStages)))
                << "the perfect bot got stuck after " << player.Seen().perfectStages << " stages";
            ASSERT_TRUE(player.LoseARun()) << "the random bot lost no run, round " << round;
            // Every reading on the game-over panel, at the same point of the round.
            if (player.Seen().perfectStages >= *stages) {
                last = ReadMemory(*game.Renderer());
            } else if (!first && player.Seen().perfectStages >= kFirstReadingAfter) {
                first = ReadMemory(*game.Renderer());
                firstAt = player.Seen().perfectStages;
            } else if (first && !middle && player.Seen().perfectStages >= *stages / 2) {
                middle = ReadMemory(*game.Renderer());
                middleAt = player.Seen().perfectStages;
            }
            ASSERT_TRUE(player.Detour(round))
                << "detour " << round % 5 << " of round " << round << " did not end";
        }

        const SoakPlayer::Counts& seen = player.Seen();
        std::cout << "soak: " << seen.perfectStages << " stages cleared by the perfect bot, "
                  << seen.stagesBuilt << " built, highest " << seen.highestStage << ", " << seen.lostRuns
                  << " runs lost, " << seen.revivesTaken << " second chances, " << seen.stagesWithoutAGap
                  << " stages where no throw would stick, " << seen.giftsTaken << " daily gifts, "
                  << (seen.scenesLoaded.count("Character") ? seen.scenesLoaded.at("Character") : 0)
                  << " visits to the shop, " << engine.FrameCount() << " frames\n";
        std::cout << "soak: the longest " << phases.Longest().Describe() << "\n";
        for (const char* panel : {"home", "hud", "revive", "gameover", "shop", "advert", "leaderboard"}) {
            EXPECT_GT(seen.panelsShown.count(panel) ? seen.panelsShown.at(panel) : 0, 0) << panel;
        }
        for (const char* kind : {"banner", "interstitial", "rewarded"}) {
            EXPECT_GT(seen.advertsShown.count(kind) ? seen.advertsShown.at(kind) : 0, 0) << kind;
        }
        EXPECT_GT(seen.revivesTaken, 0);
        EXPECT_GE(seen.perfectStages, *stages);
        // The shipped records leave a gap for every knife nearly always; the perfect bot's own
        // throws, aimed only at sticking, may now and then close the last one.
        EXPECT_LE(seen.stagesWithoutAGap, *stages / 100);

        ASSERT_TRUE(last);
        if (first && middle) {
            Report("first reading", firstAt, *first);
            Report("middle reading", middleAt, *middle);
            Report("last reading", seen.perfectStages, *last);
            const int64_t late = last->memory.heapBytes - middle->memory.heapBytes;
            if (middleAt >= kSettledBy) {
                EXPECT_LE(late, kLateGrowthAllowed)
                    << "the live heap grew by " << late << " bytes from stage " << middleAt << " to "
                    << seen.perfectStages;
            } else {
                std::cout << "soak: the middle reading comes before the game has settled (stage "
                          << kSettledBy << "); only the whole growth is judged\n";
            }
            const int64_t all = last->memory.heapBytes - first->memory.heapBytes;
            EXPECT_LE(all, kWarmUpGrowthAllowed) << "the live heap grew by " << all << " bytes from stage "
                                                 << firstAt << " to " << seen.perfectStages;
        } else {
            std::cout << "soak: too short for the memory readings, which begin after " << kFirstReadingAfter
                      << " stages and need twice as many\n";
        }

        engine.Emit("end", {{"frames", static_cast<int64_t>(engine.FrameCount())}, {"reason", "frames"}});
        engine.Trace().SetSink(nullptr);
        engine.Trace().SetObserver(nullptr);
        engine.SetFramePhases(nullptr);
        trace.flush();
        traceSound = static_cast<bool>(trace);
    }
    trace.close();
    ASSERT_TRUE(traceSound) << "the trace could not be written to " << tracePath;
    if (auto problems = game_process::TraceProblems(tracePath)) {
        EXPECT_EQ(*problems, "") << tracePath;
    }
    if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}
