#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/platform/BackgroundWriter.h"
#include "engine/platform/PreferenceFormat.h"
#include "engine/platform/StorageFlush.h"

namespace engine {

// The player's persistent key-value store of 32-bit integers and strings.
//
// Reads and writes work on memory: a write is seen by every later read at once and reaches
// the disk only when Save() is called. A key holds either an integer or a string; asking for
// the other type answers the default.
//
// Saving is durable and atomic, written whole by WholeFile: the new content goes to a temporary
// file in the same folder and is flushed to the device; the file it replaces, if it is still a
// good one, becomes `<file>.bak` by a hard link (no second copy is written, so a nearly full disk
// does not stop the save); then the temporary file is renamed over the real one and the folder
// is flushed, so a crash at any point leaves a good old or new copy in the file or the backup,
// never half of one.
//
// Loading tries the file, then the backup, then starts empty. A file that is damaged or cannot
// be read is never overwritten: it is renamed to `<file>.damaged-N` (the first N >= 1 that is
// free) and one line on standard error says what was wrong, where the copy is and what the
// game starts from. A missing file is a first start, not damage, and is not reported.
//
// The file format is described in PreferenceFormat.h.
class PreferenceStore {
public:
    enum class Source { File, Backup, Defaults };

    explicit PreferenceStore(std::filesystem::path file);
    // The background writer works on this very store.
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // Replaces the content in memory by what is on disk. Answers where it came from. Temporaries
    // that saves of other processes left beside the file when cut short are removed: a store is
    // its file's one writer (the game holds its folder's lock).
    Source Load();

    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    void SetInt(std::string_view key, int32_t value);
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the content to disk. False when it could not (the folder cannot be written, the
    // disk is full, a damaged file in the way cannot be moved aside, ...); the content in memory
    // is kept either way, so a later Save() can try again. A folder that has gone missing is made
    // again first. One line on standard error tells of a run of failed saves, at its first
    // failure: retrying into a folder that stays unwritable is quiet.
    //
    // A save lands when the storage keeps it (StorageFlush): at once on the desktop; in a browser
    // once the page's IndexedDB has it, after Save() returned true. The flags below and the
    // observer follow the landing, and a storage that does not keep it fails the save then.
    bool Save();

    // Standard error has already said that the folder cannot be written (the app checks it at
    // the start): the failed saves that follow belong to that run of failures and add no line of
    // their own. A save that lands ends the run, as always.
    void FailureAlreadyReported() { failureReported = true; }

    // Saves without holding up the frame: the content is taken now and written, as Save() writes
    // it, as a job of the process's job pool; a newer request replaces one that still waits.
    // Without background saving (headless runs, tests: the same bytes and events every run) it is
    // Save().
    void SaveInBackground();
    void SetBackgroundSaving(bool enabled);
    // Takes in the background saves that have finished, on the calling (main) thread: the flags
    // below follow them and the observer hears of each that reached the disk. Save() waits for
    // the background and collects too.
    void CollectBackgroundSaves();

    // Everything in memory, sorted by key: for tools that compare whole stores.
    const PreferenceFormat::Entries& AllEntries() const { return entries; }

    // True after any Set*/Delete* since the last successful Save() or Load(), and after a
    // failed Save(): what is in memory may not be on disk.
    bool HasUnsavedChanges() const { return unsavedChanges; }

    // True when the latest Save() failed; a successful Save() clears it.
    bool LastSaveFailed() const { return lastSaveFailed; }

    // Called after every save that landed (see Save()).
    void SetOnSaved(std::function<void()> observer) { onSaved = std::move(observer); }

    // How a written save is kept: StorageFlush::Request unless a test stands in for the storage.
    using Flush = std::function<void(const std::filesystem::path& folder, StorageFlush::Done done)>;
    void SetFlush(Flush flush) { flushSaved = std::move(flush); }

    // The steps of a write to the disk, in order; a crash after any of them leaves a good copy.
    // Replaced is told once the folder is flushed too.
    enum class WriteStep { TemporaryWritten = 1, BackupKept = 2, Replaced = 3 };
    // Told as every write to the disk begins, with the bytes about to be written, after each of
    // its steps that succeeded, and as it ends, with whether the bytes landed (the folder is
    // flushed then); on the thread that writes (a pool's worker for background saves), so set
    // it before background saving starts. For tools that watch the saves from outside the
    // process; the game itself never listens.
    struct WriteWatch {
        std::function<void(std::string_view bytes)> begins;
        std::function<void(WriteStep step)> stepDone;
        std::function<void(bool written)> ends;
    };
    void SetWriteWatch(WriteWatch watch) { writeWatch = std::move(watch); }

    const std::filesystem::path& File() const { return file; }
    std::filesystem::path BackupFile() const;

private:
    enum class Attempt { Loaded, Missing, Damaged };

    static Attempt TryLoad(const std::filesystem::path& path, PreferenceFormat::Entries& out,
                           std::string& reason);
    bool KeepBackup(std::string& reason) const;
    // The steps of a save on disk; touches nothing in memory, so a pool's worker can run it.
    bool WriteToDisk(const std::string& bytes, std::string& reason) const;
    bool WriteSteps(const std::string& bytes, std::string& reason) const;
    void StepDone(WriteStep step) const;
    void FinishSave(bool written, const std::string& reason, uint64_t version);
    // A written snapshot is finished once the storage has kept it; one not written at once.
    void Land(bool written, const std::string& reason, uint64_t version);
    void Changed();
    bool LinkAsBackup(std::string& reason) const;

    std::filesystem::path file;
    PreferenceFormat::Entries entries;
    std::function<void()> onSaved;
    WriteWatch writeWatch;
    bool unsavedChanges = false;
    bool lastSaveFailed = false;
    bool failureReported = false;  // the current run of failed saves has had its line
    uint64_t changeVersion = 0;    // counts the changes; a snapshot saves the count it was taken at
    uint64_t finishedSaves = 0;    // landed or failed
    Flush flushSaved = StorageFlush::Request;
    // A flush may end after the store is gone (a page's run has ended): it finds this expired.
    std::shared_ptr<PreferenceStore*> self = std::make_shared<PreferenceStore*>(this);
    std::unique_ptr<BackgroundWriter> writer;
};

}  // namespace engine
