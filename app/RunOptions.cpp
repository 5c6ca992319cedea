#include "app/RunOptions.h"

#include <iostream>

#include <CLI/CLI.hpp>

#include "engine/platform/Clock.h"

namespace whirlwood {

std::optional<int> RunOptions::Parse(int argc, char** argv, RunOptions& out) {
    CLI::App app{"Whirlwood: throw knives into the spinning target. Without options it opens a window.",
                 "whirlwood"};
    app.set_version_flag("--version", std::string("whirlwood ") + WHIRLWOOD_VERSION);
    app.add_flag(
        "--headless", out.headless,
        "No window and no audio device; every frame lasts exactly 1/60 s; nothing reads the wall clock");
    app.add_option("--draw", out.draw,
                   "Headless drawing: 'needed' (only frames whose pixels are read) or 'always'")
        ->check(CLI::IsMember({"needed", "always"}));
    app.add_option("--data-dir", out.dataDir, "Folder of the preference store, screenshots and cache");
    app.add_option("--content", out.contentDir,
                   "Folder of the content data (default: the installed assets/data)");
    app.add_option("--seed", out.seed, "Seed of the random generator and start of the simulated tick count");
    app.add_option("--frames", out.frames, "Stop after N frames (headless)")->check(CLI::PositiveNumber);
    app.add_option("--seconds", out.seconds, "Stop after S seconds of game time (headless; default 60)")
        ->check(CLI::PositiveNumber);
    app.add_option("--trace", out.trace,
                   "Write the event trace (JSON Lines) to FILE; '-' for standard output");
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
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << "whirlwood: " << e.what() << " (see whirlwood --help)\n";
        return 2;
    }
    if (out.taps && out.bot != "none") {
        std::cerr << "whirlwood: --taps and --bot both say who plays; give one of them\n";
        return 2;
    }
    if (!engine::Clock::ParseIso8601(out.clock)) {
        std::cerr << "whirlwood: --clock: '" << out.clock
                  << "' is not an ISO 8601 moment with a zone, e.g. 2025-01-01T12:00:00Z\n";
        return 2;
    }
    return std::nullopt;
}

}  // namespace whirlwood
