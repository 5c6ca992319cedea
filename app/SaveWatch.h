#pragma once
#include "engine/platform/PreferenceStore.h"

namespace whirlwood {

// Lets a tool outside the process watch the preference store's saves, step by step. When the
// environment variable WHIRLWOOD_SAVE_WATCH_FD names an open socket, every write to the disk is
// told on it: as it begins ("B", the byte count in 8 hex digits, then the bytes to be written),
// after each step ("S1" the temporary file is on the disk, "S2" the backup is kept, "S3" the
// file is replaced) and as it ends ("E1" landed, "E0" failed). After each message the writer
// waits for one byte of answer, so the tool can stop it exactly between two steps. The crash
// test (scripts/crash-test.sh) uses it to aim its kills into saves and to know the old and the
// new content. Without the variable nothing is watched and the game runs exactly as it would.
class SaveWatch {
public:
    static constexpr const char* kVariable = "WHIRLWOOD_SAVE_WATCH_FD";

    // Hooks the store to the socket the variable names; one line on standard error, and no
    // watching, when it names none.
    static void InstallFromEnvironment(engine::PreferenceStore& prefs);
};

}  // namespace whirlwood
