/*
 * Opens a real game session on parsed stage and knife records with a simulated clock, then steps
 * it frame by frame and searches the trace lines it emitted. The constructor hooks up the trace
 * before Start begins the session, so the lines of the first scene are kept too. Taps and presses
 * are only queued and need a following frame, while the finish and lose helpers call the running
 * GameManager directly and run their own frames.
 */
#include "support/GameHarness.h"

#include <atomic>
#include <variant>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/EventTrace.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Random.h"

#include "game/run/GameManager.h"
#include "game/scenes/GameSetup.h"

#include "app/ButtonPress.h"

// Equal minimum and maximum knife numbers fix the count of every normal stage, and the zero
// frequencies and numbers ask for no coins, static knives or obstacles.
const char* GameHarness::kSmallStages = R"(
saved_states = [2, 5]

[[normal]]
MinState = 1
MaxState = 10
MinKnifeNumber = 5
MaxKnifeNumber = 5
MinTargetRotatingSpeed = 100
MaxTargetRotatingSpeed = 101
CoinFrequency = 0.0
minCoinNumber = 0
maxCoinNumber = 0
StaticKnifeFrequency = 0.0
minStaticKnifeNumber = 0
maxStaticKnifeNumber = 0
ObstacleFrequency = 0.0
minObstacleNumber = 0
maxObstacleNumber = 0
LerpTypes = ["Liner"]

[[normal]]
MinState = 10
MaxState = 2147483647
MinKnifeNumber = 7
MaxKnifeNumber = 7
MinTargetRotatingSpeed = 150
MaxTargetRotatingSpeed = 151
CoinFrequency = 0.0
minCoinNumber = 0
maxCoinNumber = 0
StaticKnifeFrequency = 0.0
minStaticKnifeNumber = 0
maxStaticKnifeNumber = 0
ObstacleFrequency = 0.0
minObstacleNumber = 0
maxObstacleNumber = 0
LerpTypes = ["Liner", "EaseInQuad"]

[[boss]]
BossSprite = "boss_a"
BossName = "Boss Three"
FinishedState = 3
KnifeNumber = 8
MinRotatingSpeed = 120
MaxRotatingSpeed = 121
CoinNumber = 0
StaticKnifeNumber = 0
ObstacleNumber = 0
LerpTypes = ["Liner"]

[[boss]]
BossSprite = "boss_b"
BossName = "Boss Six"
FinishedState = 6
KnifeNumber = 9
MinRotatingSpeed = 130
MaxRotatingSpeed = 131
CoinNumber = 0
StaticKnifeNumber = 0
ObstacleNumber = 0
LerpTypes = ["Liner"]
)";

GameHarness::GameHarness(const std::string& stagesToml, std::filesystem::path dataFolder, int seed,
                         HarnessScreen screen, const std::string& knivesToml,
                         std::optional<VarnelGames::SoundJobs> sounds) {
    // A parse error is recorded as a test failure but does not stop the constructor: the session
    // then opens with default-constructed stages. The knives below are handled the same way.
    auto parsed = VarnelGames::StageData::Parse(stagesToml, "stages.toml");
    if (auto* error = std::get_if<VarnelGames::ContentError>(&parsed)) {
        ADD_FAILURE() << error->Format();
    }
    whirlwood::SessionOptions options;
    options.content.emplace();
    if (auto* stages = std::get_if<VarnelGames::StageData>(&parsed)) options.content->stages = *stages;
    auto knives = knivesToml.empty()
                      ? VarnelGames::KnifeData::Load(std::filesystem::path(WHIRLWOOD_SOURCE_DIR) / "assets" /
                                                     "data" / "knives.toml")
                      : VarnelGames::KnifeData::Parse(knivesToml, "knives.toml");
    if (auto* error = std::get_if<VarnelGames::ContentError>(&knives)) ADD_FAILURE() << error->Format();
    if (auto* shop = std::get_if<VarnelGames::KnifeData>(&knives)) options.content->knives = *shop;
    options.content->dataFolder = std::filesystem::path(WHIRLWOOD_SOURCE_DIR) / "assets" / "data";
    options.content->artFolder = std::filesystem::path(WHIRLWOOD_SOURCE_DIR) / "assets" / "art";
    // An empty path leaves the option unset, so the session picks its own folder.
    if (!dataFolder.empty()) options.dataDir = dataFolder;
    options.seed = seed;
    options.sounds = std::move(sounds);
    options.drawEveryFrame = false;
    // Width alone decides whether there is a screen; without one, drawEveryFrame stays false
    // whatever the caller asked.
    if (screen.width > 0) {
        options.target = engine::RenderTarget::Headless(screen.width, screen.height);
        options.drawEveryFrame = screen.drawEveryFrame;
    }
    int exitCode = 0;
    // The clock starts at the same fixed instant in every run, so anything that depends on the
    // date repeats. The options are moved from here and must not be read afterwards.
    session_ = whirlwood::GameSession::Open(
        std::move(options),
        engine::Clock::Simulated(seed, *engine::Clock::ParseIso8601("2025-01-01T12:00:00Z")), exitCode);
    // Every other method dereferences session_, so the whole test process ends here, after the
    // exit code has been reported.
    if (!session_) {
        ADD_FAILURE() << "the game session did not open (exit code " << exitCode << ")";
        std::abort();
    }
    Engine().Trace().SetObserver([this](const std::string& line) { trace_.push_back(line); });
}

