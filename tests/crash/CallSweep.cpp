/*
 * Sweeps a kill over the system calls the game makes on its store. One run without a kill, under
 * the preloaded shim, writes a log, from which the number of calls and the order of saves are
 * read. Kill numbers K are then chosen and handed to parallel lanes; each lane seeds its store
 * anew, runs the game until the shim kills it at call K, and has the folder judged against the
 * saves of the first run. This works only while every run starts from the same entries with the
 * same arguments, since K is a position in the first run's log.
 */
#include "crash/CallSweep.h"

#include <signal.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <fstream>
#include <mutex>
#include <optional>
#include <random>
#include <sstream>
#include <thread>

#include "engine/platform/PreferenceStore.h"

#include "crash/GameLaunch.h"
#include "crash/StoreVerdict.h"

namespace crash {

namespace fs = std::filesystem;
using Entries = engine::PreferenceFormat::Entries;

namespace {

// Accepts the text only when the number fills it to the last byte: "12x" stops early and is
// refused, and so is an empty text. The caller must look at the result first, as out may already
// hold 12 by then.
bool ReadNumber(std::string_view text, long& out) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

// Binary mode keeps the bytes as they are, which the counted lengths in the log depend on. A file
// that cannot be opened gives an empty string; Parse takes that as a log without calls, and Run
// then stops at its check for zero calls.
std::string ReadWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The one bot run every kill repeats up to its K-th call: headless runs are exact, so the calls
// and the stores they write are the same in every run.
std::vector<std::string> GameArgs(const fs::path& folder) {
    return {"--headless", "--bot", "perfect",    "--seed",       "3",
            "--seconds",  "60",    "--data-dir", folder.string()};
}

// A killAt of 0 goes with the run that must reach its end; kill runs pass K from 1 up. Without a
// log path the log variable is left out, so the kill runs ask for no log.
std::vector<std::string> ShimEnv(const SweepOptions& options, const fs::path& folder, long killAt,
                                 const fs::path& log) {
    std::vector<std::string> env{"LD_PRELOAD=" + options.shim.string(),
                                 "WHIRLWOOD_CRASH_STORE=" + (folder / StoreVerdict::kFileName).string(),
                                 "WHIRLWOOD_CRASH_KILL_AT=" + std::to_string(killAt),
                                 "WHIRLWOOD_CRASH_MUTANT=" + options.mutant,
                                 // A sanitized game finds the shim ahead of its runtime.
                                 "ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0"};
    if (!log.empty()) env.push_back("WHIRLWOOD_CRASH_LOG=" + log.string());
    return env;
}

bool SeedStore(const fs::path& folder, const Entries& entries) {
    std::error_code ignored;
    // The whole folder goes, not just the store, so that no backup or temporary file of the run
    // before can help or spoil the next load.
    fs::remove_all(folder, ignored);
    fs::create_directories(folder, ignored);
    engine::PreferenceStore store(folder / StoreVerdict::kFileName);
    for (const auto& [key, value] : entries) {
        if (const auto* number = std::get_if<int32_t>(&value))
            store.SetInt(key, *number);
        else
            store.SetString(key, std::get<std::string>(value));
    }
    return store.Save();
}

}  // namespace

// Walks the log by byte offset, because stored bytes may hold newlines of their own. A call is "C
// number name path"; a state is "S number length", a newline, that many bytes and one more
// newline. With "S 7 3", then "abc", the byte at offset 3 after the header must be a newline, and
// at moves on by 4. On failure, out keeps what was read so far.
bool CallLog::Parse(const std::string& text, CallLog& out, std::string& problem) {
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = text.find('\n', at);
        if (end == std::string::npos) {
            problem = "a line cut short at byte " + std::to_string(at);
            return false;
        }
        const std::string_view line(text.data() + at, end - at);
        at = end + 1;
        const size_t first = line.find(' ');
        const size_t second = first == std::string_view::npos ? first : line.find(' ', first + 1);
        long number = 0;
        if (second == std::string_view::npos ||
            !ReadNumber(line.substr(first + 1, second - first - 1), number)) {
            problem = "no such line: " + std::string(line.substr(0, 80));
            return false;
        }
        const std::string_view rest = line.substr(second + 1);
        if (line.substr(0, first) == "C") {
            // Only the first space parts the name from the path, so a path with spaces stays
            // whole.
            const size_t space = rest.find(' ');
            if (space == std::string_view::npos) {
                problem = "a call without its path: " + std::string(line.substr(0, 80));
                return false;
            }
            out.calls.push_back(
                {number, std::string(rest.substr(0, space)), std::string(rest.substr(space + 1))});
        } else if (line.substr(0, first) == "S") {
            long length = 0;
            // A length of -1 stands for no file and is followed by the closing newline alone,
            // hence the max with 0. The size is compared before the byte is read, so a log cut
            // inside a state is refused and not read past its end.
            if (!ReadNumber(rest, length) || length < -1 || at + std::max(length, 0L) + 1 > text.size() ||
                text[at + static_cast<size_t>(std::max(length, 0L))] != '\n') {
                problem = "a state of a wrong length after call " + std::to_string(number);
                return false;
            }
            // Present tells an empty file (length 0) from no file (length -1); the bytes are empty
            // in both.
            State state{number, length >= 0, text.substr(at, static_cast<size_t>(std::max(length, 0L)))};
            at += static_cast<size_t>(std::max(length, 0L)) + 1;
            out.states.push_back(std::move(state));
        } else {
            problem = "no such line: " + std::string(line.substr(0, 80));
            return false;
        }
    }
    return true;
}

