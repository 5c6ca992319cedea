#include <dlfcn.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "support/GameProcess.h"

namespace fs = std::filesystem;

namespace {

// SDL's disk driver stands in for a sound card: it writes what the game sounds, in real time,
// as the device's own mono 16-bit samples at 44.1 kHz.
std::string DiskAudio(const fs::path& file) {
    return "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + file.string() + " ";
}

std::vector<int16_t> ReadSamples(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<int16_t> s;
    int16_t v;
    while (in.read(reinterpret_cast<char*>(&v), sizeof v)) s.push_back(v);
    return s;
}

double Rms(const std::vector<int16_t>& s, size_t from, size_t to) {
    double sum = 0.0;
    for (size_t i = from; i < to && i < s.size(); ++i) sum += static_cast<double>(s[i]) * s[i];
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) / 32768.0 : 0.0;
}

}  // namespace

// A window run is heard: the bot's throws, sticks and stage ends over the music.
TEST(WindowSound, AWindowRunSoundsTheGame) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
    fs::path dir = game_process::Scratch("sound", "window");
    fs::path audio = dir / "out.raw";
    auto r =
        game_process::Run("SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 " + DiskAudio(audio),
                          "--bot perfect --seconds 4 --data-dir " + (dir / "data").string(), dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<int16_t> s = ReadSamples(audio);
    if (s.empty() && r.err.find("playing without sound") != std::string::npos)
        GTEST_SKIP() << "SDL has no disk audio driver here: " << r.err;
    // Four seconds of play, in real time; the music starts half a second into the run.
    ASSERT_GT(s.size(), 44100u * 3);
    int peak = 0;
    for (int16_t x : s) peak = std::max(peak, std::abs(static_cast<int>(x)));
    EXPECT_GT(peak, 32768 / 4);
    for (int second = 1; second < 3; ++second) {
        EXPECT_GT(Rms(s, 44100u * second, 44100u * (second + 1)), 0.03) << "second " << second;
    }
    fs::remove_all(dir);
}

// Headless, nobody listens: no audio device is opened at all.
TEST(WindowSound, AHeadlessRunOpensNoAudioDevice) {
    fs::path dir = game_process::Scratch("sound", "headless");
    fs::path audio = dir / "out.raw";
    auto r = game_process::Run(
        DiskAudio(audio), "--headless --bot perfect --seconds 3 --data-dir " + (dir / "data").string(), dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_FALSE(fs::exists(audio));
    EXPECT_EQ(r.err.find("disk"), std::string::npos) << r.err;
    fs::remove_all(dir);
}

// A machine without a sound card: the one line that says so, and none of ALSA's own.
TEST(WindowSound, WithoutASoundCardOneLineSaysSoAndALSAKeepsQuiet) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
    std::ifstream cards("/proc/asound/cards");
    std::string first;
    if (cards && std::getline(cards, first) && first.find("no soundcards") == std::string::npos)
        GTEST_SKIP() << "this machine has a sound card: " << first;
    fs::path dir = game_process::Scratch("sound", "nocard");
    auto r =
        game_process::Run("SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 SDL_AUDIODRIVER=alsa ",
                          "--bot perfect --seconds 1 --data-dir " + (dir / "data").string(), dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err.find("ALSA lib"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("playing without sound"), std::string::npos) << r.err;
    fs::remove_all(dir);
}

// SDL_mixer is loaded by the game once its first frame is shown, not linked: the start does not
// map it and the libraries it brings.
TEST(WindowSound, TheGameDoesNotLinkSdlMixer) {
    const std::string command = std::string("readelf -d ") + WHIRLWOOD_BINARY;
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string dynamic;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) dynamic.append(buffer, n);
    ASSERT_EQ(pclose(pipe), 0) << dynamic;
    EXPECT_NE(dynamic.find("libSDL2-2.0.so.0"), std::string::npos) << dynamic;
    EXPECT_EQ(dynamic.find("SDL2_mixer"), std::string::npos) << dynamic;
}

