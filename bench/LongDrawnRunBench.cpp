#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/EventTrace.h"
#include "engine/render/Renderer2D.h"

#include "game/playfield/DynamicKnifeController.h"
#include "game/run/GameManager.h"
#include "game/scenes/GameSetup.h"

#include "bench/BenchGame.h"
#include "bench/FrameTimes.h"
#include "core/FramePhases.h"

namespace {

// Ten minutes of game time drawn at 720 x 1280 every frame, as a window draws it, played through
// every screen by taps at button positions: Play, three stages cleared by a careful thumb, then
// throws at any moment until the run is lost; Skip on the revive panel, Restart on the game-over
// panel, the interstitial advert closed; after every second loss a visit to the knife shop
// (a knife tried, then Back). Every frame is timed, wall clock and processor time apart.
class LongRunPlayer {
public:
    explicit LongRunPlayer(BenchGame& game) : game_(game) {
        game_.Engine().SetSceneLoadedObserver([this](const std::string& name) {
            if (name == VarnelGames::kCharacterScene) {
                ++shopVisits_;
                shopDue_ = false;
                shopWait_ = 0;
                inShop_ = true;
                shopFrames_ = 0;
            } else {
                inShop_ = false;
                if (finishing_) ++stagesSinceLoss_;  // a cleared stage, not a restart or a return
                finishing_ = false;
            }
            ++loads_;
        });
    }

    // Queues this frame's input, as a person would tap it.
    void BeforeFrame() {
        if (inShop_) {
            ++shopFrames_;
            if (shopFrames_ == 60) game_.Press("UnlockBtn") || game_.Press("SelectBtn");
            if (shopFrames_ >= 120) game_.Press("BackBtn");
            return;
        }
        if (game_.Press("CloseAdvertBtn") || game_.Press("SkipBtn")) return;
        VarnelGames::GameManager* run = VarnelGames::GameManager::Instance();
        bool lost = run && run->GameState() == VarnelGames::GameState::GameOver;
        // A loss counts once, as a run in play enters GameOver (a freshly loaded scene may read
        // GameOver before it prepares); the next run is careful again.
        bool inPlay =
            run && run == lastRun_ &&
            (lastState_ == VarnelGames::GameState::Playing || lastState_ == VarnelGames::GameState::Revive);
        if (run) lastState_ = run->GameState();
        lastRun_ = run;
        if (lost && inPlay) {
            ++losses_;
            stagesSinceLoss_ = 0;
            shopDue_ = losses_ % 2 == 0;
        }
        if (run && run->GameState() == VarnelGames::GameState::FinishState) finishing_ = true;
        if (shopDue_) {
            // The shop's button, tried every half second until the shop opens (ten seconds at
            // most); Restart waits until then.
            if (++shopWait_ % 30 == 0) game_.Press("CharacterBtn");
            if (shopWait_ < 600) return;
            shopDue_ = false;
            shopWait_ = 0;
        }
        if (game_.Press("RestartBtn") || game_.Press("PlayBtn")) return;
        if (!run) return;
        auto* knife = run->ThrowableKnife();
        if (!knife) return;
        if (stagesSinceLoss_ >= 3) {
            game_.Tap();
            return;
        }
        // Careful: only a throw that will stick, as the perfect bot throws.
        auto decision = knife->DecideThrow();
        if (decision.hitSomething && !decision.fails) game_.Tap();
    }

    int Loads() const { return loads_; }
    int Losses() const { return losses_; }
    int ShopVisits() const { return shopVisits_; }

private:
    BenchGame& game_;
    bool inShop_ = false;
    int shopFrames_ = 0;
    int stagesSinceLoss_ = 0;
    int losses_ = 0;
    int loads_ = 0;
    VarnelGames::GameManager* lastRun_ = nullptr;
    VarnelGames::GameState lastState_ = VarnelGames::GameState::Prepare;
    bool finishing_ = false;
    bool shopDue_ = false;
    int shopVisits_ = 0;
    int shopWait_ = 0;
};

// A frame's events, for the log of slow frames: what happened in the frames that took long.
class SlowFrameLog {
public:
    static constexpr double kSlowMs = 8.0;

    SlowFrameLog(BenchGame& game, const char* file, engine::FramePhases& phases)
        : game_(game), out_(file), phases_(phases) {
        game_.Engine().Trace().SetObserver([this](const std::string& line) {
            // The event's name and the first field after it are enough to tell a frame's kind.
            size_t at = line.find("\"event\":");
            if (at == std::string::npos) return;
            events_ += line.substr(at + 8, 40) + " ";
            size_t name = at + 9;
            phases_.Note(std::string_view(line).substr(name, line.find('"', name) - name));
        });
    }
    ~SlowFrameLog() { game_.Engine().Trace().SetObserver(nullptr); }
    SlowFrameLog(const SlowFrameLog&) = delete;
    SlowFrameLog& operator=(const SlowFrameLog&) = delete;

