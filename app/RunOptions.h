#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/SafeAreaInsets.h"

#include "game/mobile/AdvertMode.h"

namespace whirlwood {

// What the command line asked for, checked: everything here can be used as it is.
struct RunOptions {
    // The longest run --seconds may ask for: about 31 years of game time, far past any soak, and
    // small enough that its frames are counted exactly.
    static constexpr double kLongestRunSeconds = 1e9;
    // The same bound for --frames, as the README gives it.
    static constexpr int64_t kMostFrames = 1000000000;
    static constexpr const char* kDefaultClock = "2025-01-01T12:00:00Z";

    bool headless = false;
    std::optional<std::string> draw;  // needed | always (headless)
    std::optional<std::string> dataDir;
    std::optional<std::string> contentDir;
    int32_t seed = 1;
    std::optional<int64_t> frames;
    std::optional<double> seconds;
    std::optional<std::string> trace;
    std::vector<std::string> sets;
    std::string bot = "none";  // none | perfect | random
    std::optional<std::string> taps;
    std::optional<std::string> record;
    std::optional<std::string> screenshotDir;
    bool screenshotEveryState = false;
    std::optional<std::string> clock;  // headless
    std::string ads = "ready";         // ready | never | close: how the advert stand-in behaves
    // Headless: the edges of the screen a phone keeps clear (a notch, the gesture bar), faked.
    std::optional<engine::SafeAreaInsets> safeArea;
    // Headless: write a picture of every screen at each phone shape into this folder.
    std::optional<std::string> gallery;
    // The largest inset --safe-area takes, in output pixels.
    static constexpr int kLargestInset = 10000;

    bool DrawEveryFrame() const { return draw.value_or("needed") == "always"; }
    const std::string& ClockStart() const;
    VarnelGames::AdvertMode Ads() const;

    // Parses argv. Returns an exit code when the run should end here (--help and --version: 0;
    // a bad command line: 2, after one line on standard error).
    static std::optional<int> Parse(int argc, char** argv, RunOptions& out);
};

}  // namespace whirlwood
