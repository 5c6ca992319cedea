#include "engine/platform/PreferenceStore.h"

#include <cstdio>
#include <string>
#include <utility>

#include "engine/platform/DurableFile.h"
#include "engine/platform/FileReader.h"

#include "platform/WholeFile.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view damagedSuffix = ".damaged-";

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
    fs::path result = path;
    result += std::string(suffix);
    return result;
}

fs::path FolderOf(const fs::path& file) {
    const fs::path parent = file.parent_path();
    return parent.empty() ? fs::path(".") : parent;
}

void Report(const std::string& line) { std::fprintf(stderr, "preferences: %s\n", line.c_str()); }

struct SetAsideResult {
    bool moved = false;
    std::string line;  // "<what> <path> <problem>; moved it to <aside>", or why it stays
};

SetAsideResult SetAside(const fs::path& path, std::string_view what, const std::string& problem) {
    SetAsideResult result;
    result.line = std::string(what) + " " + path.string() + " " + problem;
    std::string moveFailure;
    if (const auto aside = DurableFile::MoveAside(path, damagedSuffix, moveFailure)) {
        result.moved = true;
        result.line += "; moved it to " + aside->string();
    } else {
        result.line += "; it stays in place and will not be overwritten (" + moveFailure + ")";
    }
    return result;
}

}  // namespace

PreferenceStore::PreferenceStore(fs::path file) : file(std::move(file)) {}

fs::path PreferenceStore::BackupFile() const { return WithSuffix(file, ".bak"); }

PreferenceStore::Attempt PreferenceStore::TryLoad(const fs::path& path, PreferenceFormat::Entries& out,
                                                  std::string& reason) {
    std::string bytes;
    std::string why;
    switch (FileReader::Read(path, FileReader::kStoreBytes, bytes, why)) {
        case FileReader::Status::Missing:
            return Attempt::Missing;
        case FileReader::Status::Unreadable:
            reason = "cannot be read (" + why + ")";
            return Attempt::Damaged;
        case FileReader::Status::TooLarge:
            reason = "is far larger than any store (" + why + ")";
            return Attempt::Damaged;
        case FileReader::Status::Read:
            break;
    }
    auto decoded = PreferenceFormat::Decode(bytes, why);
    if (!decoded) {
        reason = "is damaged (" + why + ")";
        return Attempt::Damaged;
    }
    out = std::move(*decoded);
    return Attempt::Loaded;
}

PreferenceStore::Source PreferenceStore::Load() {
    // A save cut short by a crash left its temporary; the store is its file's one writer.
    WholeFile::RemoveLeftovers(file);
    entries.clear();
    unsavedChanges = false;
    std::string fileReason;
    const Attempt fromFile = TryLoad(file, entries, fileReason);
    if (fromFile == Attempt::Loaded) {
        return Source::File;
    }
    // Both set-aside lines go out only once we know what the game starts from.
    std::string fileLine;
    if (fromFile == Attempt::Damaged) {
        fileLine = SetAside(file, "the file", fileReason).line;
    }
    std::string backupReason;
    const Attempt fromBackup = TryLoad(BackupFile(), entries, backupReason);
    const Source source = fromBackup == Attempt::Loaded ? Source::Backup : Source::Defaults;
    const std::string start = source == Source::Backup ? "; starting from the backup " + BackupFile().string()
                                                       : std::string("; starting from defaults");
    if (fromFile == Attempt::Damaged) {
        Report(fileLine + start);
    }
    if (fromBackup == Attempt::Damaged) {
        Report(SetAside(BackupFile(), "the backup", backupReason).line + start);
    }
    return source;
}

int32_t PreferenceStore::GetInt(std::string_view key, int32_t defaultValue) const {
    const auto found = entries.find(key);
    if (found == entries.end()) {
        return defaultValue;
    }
    const auto* value = std::get_if<int32_t>(&found->second);
    return value != nullptr ? *value : defaultValue;
}

void PreferenceStore::Changed() {
    ++changeVersion;
    unsavedChanges = true;
}

void PreferenceStore::SetInt(std::string_view key, int32_t value) {
    entries.insert_or_assign(std::string(key), value);
    Changed();
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto found = entries.find(key);
    if (found == entries.end()) {
        return std::string(defaultValue);
    }
    const auto* value = std::get_if<std::string>(&found->second);
    return value != nullptr ? *value : std::string(defaultValue);
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    entries.insert_or_assign(std::string(key), std::string(value));
    Changed();
}

bool PreferenceStore::HasKey(std::string_view key) const { return entries.find(key) != entries.end(); }

void PreferenceStore::DeleteKey(std::string_view key) {
    if (const auto found = entries.find(key); found != entries.end()) {
        entries.erase(found);
    }
    Changed();
}

void PreferenceStore::DeleteAll() {
    entries.clear();
    Changed();
}

// The file about to be replaced becomes the backup only if it is still good; a damaged one is
// set aside instead, so that the last good backup survives and nothing is lost unseen.
bool PreferenceStore::KeepBackup(std::string& reason) const {
    std::string current;
    std::string why;
    const auto status = FileReader::Read(file, FileReader::kStoreBytes, current, why);
    if (status == FileReader::Status::Missing) {
        return true;
    }
    if (status == FileReader::Status::Read && PreferenceFormat::Decode(current, why)) {
        return LinkAsBackup(reason);
    }
    const std::string problem = status == FileReader::Status::Read ? "is damaged (" + why + ")"
                                : status == FileReader::Status::TooLarge
                                    ? "is far larger than any store (" + why + ")"
                                    : "cannot be read (" + why + ")";
    const SetAsideResult setAside = SetAside(file, "the file", problem);
    if (!setAside.moved) {
        reason = setAside.line;
        return false;
    }
    Report(setAside.line);
    return true;
}