    void Before() {
        events_.clear();
        rasters_ = game_.session->Renderer()->Rasterisations();
    }
    void After(int frame, double cpuMs) {
        if (cpuMs <= kSlowMs) return;
        out_ << frame << ' ' << cpuMs
             << "ms rasterised=" << game_.session->Renderer()->Rasterisations() - rasters_
             << " drawn=" << game_.session->Renderer()->LastDrawnItems() << ' ' << events_ << "| "
             << phases_.Last().Describe() << '\n';
    }

private:
    BenchGame& game_;
    std::ofstream out_;
    engine::FramePhases& phases_;
    std::string events_;
    uint64_t rasters_ = 0;
};

// A hash of every drawn frame's pixels, one line a frame, so that two builds can be shown to
// draw the same pixels over the whole run. Read after the frame is timed.
class FrameHashLog {
public:
    FrameHashLog(BenchGame& game, const char* file) : game_(game), out_(file) {}
    void After(int frame) {
        int w = 0;
        int h = 0;
        std::vector<uint8_t> pixels = game_.session->Renderer()->ReadPixels(w, h);
        uint64_t hash = 1469598103934665603ull;
        for (uint8_t byte : pixels) hash = (hash ^ byte) * 1099511628211ull;
        out_ << frame << ' ' << std::hex << hash << std::dec << '\n';
    }

private:
    BenchGame& game_;
    std::ofstream out_;
};

// WHIRLWOOD_FRAME_HASHES names a file that gets a hash of every frame's pixels (see FrameHashLog).
// WHIRLWOOD_LONG_RUN_FRAMES shortens the run for a quick look; WHIRLWOOD_SLOW_FRAME_LOG names a
// file that gets a line for every frame over 8 ms of processor time, with the events of that
// frame and its phases (the trace is on then, which costs a little in every frame). The longest
// frame, with the phase that took most of it, is reported either way (its events only with the
// log). WHIRLWOOD_LONG_RUN_SIZE=WxH draws it at another size (a phone's 1080 x 1920 screen, say).
int RunFrames() {
    const char* frames = std::getenv("WHIRLWOOD_LONG_RUN_FRAMES");
    int n = frames ? std::atoi(frames) : 0;
    return n > 0 ? n : 10 * 60 * 60;
}

// 720 x 1280 unless WHIRLWOOD_LONG_RUN_SIZE names a size of two positive numbers up to 8192.
BenchScreen RunSize() {
    BenchScreen size{720, 1280};
    const char* given = std::getenv("WHIRLWOOD_LONG_RUN_SIZE");
    if (!given) return size;
    int w = 0;
    int h = 0;
    char end = 0;
    if (std::sscanf(given, "%dx%d%c", &w, &h, &end) == 2 && w > 0 && h > 0 && w <= 8192 && h <= 8192)
        return {w, h};
    std::fprintf(stderr, "WHIRLWOOD_LONG_RUN_SIZE='%s' is not WxH; drawing at 720x1280\n", given);
    return size;
}

void BM_TenMinuteDrawnRun(benchmark::State& state) {
    const int kFrames = RunFrames();
    const BenchScreen size = RunSize();
    for (auto _ : state) {
        BenchGame game("", {size.width, size.height});
        LongRunPlayer player(game);
        // As a window writes its screenshots (off the frame) and keeps its rasterised pictures (in
        // its cache folder, read back on the next visit to a screen instead of rasterised again).
        game.session->Renderer()->SetBackgroundPngWrites(true);
        game.session->Renderer()->SetRasterFolder(game.session->Folders().CacheFolder() / "rasters");
        engine::FramePhases phases;
        game.Engine().SetFramePhases(&phases);
        std::unique_ptr<SlowFrameLog> log;
        std::unique_ptr<FrameHashLog> hashes;
        if (const char* file = std::getenv("WHIRLWOOD_FRAME_HASHES"))
            hashes = std::make_unique<FrameHashLog>(game, file);
        if (const char* file = std::getenv("WHIRLWOOD_SLOW_FRAME_LOG"))
            log = std::make_unique<SlowFrameLog>(game, file, phases);
        FrameTimes wall(kFrames);
        FrameTimes cpu(kFrames);
        double total = 0.0;
        for (int i = 0; i < kFrames; ++i) {
            player.BeforeFrame();
            if (log) log->Before();
            double w0 = WallSeconds();
            double c0 = ThreadSeconds();
            game.Frame();
            double c1 = ThreadSeconds();
            double w1 = WallSeconds();
            wall.Add(1000.0 * (w1 - w0));
            cpu.Add(1000.0 * (c1 - c0));
            if (log) log->After(i, 1000.0 * (c1 - c0));
            if (hashes) hashes->After(i);
            total += w1 - w0;
        }
        state.SetIterationTime(total);
        state.counters["p50Ms"] = wall.Quantile(0.5);
        state.counters["p99Ms"] = wall.Quantile(0.99);
        state.counters["maxMs"] = wall.Longest();
        state.counters["over16.7ms"] = static_cast<double>(wall.Over(16.7));
        state.counters["cpuP50Ms"] = cpu.Quantile(0.5);
        state.counters["cpuP99Ms"] = cpu.Quantile(0.99);
        state.counters["cpuMaxMs"] = cpu.Longest();
        state.counters["cpuOver16.7ms"] = static_cast<double>(cpu.Over(16.7));
        state.counters["sceneLoads"] = player.Loads();
        state.counters["runsLost"] = player.Losses();
        state.counters["shopVisits"] = player.ShopVisits();
        // The frame numbers of this run count from the bench game's first frame, made before it.
        const engine::FramePhases::Frame& longest = phases.Longest();
        state.counters["longestFrame"] = static_cast<double>(longest.number);
        state.counters["longestCpuMs"] = 1000.0 * longest.Total();
        state.counters["longestPhase"] = static_cast<double>(longest.Largest());
        state.SetLabel("longest " + longest.Describe());
        game.Engine().SetFramePhases(nullptr);
    }
}
BENCHMARK(BM_TenMinuteDrawnRun)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
