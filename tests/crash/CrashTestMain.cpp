// The crash test: plays the game headless and kills it with SIGKILL, a few hundred times, most
// kills aimed into a save (a random fraction of a millisecond after it began, as the game's save
// watch tells), the others at any moment. After each kill the data folder must load in the game's
// own reader without a report of damage, hold the old or the new value of every key, and the game
// must start on it without a word. Run by scripts/crash-test.sh (make crash-test).
#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/platform/PreferenceStore.h"

#include "crash/CallSweep.h"
#include "crash/KilledRun.h"
#include "crash/StoreVerdict.h"

namespace fs = std::filesystem;

namespace {

// The defaults hold for options that are not given; main checks the numbers' ranges as it reads
// them and the combinations afterwards.
struct Options {
    fs::path game;
    int runs = 300;
    int jobs = 4;
    int seed = 1;
    // An upper bound that is itself not reached: offsets are drawn from 0 to one less.
    int maxOffsetMicros = 1000;
    fs::path work;
    fs::path shim;       // given: the sweep of kills at the store's system calls runs too
    std::string mutant;  // the shim's store made wrong on purpose, for every run
    int sweepEvery = 40;
    int sweepRandom = 40;
};

// Both bounds are allowed values, and the whole text must be the number. On failure out keeps its
// old value, so "--jobs 9" leaves 4 there and main reports the text as bad.
bool ParseInt(std::string_view text, int low, int high, int& out) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < low ||
        value > high)
        return false;
    out = value;
    return true;
}

// Returns 2 for main to exit with, which sets a wrong command line apart from a failed test, which
// gives 1.
int Usage(const std::string& problem) {
    std::fprintf(stderr,
                 "whirlwood_crash_test: %s\n"
                 "usage: whirlwood_crash_test --game PATH --work DIR [--runs N] [--jobs N] [--seed N] "
                 "[--max-offset-us N] [--shim PATH [--sweep-every N] [--sweep-random N]] "
                 "[--mutant in-place|no-backup|in-place,no-backup]\n",
                 problem.c_str());
    return 2;
}

// Every run's plan follows from the seed and the run's number alone, whatever lane plays it.
crash::KillPlan PlanFor(int seed, int run, int maxOffsetMicros) {
    // Seed 1 and run 5 start the generator at 7919 + 5 = 7924. Neighbouring seeds therefore share
    // no start value as long as the runs stay below 7919. The arithmetic is unsigned, so a large
    // seed wraps around in a defined way.
    std::mt19937 random(static_cast<uint32_t>(seed) * 7919u + static_cast<uint32_t>(run));
    auto draw = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    crash::KillPlan plan;
    // All fields are drawn, also those this kind of plan will not use. The order of the draws is
    // part of what a seed means: a draw added or moved here changes the fields after it, and a
    // failure reported earlier can no longer be repeated from its seed and run number.
    plan.aimed = draw(0, 4) != 0;  // four in five
    plan.saveNumber = draw(1, 3);
    // Indexes both the points in Describe and Tally::atPoint, so the three must keep the same four
    // entries in the same order.
    plan.point = draw(0, 3);
    plan.atThePoint = draw(0, 1) == 0;
    // With a maximum of 1000 this gives 0 to 999. The command line accepts no maximum below 1,
    // which keeps the range from being empty.
    plan.offset = std::chrono::microseconds(draw(0, maxOffsetMicros - 1));
    plan.afterStart = std::chrono::microseconds(draw(0, 400000));
    plan.bot = draw(0, 1) == 0 ? "perfect" : "random";
    plan.seed = draw(1, 100000);
    return plan;
}

// Puts the plan into words for a failure report. An unaimed plan returns early with its time cut
// to whole milliseconds, 1999 us becoming 1 ms, since its save number, point and offset play no
// part. An aimed one reads like "killed 350 us after save 2 its backup was kept", and drops the
// time when the kill comes at the point itself.
std::string Describe(const crash::KillPlan& plan) {
    std::string text = plan.bot + " bot, seed " + std::to_string(plan.seed) + ", killed ";
    if (!plan.aimed) return text + std::to_string(plan.afterStart.count() / 1000) + " ms after the start";
    static const char* const points[] = {"it began", "its temporary file was written", "its backup was kept",
                                         "its file was replaced"};
    if (!plan.atThePoint) text += std::to_string(plan.offset.count()) + " us ";
    return text + "after save " + std::to_string(plan.saveNumber) + " " + points[plan.point];
}

