#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/PreferenceFormat.h"

namespace crash {

// What a run of the game under the store-call shim (tests/crash/shim) did to its store: every
// counted call, and the store's content each time it changed.
struct CallLog {
    struct Call {
        long number = 0;
        std::string name;  // open, write, fsync, rename, link, unlink, ...
        std::string path;  // "-" for calls on a descriptor
    };
    struct State {
        long after = 0;  // the call after which the store held this; 0: before the first
        bool present = false;
        std::string bytes;
    };
    std::vector<Call> calls;
    std::vector<State> states;

    // Reads the shim's log; false, with the reason, when it is no such log.
    static bool Parse(const std::string& text, CallLog& out, std::string& problem);
    // The complete stores the file showed, in order, with the call after which each appeared:
    // the saves as a reader of the file met them.
    std::vector<std::pair<long, engine::PreferenceFormat::Entries>> Saves() const;
};

struct SweepOptions {
    std::filesystem::path game;
    std::filesystem::path shim;
    std::filesystem::path work;
    std::string mutant;      // "" for the store as built, else the shim's WHIRLWOOD_CRASH_MUTANT
    int everyCallUpTo = 40;  // every K from 1 to this
    int randomKills = 40;    // and this many K drawn over all the calls of the run
    int seed = 1;
    int jobs = 4;
};

struct SweepResult {
    int kills = 0;
    long callsInRun = 0;
    int savesInRun = 0;
    std::vector<std::string> failures;
    std::string problem;  // the sweep could not run
};

// Kills the game with SIGKILL at the K-th system call of its store (the shim raises it), for
// every K of the first saves of a headless bot run and for random K over all of them, and judges
// after each kill that the store loads whole, without a report of damage, holding the content
// of the last save the file showed before the kill or of the one after it; the game must then
// start on the folder without a word.
class CallSweep {
public:
    static SweepResult Run(const SweepOptions& options);
};

}  // namespace crash
