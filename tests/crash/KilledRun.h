#pragma once
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "crash/SaveWatchStream.h"

namespace crash {

// When one run of the game is killed. Aimed: at a point of its n-th save (as it begins, or after
// its first, second or third step), either right there, while the game waits for the answer to
// that message, or a given time after it, the game running on. Not aimed: a given time after
// the process started (it may be loading, playing or saving then).
struct KillPlan {
    bool aimed = true;
    int saveNumber = 1;                       // aimed: the save, counting from 1
    int point = 0;                            // aimed: 0 as it begins, else after that step
    bool atThePoint = true;                   // aimed: no time at all after the point
    std::chrono::microseconds offset{0};      // aimed, not at the point: after it
    std::chrono::microseconds afterStart{0};  // not aimed
    std::string bot = "perfect";
    int seed = 1;
};

// What was seen of one killed run.
struct KilledRunResult {
    std::string problem;             // empty when the run went as planned
    std::vector<SaveEvent> events;   // everything the game told of its saves
    bool insideSave = false;         // the kill came after a save began and before it ended
    std::vector<double> saveMicros;  // how long the saves that ended took, as seen from here
};

// Plays the game headless on `dataFolder` under the save watch, and kills it with SIGKILL as
// planned.
class KilledRun {
public:
    // `extraEnv` ("NAME=value") goes to the game's environment (the shim's mutants).
    static KilledRunResult Run(const std::filesystem::path& game, const std::filesystem::path& dataFolder,
                               const KillPlan& plan, const std::vector<std::string>& extraEnv = {});
};

}  // namespace crash