// A store that a player could have: coins, two bought knives, the chosen one, the switches.
bool SeedStore(const fs::path& dataFolder) {
    std::error_code ignored;
    // A lane calls this again after a failed run, so everything that run left behind has to go,
    // including files beside the store.
    fs::remove_all(dataFolder, ignored);
    fs::create_directories(dataFolder, ignored);
    engine::PreferenceStore store(dataFolder / crash::StoreVerdict::kFileName);
    store.SetInt("VARNEL_COINS", 250);
    store.SetInt("RED FANG", 1);
    store.SetInt("JESTER", 1);
    store.SetInt("VARNEL_CURRENT_CHARACTER", 2);
    store.SetInt("MutePreference", 1);
    store.SetInt("MusicPreference", 0);
    return store.Save();
}

// The lanes share one tally and hold its mutex while they write; main reads it without the lock
// once they are joined. Each finished run adds one to runs and one to exactly one of atPoint,
// offset and unaimed, so those add up to runs.
struct Tally {
    std::mutex mutex;
    int runs = 0;
    int atPoint[4] = {};  // killed while the game waited at a point of a save, per point
    int offset = 0;       // killed some microseconds after a point
    // A part of offset, not a count beside it; unaimedInside is the same kind of part of unaimed.
    int offsetInside = 0;
    int unaimed = 0;
    int unaimedInside = 0;
    std::vector<double> saveMicros;
    std::vector<std::string> failures;
};

// Plays runs one after another on a folder of its own until the shared counter passes the number
// asked for. The store is carried over from run to run: what one run leaves is the start the next
// is judged against, and only a failure brings back the seeded store.
void Lane(const Options& options, int lane, std::atomic<int>& nextRun, Tally& tally) {
    std::error_code unused;
    const fs::path folder = fs::absolute(options.work, unused) / ("lane-" + std::to_string(lane)) / "data";
    // A mutant store is the shim's, preloaded without a kill of its own.
    std::vector<std::string> env;
    // Main lets a mutant through only together with a shim, so the path is set here. Without a
    // mutant the environment stays empty and no shim is loaded for these runs.
    if (!options.mutant.empty())
        env = {"LD_PRELOAD=" + options.shim.string(),
               "WHIRLWOOD_CRASH_STORE=" + (folder / crash::StoreVerdict::kFileName).string(),
               "WHIRLWOOD_CRASH_MUTANT=" + options.mutant,
               "ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0"};
    std::string problem;
    // The lane gives up before it takes a run number, so its share goes to the other lanes. If no
    // lane can start, runs stays below the number asked for and main returns 1.
    if (!SeedStore(folder)) {
        std::lock_guard lock(tally.mutex);
        tally.failures.push_back("lane " + std::to_string(lane) + ": cannot make its store in " +
                                 folder.string());
        return;
    }
    auto start = crash::StoreVerdict::Load(folder, problem);
    // The increment hands back the old value, so no two lanes get the same run. Each lane stops at
    // its first number that is too high.
    for (int run = nextRun++; run < options.runs; run = nextRun++) {
        const crash::KillPlan plan = PlanFor(options.seed, run, options.maxOffsetMicros);
        crash::KilledRunResult result = crash::KilledRun::Run(options.game, folder, plan, env);
        std::string failure = result.problem;
        // An empty failure means all is well so far; each step runs only then, and the first
        // reason found is the one reported. This check also guards the use of *start below, which
        // must not happen when the store could not be loaded.
        if (failure.empty() && !start) failure = "the store at the start cannot be read: " + problem;
        std::optional<crash::Expected> expected;
        if (failure.empty()) expected = crash::Expected::After(*start, result.events, failure);
        if (failure.empty()) failure = crash::StoreVerdict::Judge(folder, *expected);
        // Comes after Judge, as the game may touch the folder once it starts and the verdict is
        // about what the kill left.
        if (failure.empty()) failure = crash::StoreVerdict::StartGameOn(options.game, folder);
        if (!failure.empty()) {
            // The folder as the run left it, for a look; the lane goes on from a fresh store.
            const fs::path kept = options.work / ("failed-run-" + std::to_string(run));
            std::error_code ignored;
            // The copy has to be made before SeedStore empties the folder, or there would be
            // nothing left to look at.
            fs::copy(folder, kept, fs::copy_options::recursive, ignored);
            failure = "run " + std::to_string(run) + " (" + Describe(plan) + "; folder kept in " +
                      kept.string() + "): " + failure;
            SeedStore(folder);
        }
        // Cleared so that the reason of an older failed load is not reported with a later run. The
        // load comes after the game's start on the folder, so whatever that start changed belongs
        // to the next run's baseline.
        problem.clear();
        start = crash::StoreVerdict::Load(folder, problem);
        std::lock_guard lock(tally.mutex);
        ++tally.runs;
        if (!plan.aimed) {
            ++tally.unaimed;
            tally.unaimedInside += result.insideSave ? 1 : 0;
        } else if (plan.atThePoint) {
            // No look at insideSave is needed: the game is held between two steps of a save, so
            // such a kill counts as inside.
            ++tally.atPoint[plan.point];
        } else {
            ++tally.offset;
            tally.offsetInside += result.insideSave ? 1 : 0;
        }
        tally.saveMicros.insert(tally.saveMicros.end(), result.saveMicros.begin(), result.saveMicros.end());
        if (!failure.empty()) {
            tally.failures.push_back(failure);
            // Printed at once, so that a long test shows its failures early, and under the lock,
            // so that lanes do not mix their lines. The same text comes again in the list at the
            // end.
            std::fprintf(stderr, "FAILED %s\n", failure.c_str());
        }
    }
}

}  // namespace

