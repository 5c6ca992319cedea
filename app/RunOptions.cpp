/*
 * Turns the command line into a filled RunOptions or an exit code. Parse declares the options to
 * CLI11, which writes most values straight into the caller's struct, then checks what a single
 * option cannot show: ranges, empty paths, and options that contradict each other or need
 * --headless. The first failed check returns through Refuse, so later checks can rely on the
 * earlier ones, and the struct may be left partly filled. ClockStart and Ads read the stored texts
 * afterwards, each with a fallback.
 */
#include "app/RunOptions.h"

#include <cmath>
#include <filesystem>
#include <iostream>
#include <system_error>

#include <CLI/CLI.hpp>

#include "engine/platform/Clock.h"

namespace whirlwood {

namespace {

// Gives back the exit code so that a check can print and return in one statement. In Parse the int
// becomes a filled optional, which tells the caller to end the run.
int Refuse(const std::string& line) {
    std::cerr << "whirlwood: " << line << " (see whirlwood --help)\n";
    return 2;
}

// "TOP,BOTTOM": two whole numbers of pixels, 0 to kLargestInset.
std::optional<engine::SafeAreaInsets> ParseSafeArea(const std::string& text) {
    // Split at the first comma: "90,60,5" leaves "60,5" as the second part, which the digit check
    // turns down, as it does signs and spaces.
    auto comma = text.find(',');
    if (comma == std::string::npos) return std::nullopt;
    auto number = [](const std::string& part) -> std::optional<int> {
        // Five digits are enough for 10000 and keep the value at 99999 or less, so the sum below
        // cannot overflow an int. Leading zeros count: "010000" is refused for its six characters.
        if (part.empty() || part.size() > 5) return std::nullopt;
        int value = 0;
        for (char c : part) {
            if (c < '0' || c > '9') return std::nullopt;
            value = value * 10 + (c - '0');
        }
        if (value > RunOptions::kLargestInset) return std::nullopt;
        return value;
    };
    auto top = number(text.substr(0, comma));
    auto bottom = number(text.substr(comma + 1));
    if (!top || !bottom) return std::nullopt;
    engine::SafeAreaInsets insets;
    insets.top = *top;
    insets.bottom = *bottom;
    return insets;
}

// The content folder as the folder it names, made absolute so that messages name the real place.
// Its pictures are found beside it (DIR/../art), so "assets/data/" and "assets/data/." must be
// the folder "data", and "." the folder it stands for, never a folder called "" or ".".
std::string ContentFolder(const std::string& given) {
    std::error_code error;
    std::filesystem::path folder = std::filesystem::absolute(given, error);
    if (error) return given;
    // Normalizing makes "data/." into "data/", whose file name is empty, and the loop then steps
    // up to "data". A root such as "/" has no file name either and is its own parent; the test for
    // a relative part is what ends the loop there.
    folder = folder.lexically_normal();
    while (!folder.has_filename() && folder.has_relative_path()) folder = folder.parent_path();
    return folder.string();
}

}  // namespace

const std::string& RunOptions::ClockStart() const {
    // Static because the function returns a reference: a plain local string would be gone before
    // the caller could read it.
    static const std::string fallback = kDefaultClock;
    return clock ? *clock : fallback;
}

VarnelGames::AdvertMode RunOptions::Ads() const {
    return VarnelGames::ParseAdvertMode(ads).value_or(VarnelGames::AdvertMode::Ready);
}

std::optional<int> RunOptions::Parse(int argc, char** argv, RunOptions& out) {
    // CLI11 takes an empty value for a number as nothing given (the default, or 0): a script that
    // passes an unset variable would run with a seed or a length it never chose.
    const CLI::Validator kNotEmpty(
        [](std::string& value) {
            // To CLI11 an empty result means the value passes; a text is the error message, which
            // reaches the player through Refuse.
            return value.empty() ? std::string("the value is empty; give a number") : std::string();
        },
        "");
    CLI::App app{"Whirlwood: throw knives into the spinning target. Without options it opens a window.",
                 "whirlwood"};
    app.set_version_flag("--version", std::string("whirlwood ") + WHIRLWOOD_VERSION);
    app.add_flag(
        "--headless", out.headless,
        "No window and no audio device; every frame lasts exactly 1/60 s; nothing reads the wall clock");
    // The field is an optional, so a given --draw can be told from a missing one further down;
    // DrawEveryFrame fills in "needed" when it is missing.
    app.add_option("--draw", out.draw,
                   "Headless drawing: 'needed' (only frames whose pixels are read) or 'always'")
        ->check(CLI::IsMember({"needed", "always"}));
    app.add_option("--data-dir", out.dataDir, "Folder of the preference store, screenshots and cache");
    app.add_option("--content", out.contentDir,
                   "Folder of the content data (default: the installed assets/data)");
    app.add_option("--seed", out.seed, "Seed of the random generator and start of the simulated tick count")
        ->check(kNotEmpty);
    app.add_option("--frames", out.frames, "Stop after N frames (at most 1e9)")->check(kNotEmpty);
    app.add_option("--seconds", out.seconds, "Stop after S seconds of game time (headless default: 60)")
        ->check(kNotEmpty);
    app.add_option("--trace", out.trace,
                   "Write the event trace (JSON Lines) to FILE; '-' for standard output");
    // The field is a vector, so the option can be repeated and its values are gathered in order.
    app.add_option("--set", out.sets,
                   "Override a setting of a scene object: NAME=VALUE, e.g. GameManager.testingNormalState=7");
    app.add_option("--bot", out.bot, "Who plays: none, perfect or random")
        ->check(CLI::IsMember({"none", "perfect", "random"}));
    app.add_option("--taps", out.taps, "Replay the input in FILE instead of a bot");
    app.add_option("--record", out.record, "Write every input that reached the game to FILE (a replay)");
    app.add_option("--screenshot-dir", out.screenshotDir,
                   "Write a PNG of the screen there at the end of the run");
    app.add_flag("--screenshot-every-state", out.screenshotEveryState,
                 "With --screenshot-dir: also at every change of the run state");
    app.add_option("--clock", out.clock, "Headless: the simulated wall clock starts at this ISO 8601 moment");
    app.add_option("--ads", out.ads,
                   "Advert stand-in: 'ready' (every advert is ready; a rewarded one completes after 2 s), "
                   "'never' (none is ever ready) or 'close' (rewarded adverts are closed before the end)")
        ->check(CLI::IsMember({"ready", "never", "close"}));
    // Kept as text until the parse is over: ParseSafeArea then makes the numbers, and a refusal
    // can quote what was given.
    std::optional<std::string> safeArea;
    app.add_option("--safe-area", safeArea,
                   "Headless: fake a phone's safe area, TOP,BOTTOM pixels of the screen kept clear "
                   "(a notch, the gesture bar), e.g. 90,60");
    app.add_option("--gallery", out.gallery,
                   "Headless: write DIR/<shape>/<screen>.png of every screen at the phone shapes 9x16, "
                   "9x19.5 and 3x4, then stop");
    try {
        // CLI11 reports help and version as exceptions derived from ParseError, so their handlers
        // must come before the general one; otherwise --help would end as a refusal with 2 instead
        // of printing its text and giving 0.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        return Refuse(e.what());
    }
    if (out.frames && *out.frames <= 0)
        return Refuse("--frames: " + std::to_string(*out.frames) + " is not above 0");
    // A number past int64 reaches here as its largest value, so the bound catches it too.
    if (out.frames && *out.frames > kMostFrames) return Refuse("--frames: at most 1e9 frames");
    if (out.seconds) {
        double s = *out.seconds;
        // The finite test has to be there for NaN, which compares false with everything and would
        // pass both bounds.
        if (!std::isfinite(s) || s <= 0.0) return Refuse("--seconds: give a number of seconds above 0");
        if (s > kLongestRunSeconds) return Refuse("--seconds: at most 1e9 seconds of game time");
    }
    if (safeArea) {
        out.safeArea = ParseSafeArea(*safeArea);
        if (!out.safeArea) {
            return Refuse("--safe-area: '" + *safeArea + "' is not TOP,BOTTOM in whole pixels from 0 to " +
                          std::to_string(kLargestInset) + ", e.g. 90,60");
        }
    }
    // RunDriver::Done looks at the frames first, so seconds given beside them would have no effect
    // on when the run stops.
    if (out.frames && out.seconds)
        return Refuse("--frames and --seconds both say when to stop; give one of them");
    // Pointers to the optionals keep "not given" apart from "given but empty"; just the second is
    // refused. This runs before ContentFolder, which would otherwise be handed an empty path.
    const std::pair<const char*, const std::optional<std::string>*> paths[] = {
        {"--data-dir", &out.dataDir}, {"--content", &out.contentDir},
        {"--trace", &out.trace},      {"--taps", &out.taps},
        {"--record", &out.record},    {"--screenshot-dir", &out.screenshotDir},
        {"--gallery", &out.gallery}};
    for (const auto& [name, path] : paths) {
        if (*path && (*path)->empty())
            return Refuse(std::string(name) + ": the path is empty; name a file or folder");
    }
    if (out.contentDir) out.contentDir = ContentFolder(*out.contentDir);
    // Compares the value, not whether the option was given: "--bot none" beside --taps is
    // accepted.
    if (out.taps && out.bot != "none") return Refuse("--taps and --bot both say who plays; give one of them");
    if (out.screenshotEveryState && !out.screenshotDir) {
        return Refuse("--screenshot-every-state needs --screenshot-dir to say where the pictures go");
    }
    // Even "--draw needed" is refused in a window, since the test is whether the option was given.
    if (!out.headless && out.draw) {
        return Refuse("--draw chooses what a headless run draws; a window draws every frame");
    }
    if (!out.headless && out.clock) {
        return Refuse("--clock sets the simulated clock of a headless run; a window runs on the real clock");
    }
    if (!out.headless && out.safeArea) {
        return Refuse("--safe-area fakes a phone's insets in a headless run; add --headless");
    }
    if (out.gallery) {
        if (!out.headless) return Refuse("--gallery draws its pictures headless; add --headless");
        // The gallery plays the game itself, in fresh data folders, at shapes of its own.
        for (const char* other :
             {"--bot", "--taps", "--frames", "--seconds", "--record", "--trace", "--screenshot-dir",
              "--screenshot-every-state", "--data-dir", "--safe-area"}) {
            // Counts how often the option was given, whatever its value, so "--bot none" is
            // refused here although it equals the default.
            if (app.count(other) > 0)
                return Refuse(std::string("--gallery plays the game itself; leave out ") + other);
        }
    }
    // The default clock passes through this check too, so a run that goes on has a start that
    // parses.
    if (!engine::Clock::ParseIso8601(out.ClockStart())) {
        return Refuse("--clock: '" + out.ClockStart() +
                      "' is not an ISO 8601 moment with a zone, e.g. 2025-01-01T12:00:00Z");
    }
    return std::nullopt;
}

}  // namespace whirlwood
