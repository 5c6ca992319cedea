#pragma once
#include "engine/core/EngineModule.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Folders.h"
#include "engine/platform/PreferenceStore.h"

namespace engine {

// The platform services of the running app, reached from anywhere like the phone's own: the
// preference store, the clock and the data folders. The app (or a test) installs them for the
// life of its engine; the random generator is Random::Shared().
class Platform {
public:
    static PreferenceStore& Prefs();
    static Clock& GetClock();
    static const Folders& GetFolders();
    static bool Installed();

    static void Install(PreferenceStore& prefs, Clock& clock, const Folders& folders);
    static void Uninstall();
};

// Feeds the engine's game time to the clock at the start of every frame.
class ClockFeed : public EngineModule {
public:
    explicit ClockFeed(Clock& clock) : clock_(&clock) {}
    void BeginFrame(double gameTime) override { clock_->SetGameTime(gameTime); }

private:
    Clock* clock_;
};

// Collects the preference store's background saves at the start of every frame, on the main
// thread, so that their bookkeeping and the `save` event happen between frames.
class SaveCollector : public EngineModule {
public:
    explicit SaveCollector(PreferenceStore& prefs) : prefs_(&prefs) {}
    void BeginFrame(double /*gameTime*/) override { prefs_->CollectBackgroundSaves(); }

private:
    PreferenceStore* prefs_;
};

}  // namespace engine
