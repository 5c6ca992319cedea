#pragma once
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"

#include "game/content/GameContent.h"
#include "game/run/GameManager.h"

#include "app/ButtonPress.h"
#include "app/GameSession.h"

namespace engine {
class Engine;
}

// The game headless with physics and no drawing, as a bot run without a trace sees it, on the
// real content or on the given stage records, built by the app's own GameSession in a fresh
// temporary data folder of its own; the first scene is loaded and has run a frame.
// Drawn at this size every frame, as a window draws; 0 x 0 draws nothing.
struct BenchScreen {
    int width = 0;
    int height = 0;
};

class BenchGame {
public:
    explicit BenchGame(const std::string& stagesToml = "", BenchScreen screen = {})
        : BenchGame(stagesToml.empty() ? std::nullopt : std::optional(Parse(stagesToml)), screen) {}

    // Records as they are, unchecked: a benchmark may ask for more than a player ever meets.
    explicit BenchGame(std::optional<VarnelGames::StageData> stages, BenchScreen screen = {}) {
        whirlwood::SessionOptions options;
        if (stages) {
            options.content.emplace();
            options.content->stages = std::move(*stages);
            options.content->artFolder = std::filesystem::path(WHIRLWOOD_ASSETS_DIR) / "art";
            auto knives = VarnelGames::KnifeData::Load(std::filesystem::path(WHIRLWOOD_ASSETS_DIR) / "data" /
                                                       "knives.toml");
            if (auto* shop = std::get_if<VarnelGames::KnifeData>(&knives)) options.content->knives = *shop;
        }
        options.drawEveryFrame = screen.width > 0;
        if (screen.width > 0) options.target = engine::RenderTarget::Headless(screen.width, screen.height);
        int exitCode = 0;
        session = whirlwood::GameSession::Open(std::move(options),
                                               engine::Clock::Simulated(1, 1735732800LL * 1000000), exitCode);
        if (!session) std::abort();
        session->Begin();
        Frame();
    }

    static VarnelGames::StageData Parse(const std::string& toml) {
        auto parsed = VarnelGames::StageData::Parse(toml, "bench");
        if (auto* stages = std::get_if<VarnelGames::StageData>(&parsed)) return *stages;
        std::abort();
    }

    static VarnelGames::GameManager& Run() { return *VarnelGames::GameManager::Instance(); }
    engine::Engine& Engine() { return session->Engine(); }
    void Frame() { Engine().RunFrame(engine::Engine::kFixedDeltaTime); }
    void Tap() { Engine().GetInput().Queue({engine::InputEvent::Kind::Tap, {0.5f, 0.5f}, ""}); }
    // Taps the button traced under `name` at its centre, if it can be pressed now.
    bool Press(const char* name) {
        engine::UIButton* button = whirlwood::PressableButton(Engine(), name);
        if (button) whirlwood::TapButton(Engine(), *button);
        return button != nullptr;
    }

    std::unique_ptr<whirlwood::GameSession> session;
};
