#include "app/Bot.h"

#include "game/playfield/DynamicKnifeController.h"
#include "game/run/GameManager.h"
#include "game/screens/UIManager.h"

namespace whirlwood {

namespace {
// A person presses Restart about a second after the game-over panel shows, half a second
// after the run is lost.
constexpr double kRestartAfterLoss = 1.5;

void Tap(engine::Engine& engine) {
    engine.GetInput().Queue({engine::InputEvent::Kind::Tap, {0.5f, 0.5f}, ""});
}
}  // namespace

std::unique_ptr<Bot> Bot::Create(const std::string& name, int32_t seed) {
    if (name == "perfect") return std::make_unique<PerfectBot>();
    if (name == "random") return std::make_unique<RandomBot>(seed);
    return nullptr;
}

void Bot::BeforeFrame(engine::Engine& engine) {
    using VarnelGames::GameManager;
    using VarnelGames::GameState;
    GameManager* run = GameManager::Instance();
    VarnelGames::UIManager* ui = VarnelGames::UIManager::Instance();
    if (!run || !ui) return;
    if (ui->ShowingHomeScreen() && run->GameState() == GameState::Prepare) {
        Tap(engine);  // Play
        return;
    }
    if (ui->ShowingGameOver()) {
        if (engine.GameTime() + 1e-6 >= ui->GameOverShownAt() + kRestartAfterLoss) Tap(engine);  // Restart
        return;
    }
    if (run->ThrowableKnife() && WantsThrow()) Tap(engine);
}

bool PerfectBot::WantsThrow() {
    auto* knife = VarnelGames::GameManager::Instance()->ThrowableKnife();
    VarnelGames::ThrowDecision d = knife->DecideThrow();
    return d.hitSomething && !d.fails;
}

bool RandomBot::WantsThrow() { return random_.Value() < 0.08f; }

}  // namespace whirlwood
