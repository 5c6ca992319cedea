#include "app/HeadlessRunner.h"

#include <fstream>
#include <iostream>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Random.h"
#include "game/content/GameContent.h"
#include "game/content/GameSetup.h"
#include "game/run/GameManager.h"

namespace whirlwood {

namespace {
constexpr double kDefaultSeconds = 60.0;
}

int HeadlessRunner::Run() {
    std::string error;
    auto dataFolder = options_.contentDir ? std::filesystem::path(*options_.contentDir)
                                          : VarnelGames::GameContent::DefaultDataFolder();
    auto content = VarnelGames::GameContent::Load(dataFolder, error);
    if (!content) {
        std::cerr << error << '\n';
        return 3;
    }

    std::optional<std::filesystem::path> dataDir;
    if (options_.dataDir) dataDir = *options_.dataDir;
    engine::Folders folders = engine::Folders::Resolve(dataDir);
    if (!folders.Ensure(error)) {
        std::cerr << "whirlwood: " << error << '\n';
        return 4;
    }

    std::ofstream traceFile;
    std::ostream* traceOut = nullptr;
    if (options_.trace) {
        if (*options_.trace == "-") {
            traceOut = &std::cout;
        } else {
            traceFile.open(*options_.trace, std::ios::binary | std::ios::trunc);
            if (!traceFile) {
                std::cerr << "whirlwood: --trace: cannot write '" << *options_.trace << "'; check the folder\n";
                return 2;
            }
            traceOut = &traceFile;
        }
    }

    engine::Engine engine;
    engine.SetDrawing(options_.draw == "always");
    engine.Trace().SetSink(traceOut);

    engine::Clock clock = engine::Clock::Simulated(options_.seed, *engine::Clock::ParseIso8601(options_.clock));
    engine::PreferenceStore prefs(folders.DataFolder() / "preferences.txt");
    prefs.Load();
    prefs.SetOnSaved([&engine] { engine.Emit("save"); });
    engine::Platform::Install(prefs, clock, folders);
    engine.AddModule(std::make_unique<engine::ClockFeed>(clock));
    engine::Random::Shared().InitState(options_.seed);
    VarnelGames::GameManager::ResetProcessState();

    VarnelGames::InstallGame(engine, *content);
    for (const auto& assignment : options_.sets) {
        if (auto problem = engine.Overrides().Add(assignment)) {
            std::cerr << "whirlwood: " << *problem << '\n';
            engine::Platform::Uninstall();
            return 2;
        }
    }
    engine.SetSceneLoadedObserver([&engine](const std::string& name) { engine.Emit("scene", {{"name", name}}); });
    engine.LoadSceneNow(VarnelGames::kGameplayScene);

    const char* reason = "seconds";
    uint64_t frameLimit = 0;
    if (options_.frames) {
        frameLimit = static_cast<uint64_t>(*options_.frames);
        reason = "frames";
    } else {
        double seconds = options_.seconds.value_or(kDefaultSeconds);
        // Frames whose start lies before the limit; the small slack keeps 0.5 s at exactly 30.
        frameLimit = static_cast<uint64_t>(seconds / engine::Engine::kFixedDeltaTime + 1.0 - 1e-9);
    }
    while (engine.FrameCount() < frameLimit) {
        engine.RunFrame(engine::Engine::kFixedDeltaTime);
        if (engine.QuitRequested()) {
            reason = "quit";
            break;
        }
    }
    prefs.Save();  // the app saves its preferences when it quits
    engine.Emit("end", {{"frames", static_cast<int64_t>(engine.FrameCount())}, {"reason", reason}});
    engine::Platform::Uninstall();
    return 0;
}

}  // namespace whirlwood
