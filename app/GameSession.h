#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Clock.h"
#include "engine/platform/FolderLock.h"
#include "engine/platform/Folders.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/render/RenderTarget.h"

#include "game/content/GameContent.h"
#include "game/mobile/AdvertMode.h"
#include "game/sound/SoundSynth.h"

#include "app/TemporaryFolder.h"

namespace engine {
class Engine;
class Renderer2D;
}  // namespace engine

namespace whirlwood {

// What a game session is made of. The window, the headless run, the tests and the benchmarks
// all build their game through GameSession::Open from one of these, so there is one set-up.
struct SessionOptions {
    // The content: given as it is (tests and benchmarks write their own stage records), or
    // loaded and checked from this folder (default: the game's own assets/data, found from
    // where the program lies; see GameContent::DefaultDataFolder).
    std::optional<VarnelGames::GameContent> content;
    std::optional<std::filesystem::path> contentFolder;
    // Where the preference store, screenshots and cache live: the given folder; else, with
    // `playerData`, the player's own folders (a window without --data-dir); else a fresh
    // temporary folder that goes with the session, so that no test, headless run or demo ever
    // touches the player's progress.
    std::optional<std::filesystem::path> dataDir;
    bool playerData = false;
    // The data folder's lock, when it was taken before the session (a window takes it before it
    // opens, so that a second copy shows no window); otherwise the session takes it.
    std::optional<engine::FolderLock> dataLock;
    int32_t seed = 1;
    // "Type.field=value" overrides, checked against the game's components and its content.
    std::vector<std::string> sets;
    // A drawing target, or none for a session that never draws (simulation tests, benchmarks).
    std::optional<engine::RenderTarget> target;
    // Draw every frame; otherwise only the frames whose pixels are read.
    bool drawEveryFrame = true;
    // Saves during play are written as jobs of the job pool, so no frame waits for the disk. Off
    // for headless runs: their saves, and the trace's `save` events, come at the same frame
    // every run.
    bool backgroundSaving = false;
    // Sound through the system's audio output: only a run that someone hears (a window) has it,
    // its output opened when its runner says (AudioDevice::OpenOutputOn), after the first frame.
    // Without it, and when there is none, the game plays the same in silence.
    bool audio = false;
    // How the advert stand-in behaves (--ads).
    VarnelGames::AdvertMode ads = VarnelGames::AdvertMode::Ready;
    // The game plays in a window: the URL opener may open the browser. Headless runs and tests
    // never do.
    bool window = false;
    // The game's sounds, when their synthesis was started before the session (by a window,
    // while it opens); otherwise the session synthesises them.
    std::optional<VarnelGames::SoundJobs> sounds;
};

// Everything a run of the game needs, in the order it is made: the content (checked), the
// engine with physics and drawing, the game's scenes with the overrides (checked), the data
// folders and the preference store. Nothing is written and no output is opened before every
// check has passed.
class GameSession {
public:
    // Empty, with the process exit code, when the run cannot start: 2 a bad override or a data
    // folder another copy of the game is using, 3 bad or missing content or no font at all, 1 no
    // drawing target. One line is on stderr then. A data folder that cannot be written is no
    // reason to stop: one line says so, and play goes on with the progress kept in memory until
    // the folder can be written.
    static std::unique_ptr<GameSession> Open(SessionOptions options, engine::Clock clock, int& exitCode);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // What a copy of the game is told when another one uses its data folder.
    static std::string FolderInUse(const std::filesystem::path& dataFolder);

    // Adds one override; the error line when the component, the field, the value or the stage it
    // names does not exist. Before Begin().
    std::optional<std::string> AddSetting(std::string_view assignment);

    // Loads the first scene.
    void Begin();

    engine::Engine& Engine() { return *engine_; }
    engine::PreferenceStore& Prefs() { return *prefs_; }
    engine::Clock& Clock() { return *clock_; }
    // Null in a session without a drawing target.
    engine::Renderer2D* Renderer() { return renderer_; }
    const engine::Folders& Folders() const { return *folders_; }
    const VarnelGames::GameContent& Content() const { return *content_; }

private:
    GameSession() = default;

    std::unique_ptr<TemporaryFolder> temporary_;
    // Held until the preference store's last save at the end has landed.
    std::unique_ptr<engine::FolderLock> lock_;
    std::unique_ptr<VarnelGames::GameContent> content_;
    std::unique_ptr<engine::Folders> folders_;
    std::unique_ptr<engine::Clock> clock_;
    std::unique_ptr<engine::PreferenceStore> prefs_;
    std::unique_ptr<engine::Engine> engine_;
    engine::Renderer2D* renderer_ = nullptr;
};

}  // namespace whirlwood
