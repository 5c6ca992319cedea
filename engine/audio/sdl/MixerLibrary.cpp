#include "audio/sdl/MixerLibrary.h"

#if !defined(WHIRLWOOD_MIXER_LINKED)
#include <dlfcn.h>

#include <cstddef>
#include <cstring>
#include <iterator>
#endif

namespace engine::detail {

#if defined(WHIRLWOOD_MIXER_LINKED)

std::unique_ptr<MixerLibrary> MixerLibrary::Load(const std::string&, std::string&) {
    std::unique_ptr<MixerLibrary> library(new MixerLibrary());
#define WHIRLWOOD_LINKED(entry, function) library->functions_.entry = &function;
    WHIRLWOOD_MIXER_TABLE(WHIRLWOOD_LINKED)
#undef WHIRLWOOD_LINKED
    return library;
}

#else

std::unique_ptr<MixerLibrary> MixerLibrary::Load(const std::string& soname, std::string& error) {
    // Local: nothing else in the process is to find SDL_mixer's symbols by chance.
    void* handle = dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        error.assign("SDL_mixer cannot be loaded: ").append(why ? why : soname.c_str());
        return nullptr;
    }
    std::unique_ptr<MixerLibrary> library(new MixerLibrary());
    // By name only: nothing of the library is linked, so no function of it is named here. The
    // table is its entries in this order, each a function's address.
#define WHIRLWOOD_NAME(entry, function) #function,
    static constexpr const char* kNames[] = {WHIRLWOOD_MIXER_TABLE(WHIRLWOOD_NAME)};
#undef WHIRLWOOD_NAME
    void* found[std::size(kNames)];
    static_assert(sizeof(MixerFunctions) == sizeof found);
    for (size_t i = 0; i < std::size(kNames); ++i) {
        found[i] = dlsym(handle, kNames[i]);
        if (!found[i]) {
            dlclose(handle);
            error.assign("SDL_mixer cannot be used: ").append(soname).append(" has no ").append(kNames[i]);
            return nullptr;
        }
    }
    std::memcpy(&library->functions_, found, sizeof found);
    return library;
}

#endif

const MixerLibrary* MixerLibrary::Shared(std::string& error) {
    struct Loaded {
        std::unique_ptr<MixerLibrary> library;
        std::string error;
    };
    // Never destroyed: the output's thread may still be in it as the process ends.
    static Loaded* loaded = [] {
        auto* l = new Loaded;
        l->library = Load(kSoname, l->error);
        return l;
    }();
    if (!loaded->library) error = loaded->error;
    return loaded->library.get();
}

}  // namespace engine::detail
