/*
 * Decides whether the store in a data folder matches what the watched saves should have left
 * there. Expected::After replays the save events into the one or two contents that are acceptable,
 * and Judge loads a copy of the folder through Load and compares the result with them. StartGameOn
 * is a separate check that runs the game itself on the folder. The checks return an empty string
 * for success and otherwise a text that says what went wrong.
 */
#include "crash/StoreVerdict.h"

#include <set>

#include "engine/platform/PreferenceStore.h"

#include "crash/GameLaunch.h"

namespace crash {

namespace fs = std::filesystem;
using Entries = engine::PreferenceFormat::Entries;

namespace {

// Strings get quotes, so the text "5" and the number 5 look different, and a stored string
// "absent" is not mistaken for a missing key.
std::string Describe(const engine::PreferenceFormat::Value& value) {
    if (const auto* number = std::get_if<int32_t>(&value)) return std::to_string(*number);
    return "\"" + std::get<std::string>(value) + "\"";
}

// The keys whose values differ, with both values, for a failure worth reading.
std::string Difference(const Entries& found, const Entries& wanted) {
    // The union of both key sets, so a key that only one side has is reported too. With 3 found
    // and 5 wanted for volume, the text is " volume=3 (saved: 5)".
    std::set<std::string> keys;
    for (const auto& [key, value] : found) keys.insert(key);
    for (const auto& [key, value] : wanted) keys.insert(key);
    std::string text;
    for (const auto& key : keys) {
        const auto f = found.find(key);
        const auto w = wanted.find(key);
        const std::string has = f == found.end() ? "absent" : Describe(f->second);
        const std::string should = w == wanted.end() ? "absent" : Describe(w->second);
        if (has != should) text += " " + key + "=" + has + " (saved: " + should + ")";
    }
    return text;
}

}  // namespace

// Starting from A, a save of B that lands and a save of C that never ends give durable B and
// inFlight C. Step events change nothing here.
std::optional<Expected> Expected::After(const Entries& start, const std::vector<SaveEvent>& events,
                                        std::string& problem) {
    Expected expected{start, std::nullopt};
    for (const SaveEvent& e : events) {
        if (e.kind == SaveEvent::Kind::Begins) {
            std::string why;
            auto decoded = engine::PreferenceFormat::Decode(e.bytes, why);
            if (!decoded) {
                problem = "a save wrote bytes that are no store (" + why + ")";
                return std::nullopt;
            }
            expected.inFlight = std::move(*decoded);
        } else if (e.kind == SaveEvent::Kind::Ends) {
            // A failed save may have done some of its steps: it changed nothing that counts.
            if (e.written && expected.inFlight) expected.durable = std::move(*expected.inFlight);
            expected.inFlight.reset();
        }
    }
    return expected;
}

std::optional<Entries> StoreVerdict::Load(const fs::path& dataFolder, std::string& problem) {
    const fs::path file = dataFolder / kFileName;
    std::error_code ignored;
    // Asked before the load, because loading may move the file away. symlink_status does not
    // follow links, so a dangling link counts as a file that is there.
    const bool fileThere = fs::exists(fs::symlink_status(file, ignored));
    engine::PreferenceStore store(file);
    const auto source = store.Load();
    // Every report of damage sets the damaged file aside under a new name, or says that it
    // could not; either way the store did not come from its file.
    for (const auto& entry : fs::directory_iterator(dataFolder, ignored)) {
        const std::string name = entry.path().filename().string();
        if (name.find(".damaged-") != std::string::npos) {
            problem = "the reader found a damaged store and set it aside as " + name;
            return std::nullopt;
        }
    }
    // Without a file at the start, another source is no failure, and the entries the store then
    // holds are returned.
    if (fileThere && source != engine::PreferenceStore::Source::File) {
        problem = "the reader could not use " + file.string();
        return std::nullopt;
    }
    return store.AllEntries();
}

std::string StoreVerdict::Judge(const fs::path& dataFolder, const Expected& expected) {
    const fs::path copy = dataFolder.parent_path() / (dataFolder.filename().string() + ".check");
    std::error_code failure;
    // Clears what an earlier check may have left, since an old set-aside file in the copy would
    // count as damage in Load.
    fs::remove_all(copy, failure);
    fs::create_directories(copy, failure);
    for (const auto& entry : fs::directory_iterator(dataFolder, failure)) {
        if (entry.is_regular_file()) fs::copy_file(entry.path(), copy / entry.path().filename(), failure);
        if (failure) return "cannot copy " + entry.path().string() + ": " + failure.message();
    }
    if (failure) return "cannot read the folder " + dataFolder.string() + ": " + failure.message();
    std::string problem;
    const auto found = Load(copy, problem);
    fs::remove_all(copy, failure);
    if (!found) return problem;
    // Whole contents are compared, so a mix of old and new keys fails even if each value is right
    // for one of the two.
    if (*found == expected.durable) return "";
    // The kill may come after the new file is in place but before the save reports its end, so the
    // content in flight is accepted as well.
    if (expected.inFlight && *found == *expected.inFlight) return "";
    std::string text = "the store holds neither the last saved content";
    if (expected.inFlight) text += " nor the one being saved";
    text += ':';
    text += Difference(*found, expected.durable);
    if (expected.inFlight) {
        text += "; against the one being saved:";
        text += Difference(*found, *expected.inFlight);
    }
    return text;
}

// The game runs on the folder itself and not on a copy, so whatever it changes there stays.
std::string StoreVerdict::StartGameOn(const fs::path& game, const fs::path& dataFolder) {
    std::string err;
    const int code =
        GameLaunch::RunToEnd(game, {"--headless", "--frames", "1", "--data-dir", dataFolder.string()},
                             dataFolder.parent_path() / (dataFolder.filename().string() + ".start.err"), err);
    // Tested before the newlines are trimmed, so even a lone line break on standard error is a
    // failure.
    if (code == 0 && err.empty()) return "";
    while (!err.empty() && err.back() == '\n') err.pop_back();
    return "the game started on the folder with exit " + std::to_string(code) + " and said: " + err;
}

}  // namespace crash