// Where SDL_mixer cannot be loaded, or what is found under its name is not SDL_mixer, the game
// plays on in silence, and one line says why; no output is opened.
TEST(WindowSound, WithoutSdlMixerOneLineSaysSoAndTheGamePlaysOn) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
    // SDL itself, found under SDL_mixer's name: a library, but without the mixer's functions.
    Dl_info sdl{};
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&SDL_Init), &sdl), 0);
    struct Case {
        const char* name;
        bool library;  // SDL under the mixer's name, or a file that is no library at all
        const char* said;
    };
    const Case cases[] = {
        {"not-a-library", false, "playing without sound: SDL_mixer cannot be loaded: "},
        {"not-the-mixer", true,
         "playing without sound: SDL_mixer cannot be used: libSDL2_mixer-2.0.so.0 has no Mix_"},
    };
    for (const Case& c : cases) {
        fs::path dir = game_process::Scratch("sound", c.name);
        fs::create_directories(dir / "lib");
        if (c.library) {
            fs::create_symlink(fs::canonical(sdl.dli_fname), dir / "lib" / "libSDL2_mixer-2.0.so.0");
        } else {
            std::ofstream(dir / "lib" / "libSDL2_mixer-2.0.so.0") << "not a library\n";
        }
        fs::path audio = dir / "out.raw";
        auto r = game_process::Run("LD_LIBRARY_PATH=" + (dir / "lib").string() +
                                       " SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 " +
                                       DiskAudio(audio),
                                   "--bot perfect --seconds 1 --data-dir " + (dir / "data").string(), dir);
        EXPECT_EQ(r.exitCode, 0) << c.name << ": " << r.err;
        const size_t at = r.err.find(c.said);
        EXPECT_NE(at, std::string::npos) << c.name << ": " << r.err;
        EXPECT_EQ(r.err.find("playing without sound", at + 1), std::string::npos) << c.name << ": " << r.err;
        EXPECT_FALSE(fs::exists(audio)) << c.name;
        fs::remove_all(dir);
    }
}

// A minute of play through a boss, the loudest the game gets (its burst over the music and the
// throws), keeps 1 dB of headroom: no sample reaches full scale, none passes -1 dBFS.
TEST(WindowSound, AMinuteThroughABossStaysUnderMinusOneDecibel) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
    fs::path dir = game_process::Scratch("sound", "boss");
    fs::path audio = dir / "out.raw";
    fs::create_directories(dir / "home");
    const std::string home = "HOME=" + (dir / "home").string() + " XDG_DATA_HOME=" + (dir / "home").string() +
                             " XDG_CONFIG_HOME=" + (dir / "home").string() + " ";
    auto r = game_process::Run(
        home + "SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 " + DiskAudio(audio),
        "--bot perfect --seconds 60 --set GameManager.testingBossState=5 --trace " +
            (dir / "t.trace").string() + " --data-dir " + (dir / "data").string(),
        dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<int16_t> s = ReadSamples(audio);
    if (s.empty() && r.err.find("playing without sound") != std::string::npos)
        GTEST_SKIP() << "SDL has no disk audio driver here: " << r.err;
    ASSERT_GT(s.size(), 44100u * 50);
    // The boss did burst in this minute.
    EXPECT_NE(game_process::ReadFile(dir / "t.trace").find("bossExplode"), std::string::npos);
    int peak = 0;
    size_t full = 0;
    for (int16_t x : s) {
        peak = std::max(peak, std::abs(static_cast<int>(x)));
        if (x == 32767 || x == -32768) ++full;
    }
    EXPECT_EQ(full, 0u);
    EXPECT_LE(peak, 29204);  // -1 dBFS
    EXPECT_GT(peak, 32768 / 4);
    // The game closed with the music on: it fades out, it is not cut off.
    EXPECT_LE(std::abs(static_cast<int>(s.back())), 64);
    fs::remove_all(dir);
}
