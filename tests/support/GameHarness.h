#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Platform.h"

#include "game/content/GameContent.h"

#include "app/GameSession.h"

namespace engine {
class Engine;
}

// A headless screen for a harness that draws; 0 x 0 draws nothing. Drawn every frame, or only the
// frames whose pixels are read (a screenshot), as --draw needed does.
struct HarnessScreen {
    int width = 0;
    int height = 0;
    bool drawEveryFrame = false;
};

// Runs the real game headless for a test, built by the app's own GameSession: a fresh temporary
// data folder (or a given one, to play a restart of the app), a simulated clock, the game's
// scenes, no drawing unless given a screen, and the event trace kept as lines.
class GameHarness {
public:
    // Stage records for tests: normal 1-9 with 5 knives, 10 on with 7; bosses after 3 and 6;
    // save points 2 and 5.
    static const char* kSmallStages;

    // The knives of the shop are the shipped ones (assets/data/knives.toml) unless `knivesToml`
    // gives others. The sounds are made before the first scene unless `sounds` gives their jobs.
    explicit GameHarness(const std::string& stagesToml = kSmallStages, std::filesystem::path dataFolder = {},
                         int seed = 1, HarnessScreen screen = {}, const std::string& knivesToml = "",
                         std::optional<VarnelGames::SoundJobs> sounds = {});
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    // Loads the first scene; --set style overrides go first.
    void Start(const std::vector<std::string>& overrides = {});
    void Frames(int n);
    // A press of the pointer in the middle of the screen, taking effect in the next frame.
    void Tap();
    // A tap at the centre of the button traced as `name` (its handler's name, "PlayBtn"), taking
    // effect in the next frame, as a person presses it; false, with nothing queued, when no such
    // button can be pressed now (hidden, not interactable, or covered).
    bool Press(const std::string& name);
    // Presses Play on the home screen; a test failure when it cannot be pressed.
    void PressPlay();
    // Runs frames until the current knife can be thrown (or `limit` frames have passed).
    bool WaitUntilThrowable(int limit = 120);
    // Finishes the stage and reloads the scene, as the end of the finish fade does.
    void FinishAndReload();
    // Loses the run and reloads the scene, as the Restart button does.
    void LoseAndReload();

    engine::Engine& Engine() { return session_->Engine(); }
    engine::PreferenceStore& Prefs() { return session_->Prefs(); }
    engine::Clock& Clock() { return session_->Clock(); }
    const std::filesystem::path& DataFolder() const { return session_->Folders().DataFolder(); }
    const std::filesystem::path& CacheFolder() const { return session_->Folders().CacheFolder(); }
    // Null unless the harness was given a screen.
    engine::Renderer2D* Renderer() { return session_->Renderer(); }

    // Trace lines of one event kind, and the values of one field of them (as JSON text).
    std::vector<std::string> Lines(const std::string& event) const;
    std::vector<std::string> Field(const std::string& event, const std::string& field) const;
    void ClearTrace() { trace_.clear(); }

    static std::string FieldOf(const std::string& line, const std::string& field);

private:
    std::vector<std::string> trace_;
    std::unique_ptr<whirlwood::GameSession> session_;
};