std::vector<std::pair<long, Entries>> CallLog::Saves() const {
    std::vector<std::pair<long, Entries>> saves;
    for (const State& state : states) {
        std::string why;
        if (!state.present) continue;
        auto entries = engine::PreferenceFormat::Decode(state.bytes, why);
        // Skips states that do not decode, such as a half-written file, and repeats of the last
        // kept content. Contents A, torn, A give one save, while A, B, A give three, as only the
        // last one is compared.
        if (!entries || (!saves.empty() && saves.back().second == *entries)) continue;
        saves.emplace_back(state.after, std::move(*entries));
    }
    return saves;
}

SweepResult CallSweep::Run(const SweepOptions& options) {
    SweepResult result;
    std::error_code failure;
    // The path is made absolute because it reaches the game through its arguments and environment,
    // where a relative one would hang on the working directory.
    const fs::path work = fs::absolute(options.work, failure) / "sweep";
    fs::create_directories(work, failure);
    // What a player could have; every run starts from it.
    const Entries start{{"VARNEL_COINS", 250},           {"RED FANG", 1},       {"JESTER", 1},
                        {"VARNEL_CURRENT_CHARACTER", 2}, {"MutePreference", 1}, {"MusicPreference", 0}};

    // The run without a kill: its calls, and the stores it wrote.
    const fs::path referenceFolder = work / "reference" / "data";
    const fs::path log = work / "reference.log";
    // A log left by an earlier sweep would otherwise be read as this run's if the shim wrote none.
    fs::remove(log, failure);
    if (!SeedStore(referenceFolder, start)) {
        result.problem = "cannot make a store in " + referenceFolder.string();
        return result;
    }
    std::string err;
    const int code = GameLaunch::RunToEnd(options.game, GameArgs(referenceFolder), work / "reference.err",
                                          err, ShimEnv(options, referenceFolder, 0, log));
    if (code != 0) {
        result.problem = "the run without a kill ended with " + std::to_string(code) + ": " + err;
        return result;
    }
    CallLog reference;
    std::string problem;
    if (!CallLog::Parse(ReadWhole(log), reference, problem)) {
        result.problem = "the shim's log " + log.string() + ": " + problem;
        return result;
    }
    // The seeded store stands first, at call 0, so that a kill before the first save has content
    // to be judged against. The loop drops a save equal to the one before it, which also removes
    // the seeded store when the log shows it again.
    std::vector<std::pair<long, Entries>> saves{{0, start}};
    for (auto& save : reference.Saves())
        if (save.second != saves.back().second) saves.push_back(std::move(save));
    result.callsInRun = static_cast<long>(reference.calls.size());
    result.savesInRun = static_cast<int>(saves.size()) - 1;
    // With no calls or no saves there would be nothing to kill at, and the sweep would pass
    // without having tested anything.
    if (result.callsInRun == 0 || result.savesInRun == 0) {
        result.problem = "the shim saw " + std::to_string(result.callsInRun) + " calls and " +
                         std::to_string(result.savesInRun) + " saves of the store in the run without a kill";
        return result;
    }

    std::vector<long> kills;
    // With everyCallUpTo 40 and 120 calls, K runs from 1 to 40 and the rest are drawn from 41 to
    // 120, where a number may come twice. With 30 calls it takes 1 to 30 and draws none, as the
    // range for drawing would be empty.
    for (long k = 1; k <= std::min<long>(options.everyCallUpTo, result.callsInRun); ++k) kills.push_back(k);
    std::mt19937 random(static_cast<uint32_t>(options.seed));
    if (result.callsInRun > options.everyCallUpTo) {
        std::uniform_int_distribution<long> draw(options.everyCallUpTo + 1, result.callsInRun);
        for (int i = 0; i < options.randomKills; ++i) kills.push_back(draw(random));
    }

    // The mutex guards failed and result.kills, and next hands each index to one lane. The kills,
    // the saves and the reference log are only read while lanes run, so they need no lock.
    std::mutex mutex;
    std::vector<std::pair<long, std::string>> failed;
    std::atomic<size_t> next{0};
    auto lane = [&](int number) {
        const fs::path folder = work / ("lane-" + std::to_string(number)) / "data";
        for (size_t i = next++; i < kills.size(); i = next++) {
            const long k = kills[i];
            // Calls count from 1 and the vector from 0; the lookup goes by position, so it relies
            // on the log listing the calls in order without gaps.
            const CallLog::Call& call = reference.calls[static_cast<size_t>(k - 1)];
            // A call on a descriptor is named after the last open before it, nearly always its own.
            std::string target = call.path;
            for (long j = k - 1; target == "-" && j >= 1; --j)
                if (reference.calls[static_cast<size_t>(j - 1)].name == "open")
                    target = reference.calls[static_cast<size_t>(j - 1)].path;
            std::string verdict;
            if (!SeedStore(folder, start)) verdict = "cannot make a store in " + folder.string();
            std::string said;
            const int ended = verdict.empty() ? GameLaunch::RunToEnd(options.game, GameArgs(folder),
                                                                     folder.parent_path() / "game.err", said,
                                                                     ShimEnv(options, folder, k, {}))
                                              : 0;
            // A game that ended in another way was not stopped at call K, so its store would say
            // nothing about that call.
            if (verdict.empty() && ended != -SIGKILL)
                verdict = "the game ended with " + std::to_string(ended) + " instead of being killed";
            // The kill comes before call K runs, so a save that appears with call K has not landed
            // yet. With saves at calls 0, 9 and 21, K = 15 expects the save of 9 or the one of 21,
            // K = 21 expects the same, and K = 22 only the last. The search cannot come up empty,
            // since the first entry is at 0 and K is at least 1.
            if (verdict.empty()) {
                // The last save the file showed before the kill, and the one after it.
                auto landed =
                    std::find_if(saves.rbegin(), saves.rend(), [k](const auto& s) { return s.first < k; });
                Expected expected{landed->second, std::nullopt};
                // The iterators run backwards, so the previous one is the later save; after the
                // last save there is none in flight.
                if (landed != saves.rbegin()) expected.inFlight = std::prev(landed)->second;
                verdict = StoreVerdict::Judge(folder, expected);
            }
            // Starting the game comes after the judging, so that Judge sees the folder just as the
            // kill left it.
            if (verdict.empty()) verdict = StoreVerdict::StartGameOn(options.game, folder);
            std::lock_guard lock(mutex);
            ++result.kills;
            if (!verdict.empty()) {
                failed.emplace_back(k, "killed before call " + std::to_string(k) + " (" + call.name + " " +
                                           fs::path(target).filename().string() + "): " + verdict);
            }
        }
    };
    std::vector<std::thread> lanes;
    for (int i = 0; i < std::max(1, options.jobs); ++i) lanes.emplace_back(lane, i);
    for (auto& l : lanes) l.join();
    // Lanes finish in any order; sorting by K gives the report a steady one. The joins above make
    // it right to read failed without the lock.
    std::sort(failed.begin(), failed.end());
    for (auto& [k, text] : failed) result.failures.push_back(std::move(text));
    // Only a finished sweep clears its folder, failures or not; the early returns above leave the
    // log and the error output in place.
    fs::remove_all(work, failure);
    return result;
}

}  // namespace crash
