#include "app/WindowRunner.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/jobs/JobPool.h"
#include "engine/platform/Folders.h"
#include "engine/platform/NoticeBox.h"
#include "engine/render/Renderer2D.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/window/MainLoop.h"
#include "engine/window/Window.h"
#include "engine/window/WindowPlacementFile.h"

#include "game/mobile/DesktopShareSheet.h"
#include "game/mobile/PicturesFolder.h"
#include "game/mobile/ShareSheet.h"
#include "game/sound/SoundSynth.h"

#include "app/GameSession.h"
#include "app/PauseControl.h"
#include "app/PlatformShareSheet.h"
#include "app/RunDriver.h"

namespace whirlwood {

namespace {
constexpr double kLongestFrame = 0.1;  // a stall plays on as one frame of 0.1 s, not a jump
constexpr int kIconPixels = 128;
// What a frame leaves to later jobs on a pool without threads (the sounds, then the pictures of
// a scene's hidden panels): a quarter of a 60 Hz frame, so that the game's own work keeps the rest.
constexpr std::chrono::microseconds kLaterJobsPerFrame{4000};

// Started from the desktop's menu, a second copy has no terminal to say it on: a box says it too.
// Not where no one would see the box, or close it (see NoticeBox).
void SayFolderInUse(const std::filesystem::path& dataFolder) {
    const std::string text = GameSession::FolderInUse(dataFolder);
    std::cerr << "whirlwood: " << text << std::endl;
    engine::NoticeBox::Show("Whirlwood", text);
}

// What the frames of a run use. It lives on the heap, owned by the loop's steps: in a browser
// the steps run after Run has returned to the page.
struct Loop {
    RunDriver driver;
    std::filesystem::path placeFile;
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<GameSession> session;
    std::optional<PauseControl> pause;
    // The sounds' jobs wait here until the first frame is shown (see Run).
    std::shared_ptr<engine::JobPool> sounds;
    std::chrono::steady_clock::time_point last;
};
}  // namespace

int WindowRunner::Run() {
    // Before any job starts: the name goes through the environment.
    engine::Window::NameApplication(WHIRLWOOD_APP_ID);
    auto loop = std::make_shared<Loop>();
    RunDriver& driver = loop->driver;
    if (int code = driver.Prepare(options_)) return code;
    // The window's place is kept beside the preferences, in the same folder the session uses.
    std::optional<std::filesystem::path> dataDir;
    if (options_.dataDir) dataDir = *options_.dataDir;
    const engine::Folders folders = engine::Folders::Resolve(dataDir);
    const std::filesystem::path dataFolder = folders.DataFolder();
    loop->placeFile = dataFolder / kPlacementFileName;
    const std::filesystem::path& placeFile = loop->placeFile;
    // Before the window opens: a second copy shows none. A folder not made yet is locked by the
    // session, once it has made it.
    engine::FolderLock lock = engine::FolderLock::Take(dataFolder);
    if (lock.Result() == engine::FolderLock::State::InUse) {
        SayFolderInUse(dataFolder);
        return 2;
    }
    // A save of the place cut short by a kill leaves its temporary, which nothing else removes.
    folders.RemoveLeftoversOf(placeFile);
    engine::Window::Options windowOptions;
    windowOptions.fitDisplay = true;
    windowOptions.remembered = engine::WindowPlacementFile::Load(placeFile);
    loop->window = engine::Window::Open(windowOptions, error_);
    if (!loop->window) return -1;
    engine::Window* window = loop->window.get();

    SessionOptions so;
    if (options_.contentDir) so.contentFolder = *options_.contentDir;
    if (options_.dataDir) so.dataDir = *options_.dataDir;
    so.playerData = true;
    so.dataLock = std::move(lock);
    so.seed = options_.seed;
    so.sets = options_.sets;
    so.ads = options_.Ads();
    so.target = window->Target();
    so.drawEveryFrame = true;
    so.backgroundSaving = true;
    so.audio = true;
    so.window = true;
    // The sounds are made once the first frame is shown: until then the start has every core it
    // can use. Their jobs wait in a pool of their own, which the process's pool then works
    // through on a worker; a pool without threads (a page) takes them a few a frame instead, so
    // that no frame waits for all of them. Whatever needs a clip sooner makes it there and then.
    loop->sounds = std::make_shared<engine::JobPool>(engine::JobPool::Mode::Inline);
    so.sounds = VarnelGames::SoundSynth::Start(*loop->sounds);
    int exitCode = 0;
    loop->session = GameSession::Open(std::move(so), engine::Clock::Real(), exitCode);
    if (!loop->session) return exitCode;
    GameSession* session = loop->session.get();
    if (int code = driver.Attach(*session)) return code;
    InstallPlatformShareSheet();
    // A window on the player's own folders keeps what the player shares among their pictures;
    // one given --data-dir is a trial run, and writes nowhere else.
    auto* sheet = dynamic_cast<VarnelGames::DesktopShareSheet*>(&VarnelGames::ShareSheet::Current());
    if (sheet && !options_.dataDir) {
        const char* home = std::getenv("HOME");
        sheet->KeepCopiesIn(VarnelGames::PicturesFolder::Resolve(), home ? home : "");
    }
    engine::Engine& engine = session->Engine();
    engine::Renderer2D& renderer = *session->Renderer();
    // A screenshot's PNG is encoded as a job of the pool, so the frame of a lost throw does not
    // stall for it; the renderer waits for it before it goes.
    renderer.SetBackgroundPngWrites(true);
    engine::UIEventSystem::Of(engine).SetSafeArea(window->SafeArea());
    session->Begin();

    bool scripted = options_.bot != "none" || options_.taps || options_.frames || options_.seconds;
    loop->pause.emplace(engine, &renderer, scripted);
    loop->last = std::chrono::steady_clock::now();
    // The steps own the loop; what they use is reached through it.
    auto step = [loop, window, session]() -> engine::MainLoop::Step {
        RunDriver& driver = loop->driver;
        engine::Engine& engine = session->Engine();
        engine::Renderer2D& renderer = *session->Renderer();
        PauseControl& pause = *loop->pause;
        auto& last = loop->last;
        if (driver.Done()) return engine::MainLoop::Step::Done;
        // Before this frame rather than after the last: a page shows a frame only once its step
        // has returned, and the first must not wait for any of this.
        if (engine.FrameCount() > 0 && engine::JobPool::Shared().Inline()) {
            const auto began = std::chrono::steady_clock::now();
            if (loop->sounds && loop->sounds->RunLater(kLaterJobsPerFrame) == 0) loop->sounds.reset();
            // The sounds first: a tap may want one; then the pictures the screens will need.
            const auto left = kLaterJobsPerFrame - (std::chrono::steady_clock::now() - began);
            if (!loop->sounds && left > left.zero()) engine::JobPool::Shared().RunLater(left);
        }
        engine::WindowSignals signals = window->PumpEvents(engine.GetInput());
        if (signals.quit) {
            driver.Quit();
            return engine::MainLoop::Step::Done;
        }
        // A rotation or a resized page may move the notch and the home bar, and the screens
        // lay themselves out on the next frame.
        if (signals.resized) engine::UIEventSystem::Of(engine).SetSafeArea(window->SafeArea());
        // Leaving is the last sure moment to save on a phone.
        if ((signals.focusLost || signals.willEnterBackground) && !pause.Paused()) session->Prefs().Save();
        const bool wasPaused = pause.Paused();
        pause.Follow(signals);
        // Nothing runs and nothing is spent; the overlay stays on screen.
        if (pause.Paused() && !(wasPaused && pause.TakeInput())) return engine::MainLoop::Step::Paused;
        auto now = std::chrono::steady_clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        // The first frame after a pause carries none of the time spent away.
        if (wasPaused) dt = engine::Engine::kFixedDeltaTime;
        driver.BeforeFrame();
        uint64_t frame = engine.FrameCount();
        engine.RunFrame(std::clamp(dt, 0.0, kLongestFrame));
        driver.AfterFrame(frame);
        renderer.Present();
        // What the first frame does not show waits until it is shown: the sound's output (SDL_mixer
        // loaded and the system's device opened off this thread), the sounds, and the icon
        // (rasterised from its SVG; a window without its icon is still a window).
        if (frame == 0) {
            if (auto* audio = engine.GetModule<engine::AudioDevice>())
                audio->OpenOutputOn(engine::JobPool::Shared());
            if (!engine::JobPool::Shared().Inline()) {
                engine::JobPool::Shared().Post([sounds = std::move(loop->sounds)] { sounds->Drain(); });
            }
            window->SetIcon(session->Content().artFolder / "title.svg", kIconPixels);
        }
        return engine::MainLoop::Step::Frame;
    };
    auto finish = [loop] {
        int code = loop->driver.Finish();
        // Where the player left the window is where it opens next time. Losing it costs nothing,
        // and the data folder's trouble, if any, has been told at the start.
        std::string ignored;
        engine::WindowPlacementFile::Save(loop->placeFile, loop->window->Placement(), ignored);
        loop->session.reset();  // the engine's textures belong to the window's renderer
        loop->window.reset();
        return code;
    };
    return engine::MainLoop::Run(
        std::move(step), [window] { window->PaceFrame(); }, std::move(finish));
}

}  // namespace whirlwood
