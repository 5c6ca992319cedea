#include "app/HeadlessRunner.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>

#include "engine/render/Renderer2D.h"

#include "app/Bot.h"
#include "app/GameSession.h"
#include "app/InputScript.h"

namespace whirlwood {

namespace {
constexpr double kDefaultSeconds = 60.0;
// The headless screen: the reference portrait layout.
constexpr int kScreenWidth = 720;
constexpr int kScreenHeight = 1280;

std::string FieldText(const std::string& line, const std::string& field) {
    std::string key = "\"" + field + "\":\"";
    auto at = line.find(key);
    if (at == std::string::npos) return "";
    at += key.size();
    return line.substr(at, line.find('"', at) - at);
}
}  // namespace

int HeadlessRunner::Run() {
    std::string error;
    std::optional<InputScript> taps;
    if (options_.taps) {
        taps = InputScript::Load(*options_.taps, error);
        if (!taps) {
            std::cerr << "whirlwood: " << error << '\n';
            return 2;
        }
    }
    std::ofstream traceFile;
    std::ostream* traceOut = nullptr;
    if (options_.trace) {
        if (*options_.trace == "-") {
            traceOut = &std::cout;
        } else {
            traceFile.open(*options_.trace, std::ios::binary | std::ios::trunc);
            if (!traceFile) {
                std::cerr << "whirlwood: --trace: cannot write '" << *options_.trace
                          << "'; check the folder\n";
                return 2;
            }
            traceOut = &traceFile;
        }
    }
    std::ofstream recordFile;
    if (options_.record) {
        recordFile.open(*options_.record, std::ios::binary | std::ios::trunc);
        if (!recordFile) {
            std::cerr << "whirlwood: --record: cannot write '" << *options_.record << "'; check the folder\n";
            return 2;
        }
        recordFile << "# whirlwood input, seed " << options_.seed << "\n";
    }
    if (options_.screenshotDir) {
        std::error_code ec;
        std::filesystem::create_directories(*options_.screenshotDir, ec);
        if (ec) {
            std::cerr << "whirlwood: --screenshot-dir: cannot make '" << *options_.screenshotDir
                      << "': " << ec.message() << '\n';
            return 4;
        }
    }

    int exitCode = 0;
    auto session = GameSession::Open(
        options_, engine::RenderTarget::Headless(kScreenWidth, kScreenHeight),
        engine::Clock::Simulated(options_.seed, *engine::Clock::ParseIso8601(options_.clock)), exitCode);
    if (!session) return exitCode;
    engine::Engine& engine = session->Engine();
    engine.SetDrawing(options_.draw == "always");

    // State changes wanted on screen are captured once their frame has been drawn.
    std::vector<std::string> statesToCapture;
    engine.Trace().SetSink(traceOut);
    if (options_.screenshotDir && options_.screenshotEveryState) {
        engine.Trace().SetObserver([&](const std::string& line) {
            if (line.find("\"event\":\"state\"") != std::string::npos)
                statesToCapture.push_back(FieldText(line, "state"));
        });
    }
    auto capture = [&](const std::string& name) {
        auto path = std::filesystem::path(*options_.screenshotDir) / (name + ".png");
        if (session->Renderer().CapturePng(path, false)) engine.Emit("screenshot", {{"path", path.string()}});
    };
    if (options_.record) {
        engine.GetInput().SetObserver(
            [&](const engine::InputEvent& e) { InputScript::Write(recordFile, engine.FrameCount(), e); });
    }
    std::unique_ptr<Bot> bot = Bot::Create(options_.bot, options_.seed);
    session->Begin();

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
        if (taps) {
            if (const auto* events = taps->At(engine.FrameCount())) {
                for (const auto& e : *events) engine.GetInput().Queue(e);
            }
        } else if (bot) {
            bot->BeforeFrame(engine);
        }
        uint64_t frame = engine.FrameCount();
        engine.RunFrame(engine::Engine::kFixedDeltaTime);
        for (const auto& state : statesToCapture) {
            char name[64];
            std::snprintf(name, sizeof name, "%06llu-%s", static_cast<unsigned long long>(frame),
                          state.c_str());
            capture(name);
        }
        statesToCapture.clear();
        if (engine.QuitRequested()) {
            reason = "quit";
            break;
        }
    }
    if (options_.screenshotDir) capture("end");
    session->Prefs().Save();  // the app saves its preferences when it quits
    engine.Emit("end", {{"frames", static_cast<int64_t>(engine.FrameCount())}, {"reason", reason}});
    return 0;
}

}  // namespace whirlwood