// The good old file becomes the backup without a copy, so a nearly full disk does not cost the
// save: a second name for the same bytes, put in place by rename. At every instant the file or
// the backup holds a good copy.
bool PreferenceStore::LinkAsBackup(std::string& reason) const {
    const fs::path backupTemporary = WithSuffix(BackupFile(), ".tmp");
    std::error_code ignored;
    fs::remove(backupTemporary, ignored);  // left by a save that was cut short
    if (!DurableFile::Link(file, backupTemporary, reason)) {
        // A file system without hard links: the old file itself takes the backup's name. Until
        // the new file is renamed into place, a start finds no file and loads that backup.
        return DurableFile::Replace(file, BackupFile(), reason);
    }
    const bool replaced = DurableFile::Replace(backupTemporary, BackupFile(), reason);
    // rename(2) does nothing when both names already are the same file (a save cut short
    // after the link): the spare name goes either way.
    fs::remove(backupTemporary, ignored);
    return replaced;
}

bool PreferenceStore::WriteToDisk(const std::string& bytes, std::string& reason) const {
    if (writeWatch.begins) writeWatch.begins(bytes);
    // A store larger than a start will read would be set aside by the next start: it is not
    // written, and what is on the disk stays.
    const bool fits = bytes.size() <= FileReader::kStoreBytes;
    if (!fits) {
        reason = "the preferences take " + std::to_string(bytes.size()) + " bytes, more than the " +
                 std::to_string(FileReader::kStoreBytes) + " a store may hold";
    }
    const bool saved = fits && WriteSteps(bytes, reason);
    if (writeWatch.ends) writeWatch.ends(saved);
    return saved;
}

bool PreferenceStore::WriteSteps(const std::string& bytes, std::string& reason) const {
    // A folder removed while the game ran, or one that could not be made at the start, is made
    // now: the progress kept in memory lands as soon as the place for it can exist.
    const fs::path folder = FolderOf(file);
    std::error_code failure;
    if (!fs::is_directory(folder, failure)) {
        fs::create_directories(folder, failure);
        if (failure) {
            reason = "cannot create the folder " + folder.string() + ": " + failure.message();
            return false;
        }
    }
    // The backup is kept once the new content is safe on the disk and before it replaces the
    // old file: at every instant the file or the backup holds a good copy.
    const bool saved = WholeFile::Write(file, bytes, reason, [this](std::string& why) {
        StepDone(WriteStep::TemporaryWritten);
        if (!KeepBackup(why)) return false;
        StepDone(WriteStep::BackupKept);
        return true;
    });
    if (saved) StepDone(WriteStep::Replaced);
    return saved;
}

void PreferenceStore::StepDone(WriteStep step) const {
    if (writeWatch.stepDone) writeWatch.stepDone(step);
}

void PreferenceStore::FinishSave(bool written, const std::string& reason, uint64_t version) {
    ++finishedSaves;
    if (!written) {
        // A folder that cannot be written is retried often; one line says so, not every retry.
        if (!failureReported) {
            Report("cannot save " + file.string() + ": " + reason +
                   "; the changes stay in memory for the next save");
        }
        failureReported = true;
        lastSaveFailed = true;
        unsavedChanges = true;
        return;
    }
    lastSaveFailed = false;
    failureReported = false;
    // Changes made after the snapshot was taken are still only in memory.
    unsavedChanges = version != changeVersion;
    if (onSaved) {
        onSaved();
    }
}

void PreferenceStore::Land(bool written, const std::string& reason, uint64_t version) {
    if (!written) {
        FinishSave(false, reason, version);
        return;
    }
    flushSaved(FolderOf(file),
               [weak = std::weak_ptr<PreferenceStore*>(self), version](bool kept, const std::string& why) {
                   const std::shared_ptr<PreferenceStore*> store = weak.lock();
                   if (!store) return;
                   (*store)->FinishSave(
                       kept, kept ? std::string() : "the storage did not keep it (" + why + ")", version);
               });
}

bool PreferenceStore::Save() {
    // Never two writers on the same temporary file; what the background did counts first.
    if (writer) {
        writer->WaitIdle();
        CollectBackgroundSaves();
    }
    std::string reason;
    const bool saved = WriteToDisk(PreferenceFormat::Encode(entries), reason);
    const uint64_t finishedBefore = finishedSaves;
    Land(saved, reason, changeVersion);
    // Landed (or refused) already, as on the desktop; or written, with the landing to come.
    return finishedSaves != finishedBefore ? !lastSaveFailed : saved;
}

void PreferenceStore::SaveInBackground() {
    if (!writer) {
        Save();
        return;
    }
    writer->Submit(PreferenceFormat::Encode(entries), changeVersion);
}

void PreferenceStore::SetBackgroundSaving(bool enabled) {
    if (enabled && !writer) {
        writer = std::make_unique<BackgroundWriter>(
            [this](const std::string& bytes, std::string& reason) { return WriteToDisk(bytes, reason); });
    } else if (!enabled && writer) {
        writer->WaitIdle();
        CollectBackgroundSaves();
        writer.reset();
    }
}

void PreferenceStore::CollectBackgroundSaves() {
    if (!writer) return;
    for (const BackgroundWriter::Result& r : writer->TakeResults()) Land(r.written, r.reason, r.version);
}

}  // namespace engine
