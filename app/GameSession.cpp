#include "app/GameSession.h"

#include <iostream>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/particles/ParticleWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/AssetFolder.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Random.h"
#include "engine/platform/RasterKeeping.h"
#include "engine/render/FontLookup.h"
#include "engine/render/Renderer2D.h"
#include "engine/ui/UIEventSystem.h"

#include "game/content/StageOverrides.h"
#include "game/mobile/MobileServices.h"
#include "game/run/GameManager.h"
#include "game/scenes/GameSetup.h"
#include "game/services/AdManager.h"

#include "app/SaveWatch.h"

namespace whirlwood {

namespace {

// The fonts are found once for the process, before any text is measured or drawn: without one
// every text would vanish, so the run does not start.
bool ChooseFonts() {
    if (engine::FontLookup::Chosen()) return true;
    std::string error;
    const auto fonts = engine::FontLookup::Find(
        {.programFolder = engine::AssetFolder::ProgramFolder(), .installed = WHIRLWOOD_INSTALLED_FONTS},
        error);
    if (!fonts) {
        std::cerr << "whirlwood: " << error << "; install fonts-dejavu-core, or reinstall the game\n";
        return false;
    }
    if (fonts->boldIsRegular) {
        std::cerr << "whirlwood: no bold face beside " << fonts->regular.file.string()
                  << "; bold text is drawn in it too\n";
    }
    engine::FontLookup::Use(*fonts);
    return true;
}

}  // namespace

std::unique_ptr<GameSession> GameSession::Open(SessionOptions options, engine::Clock clock, int& exitCode) {
    std::unique_ptr<GameSession> s(new GameSession());
    std::string error;
    if (options.content) {
        s->content_ = std::make_unique<VarnelGames::GameContent>(std::move(*options.content));
    } else {
        std::optional<std::filesystem::path> folder = options.contentFolder;
        if (!folder) folder = VarnelGames::GameContent::DefaultDataFolder(error);
        if (!folder) {
            std::cerr << "whirlwood: " << error
                      << "; reinstall the game, or name the content folder with --content DIR\n";
            exitCode = 3;
            return nullptr;
        }
        auto content = VarnelGames::GameContent::Load(*folder, error);
        if (!content) {
            std::cerr << error << '\n';
            exitCode = 3;
            return nullptr;
        }
        s->content_ = std::make_unique<VarnelGames::GameContent>(std::move(*content));
    }
    if (!ChooseFonts()) {
        exitCode = 3;
        return nullptr;
    }
    if (options.target && !options.target->Valid()) {
        std::cerr << "whirlwood: cannot draw: " << options.target->Error() << '\n';
        exitCode = 1;
        return nullptr;
    }

    s->clock_ = std::make_unique<engine::Clock>(clock);
    s->engine_ = std::make_unique<engine::Engine>();
    engine::Engine& e = *s->engine_;
    engine::UIEventSystem::Install(e);
    e.SetDrawing(options.drawEveryFrame);
    VarnelGames::InstallGame(e, *s->content_, std::move(options.sounds));
    for (const auto& assignment : options.sets) {
        if (auto problem = s->AddSetting(assignment)) {
            std::cerr << "whirlwood: " << *problem << '\n';
            exitCode = 2;
            return nullptr;
        }
    }

    std::optional<std::filesystem::path> dataDir = options.dataDir;
    if (!dataDir && !options.playerData) {
        s->temporary_ = std::make_unique<TemporaryFolder>("whirlwood-run", &error);
        if (!s->temporary_->Valid()) {
            std::cerr << "whirlwood: " << error << '\n';
            exitCode = 4;
            return nullptr;
        }
        dataDir = s->temporary_->Path();
    }
    s->folders_ = std::make_unique<engine::Folders>(engine::Folders::Resolve(dataDir));
    const bool dataWritable = s->folders_->EnsureData(error);
    // Two copies on one folder would each save over the progress the other made. A lock that
    // cannot be made (the folder cannot be written) stops nothing, as such a folder stops nothing.
    // One tried before the folder was made is tried again.
    std::optional<engine::FolderLock> lock = std::move(options.dataLock);
    if (!lock || lock->Result() != engine::FolderLock::State::Held)
        lock = engine::FolderLock::Take(s->folders_->DataFolder());
    if (lock->Result() == engine::FolderLock::State::InUse) {
        std::cerr << "whirlwood: " << FolderInUse(s->folders_->DataFolder()) << '\n';
        exitCode = 2;
        return nullptr;
    }
    s->lock_ = std::make_unique<engine::FolderLock>(std::move(*lock));
    // One line tells of a data folder that cannot be written; the store's failed saves that
    // follow are part of it and stay quiet until one lands.
    if (!dataWritable) {
        std::cerr << "whirlwood: progress cannot be saved for now: " << error
                  << "; playing on, and saving once the folder can be written\n";
    }
    const bool cacheReported = dataWritable && !s->folders_->EnsureCache(error);
    if (cacheReported) std::cerr << "whirlwood: " << error << "; playing on\n";
    s->prefs_ = std::make_unique<engine::PreferenceStore>(s->folders_->DataFolder() / "preferences.txt");
    s->prefs_->Load();
    if (!dataWritable) s->prefs_->FailureAlreadyReported();
    s->prefs_->SetOnSaved([&e] { e.Emit("save"); });
    SaveWatch::InstallFromEnvironment(*s->prefs_);
    s->prefs_->SetBackgroundSaving(options.backgroundSaving);

    engine::Platform::Install(*s->prefs_, *s->clock_, *s->folders_);
    e.AddModule(std::make_unique<engine::ClockFeed>(*s->clock_));
    e.AddModule(std::make_unique<engine::SaveCollector>(*s->prefs_));
    e.AddModule(std::make_unique<engine::PhysicsWorld>());
    engine::ParticleWorld::Install(e);
    if (options.target) s->renderer_ = &engine::Renderer2D::Install(e, std::move(*options.target));
    // A window starts on the pictures its last start rasterised; headless runs rasterise afresh
    // and write nothing.
    // A raster folder that is a link, or reached through one (planted in a shared data folder),
    // is not the game's: the run keeps no rasters on disk, and plays on. A page keeps none at all.
    if (s->renderer_ && options.window && engine::RastersKeptBetweenRuns()) {
        std::string refused;
        if (!s->renderer_->SetRasterFolder(s->folders_->CacheFolder() / "rasters", s->folders_->CacheRoot(),
                                           refused) &&
            !cacheReported)
            std::cerr << "whirlwood: keeping no pictures in the cache this run: " << refused << '\n';
    }
    // Opened once the first frame is shown (see WindowRunner); a run without one says so then.
    if (options.audio) {
        engine::AudioDevice::Install(e, [](const std::string& why) {
            std::cerr << "whirlwood: playing without sound: " << why << '\n';
        });
    }
    engine::Random::Shared().InitState(options.seed);
    VarnelGames::GameManager::ResetProcessState();
    VarnelGames::AdManager::ResetProcessState();
    VarnelGames::MobileServices::InstallDesktop(options.ads, options.window);
    e.SetSceneLoadedObserver([&e](const std::string& name) { e.Emit("scene", {{"name", name}}); });
    exitCode = 0;
    return s;
}

std::string GameSession::FolderInUse(const std::filesystem::path& dataFolder) {
    return "Whirlwood is already running on the data folder " + dataFolder.string() +
           "; only one copy at a time can keep its progress there";
}

std::optional<std::string> GameSession::AddSetting(std::string_view assignment) {
    // The engine takes the override first; the stage check then gets the whole set, so it also
    // sees those added earlier.
    if (auto problem = engine_->Overrides().Add(assignment)) return problem;
    return VarnelGames::CheckStageOverrides(engine_->Overrides(), content_->stages);
}

void GameSession::Begin() { engine_->LoadSceneNow(VarnelGames::kGameplayScene); }

GameSession::~GameSession() {
    // The engine goes first, while the content, clock, folders and preferences it was set up with
    // still exist, and before the services are reset.
    engine_.reset();
    // The stand-ins keep what this session showed; the next session of the process starts clean.
    VarnelGames::MobileServices::Reset();
    // No return lies between making prefs_ and installing Platform, so a null prefs_ means a start
    // that failed earlier, with nothing to uninstall.
    if (prefs_) engine::Platform::Uninstall();
}

}  // namespace whirlwood
