/*
 * Loads shared libraries by soname through the dynamic loader and checks that the outcome is
 * either a full function table with an empty error, or null with a reason. Each row of one case
 * table goes through the same load, and only a row that loads goes on to have its table entries
 * checked.
 */
#include "audio/sdl/MixerLibrary.h"

#include <string>

#include <gtest/gtest.h>

using engine::detail::MixerLibrary;

// SDL_mixer found by its soname has every function of the table; a soname that is not there, or
// a library that is not SDL_mixer (SDL itself), is none, and the error says which it was.
TEST(MixerLibrary, LoadsSdlMixerWholeOrNotAtAll) {
    struct Case {
        const char* soname;
        bool loads;
        const char* said;  // in the error
    };
    // The last row names a library that can be opened but exports no Mix_ functions, so it gets
    // past the opening and fails at the symbol lookup.
    const Case cases[] = {
        {MixerLibrary::kSoname, true, ""},
        {"libwhirlwood-no-such-mixer.so.0", false,
         "SDL_mixer cannot be loaded: libwhirlwood-no-such-mixer.so.0"},
        {"libSDL2-2.0.so.0", false, "SDL_mixer cannot be used: libSDL2-2.0.so.0 has no Mix_OpenAudioDevice"},
    };
    for (const Case& c : cases) {
        std::string error;
        auto library = MixerLibrary::Load(c.soname, error);
        EXPECT_EQ(library != nullptr, c.loads) << c.soname << ": " << error;
        if (!c.loads) {
            // A substring match, so the loader may add detail of its own around the expected text.
            EXPECT_NE(error.find(c.said), std::string::npos) << error;
            continue;
        }
        const auto& f = library->Functions();
        // Casting to one pointer type lets a single loop check differing signatures. A failure
        // prints the index in this order, so entry 3 is AllocateChannels; a function left off this
        // list goes unchecked here.
        const void* entries[] = {
            reinterpret_cast<const void*>(f.OpenAudioDevice),
            reinterpret_cast<const void*>(f.QuerySpec),
            reinterpret_cast<const void*>(f.CloseAudio),
            reinterpret_cast<const void*>(f.AllocateChannels),
            reinterpret_cast<const void*>(f.GroupChannels),
            reinterpret_cast<const void*>(f.GroupAvailable),
            reinterpret_cast<const void*>(f.GroupOldest),
            reinterpret_cast<const void*>(f.HookMusic),
            reinterpret_cast<const void*>(f.SetPostMix),
            reinterpret_cast<const void*>(f.QuickLoadRaw),
            reinterpret_cast<const void*>(f.FreeChunk),
            reinterpret_cast<const void*>(f.PlayChannelTimed),
            reinterpret_cast<const void*>(f.HaltChannel),
            reinterpret_cast<const void*>(f.Volume),
            reinterpret_cast<const void*>(f.Pause),
            reinterpret_cast<const void*>(f.Resume),
            reinterpret_cast<const void*>(f.Playing),
            reinterpret_cast<const void*>(f.Paused),
        };
        for (size_t i = 0; i < std::size(entries); ++i) EXPECT_NE(entries[i], nullptr) << "entry " << i;
        EXPECT_TRUE(error.empty()) << error;
    }
}