GameHarness::~GameHarness() {
    // Prefs() reaches through session_, so saving has to come before the reset. A later harness on
    // the same data folder can then play a restart.
    Prefs().Save();
    session_.reset();
}

void GameHarness::Start(const std::vector<std::string>& overrides) {
    for (const auto& o : overrides) {
        // A refused override is reported and the remaining ones are still applied, all before the
        // session begins.
        if (auto problem = session_->AddSetting(o)) ADD_FAILURE() << *problem;
    }
    session_->Begin();
}

void GameHarness::Frames(int n) {
    for (int i = 0; i < n; ++i) Engine().RunFrame(engine::Engine::kFixedDeltaTime);
}

void GameHarness::Tap() { Engine().GetInput().Queue({engine::InputEvent::Kind::Tap, {0.5f, 0.5f}, ""}); }

bool GameHarness::Press(const std::string& name) {
    engine::UIButton* button = whirlwood::PressableButton(Engine(), name);
    if (button) whirlwood::TapButton(Engine(), *button);
    return button != nullptr;
}

void GameHarness::PressPlay() { EXPECT_TRUE(Press("PlayBtn")) << "no Play button to press"; }

bool GameHarness::WaitUntilThrowable(int limit) {
    for (int i = 0; i < limit; ++i) {
        // Looked up again on every pass, as there may be no manager yet and frames run in between.
        // A knife that is ready at once costs no frame.
        auto* run = VarnelGames::GameManager::Instance();
        if (run && run->ThrowableKnife()) return true;
        Frames(1);
    }
    return false;
}

void GameHarness::FinishAndReload() {
    auto* run = VarnelGames::GameManager::Instance();
    // The assertion leaves only this helper; the calling test goes on.
    ASSERT_NE(run, nullptr);
    run->FinishState();
    run->LoadScene(VarnelGames::kGameplayScene, 0.0f);
    Frames(2);
}

void GameHarness::LoseAndReload() {
    auto* run = VarnelGames::GameManager::Instance();
    ASSERT_NE(run, nullptr);
    run->GameOver();
    run->LoadScene(VarnelGames::kGameplayScene, 0.0f);
    Frames(2);
}

std::vector<std::string> GameHarness::Lines(const std::string& event) const {
    std::vector<std::string> out;
    // The closing quote is part of the key, so asking for "end" does not also match an event named
    // "ending".
    std::string key = "\"event\":\"" + event + "\"";
    for (const auto& l : trace_) {
        if (l.find(key) != std::string::npos) out.push_back(l);
    }
    return out;
}

// From {"event":"end","frames":120}, "frames" gives 120 and "event" gives "end" with its quotes
// kept; an absent field gives an empty string.
std::string GameHarness::FieldOf(const std::string& line, const std::string& field) {
    std::string key = "\"" + field + "\":";
    auto at = line.find(key);
    if (at == std::string::npos) return "";
    at += key.size();
    auto end = at;
    if (line[at] == '"') {
        end = line.find('"', at + 1) + 1;
    } else {
        end = line.find_first_of(",}", at);
    }
    return line.substr(at, end - at);
}

std::vector<std::string> GameHarness::Field(const std::string& event, const std::string& field) const {
    std::vector<std::string> out;
    // A line without the field still adds an empty entry, so the results keep step with
    // Lines(event).
    for (const auto& l : Lines(event)) out.push_back(FieldOf(l, field));
    return out;
}
