#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/PreferenceFormat.h"

#include "crash/SaveWatchStream.h"

namespace crash {

// What a killed run may have left on disk: the content of the last save that landed, and, when
// the kill came inside a save, the content that save was writing.
struct Expected {
    engine::PreferenceFormat::Entries durable;
    std::optional<engine::PreferenceFormat::Entries> inFlight;

    // Follows the saves a run told of, from what was durable at its start. Empty, with the
    // reason, when a save wrote bytes that are no store.
    static std::optional<Expected> After(const engine::PreferenceFormat::Entries& start,
                                         const std::vector<SaveEvent>& events, std::string& problem);
};

// Judges the data folder a killed run left behind, by the game's own reader: it must load
// without any report of damage and hold either the old or the new value of every key.
class StoreVerdict {
public:
    // Reads a copy of the folder (the real one stays as the kill left it); "" when all is well,
    // else what is wrong.
    static std::string Judge(const std::filesystem::path& dataFolder, const Expected& expected);

    // What the store in the folder holds, as the game loads it; nothing when loading reported
    // damage (the reader then sets files aside: call it on a copy).
    static std::optional<engine::PreferenceFormat::Entries> Load(const std::filesystem::path& dataFolder,
                                                                 std::string& problem);

    // Starts the game headless on the folder for a frame: it must start and end without a word
    // on standard error (no report of a damaged store) and with exit code 0.
    static std::string StartGameOn(const std::filesystem::path& game,
                                   const std::filesystem::path& dataFolder);

    static constexpr const char* kFileName = "preferences.txt";
};

}  // namespace crash
