#pragma once
#include <memory>
#include <string>

#include <SDL_mixer.h>

namespace engine::detail {

// Each function the output calls: the table's entry, and SDL_mixer's name of it.
#define WHIRLWOOD_MIXER_TABLE(X)              \
    X(OpenAudioDevice, Mix_OpenAudioDevice)   \
    X(QuerySpec, Mix_QuerySpec)               \
    X(CloseAudio, Mix_CloseAudio)             \
    X(AllocateChannels, Mix_AllocateChannels) \
    X(GroupChannels, Mix_GroupChannels)       \
    X(GroupAvailable, Mix_GroupAvailable)     \
    X(GroupOldest, Mix_GroupOldest)           \
    X(HookMusic, Mix_HookMusic)               \
    X(SetPostMix, Mix_SetPostMix)             \
    X(QuickLoadRaw, Mix_QuickLoad_RAW)        \
    X(FreeChunk, Mix_FreeChunk)               \
    X(PlayChannelTimed, Mix_PlayChannelTimed) \
    X(HaltChannel, Mix_HaltChannel)           \
    X(Volume, Mix_Volume)                     \
    X(Pause, Mix_Pause)                       \
    X(Resume, Mix_Resume)                     \
    X(Playing, Mix_Playing)                   \
    X(Paused, Mix_Paused)

// The SDL_mixer functions the output calls, each through this table.
struct MixerFunctions {
#define WHIRLWOOD_MIXER_ENTRY(entry, function) decltype(&function) entry = nullptr;
    WHIRLWOOD_MIXER_TABLE(WHIRLWOOD_MIXER_ENTRY)
#undef WHIRLWOOD_MIXER_ENTRY
};

// SDL_mixer, held by its functions. On the desktop it is loaded by its soname when the output
// opens, after the first frame is shown: linked in, it and the sixty libraries it brings
// (FluidSynth, GLib, PulseAudio, JACK...) were mapped and relocated before the window showed
// anything, for sounds that start only later. A build that links SDL_mixer in (the browser's)
// fills the same table from the linked functions.
class MixerLibrary {
public:
    // SDL_mixer 2's, which every 2.x release keeps.
    static constexpr const char* kSoname = "libSDL2_mixer-2.0.so.0";

    // The process's SDL_mixer, loaded by the first call on whichever thread makes it, and kept
    // until the process ends (its libraries are not all safe to unload). Null, with `error`
    // saying why, when it cannot be loaded or lacks a function; every later call says the same.
    static const MixerLibrary* Shared(std::string& error);
    // The library of that soname with every function of the table, or null with `error` naming
    // what failed. A linked build has the one it links, whatever the name. A library loaded whole
    // is never unloaded: some of those SDL_mixer brings keep allocations until the process ends,
    // which an unloaded library would leave unreachable.
    static std::unique_ptr<MixerLibrary> Load(const std::string& soname, std::string& error);
    ~MixerLibrary() = default;
    MixerLibrary(const MixerLibrary&) = delete;
    MixerLibrary& operator=(const MixerLibrary&) = delete;

    const MixerFunctions& Functions() const { return functions_; }

private:
    MixerLibrary() = default;

    MixerFunctions functions_;
};

}  // namespace engine::detail