// Runs the timed kills first, then the sweep over the store's calls if a shim is given. Exits with
// 0 when neither found a failure, 1 when something failed or could not run, and 2 for a wrong
// command line.
int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Options come in pairs, so a name in last place is refused before it is even looked up;
        // the increment below steps onto the value.
        if (i + 1 >= argc) return Usage("'" + std::string(arg) + "' wants a value");
        const std::string_view value = argv[++i];
        bool good = true;
        if (arg == "--game") {
            options.game = fs::path(value);
        } else if (arg == "--work") {
            options.work = fs::path(value);
        } else if (arg == "--runs") {
            good = ParseInt(value, 0, 1000000, options.runs);
        } else if (arg == "--shim") {
            options.shim = fs::path(value);
        } else if (arg == "--mutant") {
            options.mutant = std::string(value);
            good = value == "in-place" || value == "no-backup" || value == "in-place,no-backup";
        } else if (arg == "--sweep-every") {
            good = ParseInt(value, 0, 100000, options.sweepEvery);
        } else if (arg == "--sweep-random") {
            good = ParseInt(value, 0, 100000, options.sweepRandom);
        } else if (arg == "--jobs") {
            good = ParseInt(value, 1, 8, options.jobs);
        } else if (arg == "--seed") {
            good = ParseInt(value, 0, 1000000000, options.seed);
        } else if (arg == "--max-offset-us") {
            good = ParseInt(value, 1, 1000000, options.maxOffsetMicros);
        } else {
            return Usage("unknown option '" + std::string(arg) + "'");
        }
        if (!good) return Usage("bad value '" + std::string(value) + "' for " + std::string(arg));
    }
    if (options.game.empty() || options.work.empty()) return Usage("--game and --work are needed");
    if (options.runs == 0 && options.shim.empty()) return Usage("--runs 0 runs nothing without --shim");
    if (!options.mutant.empty() && options.shim.empty()) return Usage("--mutant is the shim's; give --shim");
    std::error_code failure;
    // The overload with an error code returns false for a path that cannot be examined, where the
    // other would throw and end the test without a usage message.
    if (!options.shim.empty() && !fs::is_regular_file(options.shim, failure))
        return Usage("no shim at " + options.shim.string());
    if (!fs::is_regular_file(options.game, failure)) return Usage("no game at " + options.game.string());
    fs::create_directories(options.work, failure);
    if (failure) return Usage("cannot make " + options.work.string() + ": " + failure.message());

    const auto began = std::chrono::steady_clock::now();
    Tally tally;
    std::atomic<int> nextRun{0};
    std::vector<std::thread> lanes;
    // Starts no more lanes than there are runs: 3 runs with 4 jobs make 3 lanes, and 0 runs make
    // none. A thread copies its arguments, hence the reference wrappers; the tally holds a mutex
    // and could not be copied, and the counter must be one for all.
    for (int lane = 0; lane < std::min(options.jobs, options.runs); ++lane)
        lanes.emplace_back(Lane, std::cref(options), lane, std::ref(nextRun), std::ref(tally));
    for (auto& lane : lanes) lane.join();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();

    std::sort(tally.saveMicros.begin(), tally.saveMicros.end());
    // Takes the upper of the two middle values when the count is even, index 2 of 4, and 0 when no
    // save was timed, as there is no element to read then.
    const double median = tally.saveMicros.empty() ? 0.0 : tally.saveMicros[tally.saveMicros.size() / 2];
    std::printf("crash test: %d runs in %.1f s (%d at a time, seed %d)\n", tally.runs, seconds, options.jobs,
                options.seed);
    const int atPoints = tally.atPoint[0] + tally.atPoint[1] + tally.atPoint[2] + tally.atPoint[3];
    std::printf(
        "  kills between the steps of a save: %d (as it began %d, temporary file written %d, backup kept "
        "%d, file replaced %d)\n",
        atPoints, tally.atPoint[0], tally.atPoint[1], tally.atPoint[2], tally.atPoint[3]);
    std::printf("  kills 0-%d us after one of those points: %d, inside a save: %d\n",
                options.maxOffsetMicros - 1, tally.offset, tally.offsetInside);
    std::printf("  kills at a random moment: %d, inside a save: %d\n", tally.unaimed, tally.unaimedInside);
    // Adds the kills at a point, all of them inside a save, to those of the other two kinds that
    // happened to fall inside one.
    std::printf("  kills inside a save: %d of %d; a save took %.0f us (median of %zu seen from outside)\n",
                atPoints + tally.offsetInside + tally.unaimedInside, tally.runs, median,
                tally.saveMicros.size());
    std::printf("  failures: %zu\n", tally.failures.size());
    for (const auto& f : tally.failures) std::printf("  %s\n", f.c_str());
    // Fewer runs than asked for means that lanes gave up, so the test does not go on to the sweep.
    // Failed runs do count as runs and do not stop it here.
    if (tally.runs < options.runs) return 1;
    if (options.shim.empty()) return tally.failures.empty() ? 0 : 1;

    const auto sweepBegan = std::chrono::steady_clock::now();
    crash::SweepOptions sweep;
    sweep.game = options.game;
    sweep.shim = options.shim;
    // The sweep works in a folder named sweep below this one and removes only that, so the kept
    // folders of failed runs stay.
    sweep.work = options.work;
    sweep.mutant = options.mutant;
    sweep.everyCallUpTo = options.sweepEvery;
    sweep.randomKills = options.sweepRandom;
    sweep.seed = options.seed;
    sweep.jobs = options.jobs;
    const crash::SweepResult swept = crash::CallSweep::Run(sweep);
    const double sweepSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - sweepBegan).count();
    // A sweep that could not run counts as a failed test, whatever the timed kills showed; its
    // counts mean nothing then and are not printed.
    if (!swept.problem.empty()) {
        std::printf("call sweep: cannot run: %s\n", swept.problem.c_str());
        return 1;
    }
    std::printf(
        "call sweep%s%s: %d kills at the store's system calls in %.1f s (a run makes %ld of them in %d "
        "saves; every call up to %d, %d more at random)\n",
        options.mutant.empty() ? "" : " of the mutant ", options.mutant.c_str(), swept.kills, sweepSeconds,
        swept.callsInRun, swept.savesInRun, options.sweepEvery, options.sweepRandom);
    std::printf("  failures: %zu\n", swept.failures.size());
    for (const auto& f : swept.failures) std::printf("  %s\n", f.c_str());
    // The failures of the timed kills were only printed above, so they have to be counted again
    // here next to the sweep's.
    return tally.failures.empty() && swept.failures.empty() ? 0 : 1;
}
