// The crash test's own parts: the reading of the save watch, what a killed run may leave, the
// verdict on a folder, and a short crash test of the real game end to end.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/PreferenceFormat.h"
#include "engine/platform/PreferenceStore.h"

#include "crash/CallSweep.h"
#include "crash/SaveWatchStream.h"
#include "crash/StoreVerdict.h"
#include "support/GameProcess.h"
#include "support/TempFolderTest.h"

namespace fs = std::filesystem;
using crash::Expected;
using crash::SaveEvent;
using crash::StoreVerdict;
using Entries = engine::PreferenceFormat::Entries;
using Kind = SaveEvent::Kind;

namespace {

// Builds the event of a save that starts, carrying the full encoded store it is about to write.
// The other two helpers leave the bytes empty, as only this kind carries content.
SaveEvent Begins(const Entries& entries) {
    return {Kind::Begins, engine::PreferenceFormat::Encode(entries), 0, false};
}
SaveEvent Step(int step) { return {Kind::Step, {}, step, false}; }
SaveEvent Ends(bool written) { return {Kind::Ends, {}, 0, written}; }

// Writes the entries through the real store, so the tests judge a file made just as the game makes
// it. The ASSERT at the end leaves only this helper: a caller runs on after a failed save, with
// the test already marked as failed.
void SaveStore(const fs::path& folder, const Entries& entries) {
    engine::PreferenceStore store(folder / StoreVerdict::kFileName);
    for (const auto& [key, value] : entries) {
        // An entry holds a number or a string. std::get throws on any other type, so a new one
        // needs its own branch here.
        if (const auto* number = std::get_if<int32_t>(&value))
            store.SetInt(key, *number);
        else
            store.SetString(key, std::get<std::string>(value));
    }
    ASSERT_TRUE(store.Save());
}

// The two contents differ in one changed value and one added key, so a verdict has to report both
// a wrong number and a missing entry.
const Entries kOld{{"VARNEL_COINS", 10}, {"RED FANG", 1}};
const Entries kNew{{"VARNEL_COINS", 11}, {"RED FANG", 1}, {"JESTER", 1}};

}  // namespace

TEST(CrashCheck, TheSaveWatchStreamIsReadTheSameInPiecesOfAnySize) {
    const std::string bytes = engine::PreferenceFormat::Encode(kNew);
    char header[16];
    // A save's start is a B, the length as eight hex digits, then that many bytes: 40 bytes give
    // B00000028.
    std::snprintf(header, sizeof header, "B%08zx", bytes.size());
    // Seven events: a start with content, three steps, an end that wrote, then a start with no
    // bytes and an end that failed.
    const std::string stream = std::string(header) + bytes + "S1S2S3E1B00000000E0";
    crash::SaveWatchStream whole;
    const auto all = whole.Feed(stream);
    crash::SaveWatchStream bytewise;
    std::vector<SaveEvent> pieces;
    // Fed one byte at a time, the reader has to carry a half-read header, length or content over
    // from one call to the next.
    for (char c : stream)
        for (auto& e : bytewise.Feed(std::string_view(&c, 1))) pieces.push_back(std::move(e));
    ASSERT_EQ(all.size(), 7u);
    ASSERT_EQ(pieces.size(), all.size());
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(pieces[i].kind, all[i].kind) << i;
        EXPECT_EQ(pieces[i].bytes, all[i].bytes) << i;
        EXPECT_EQ(pieces[i].step, all[i].step) << i;
        EXPECT_EQ(pieces[i].written, all[i].written) << i;
    }
    EXPECT_EQ(all[0].bytes, bytes);
    EXPECT_EQ(all[3].step, 3);
    EXPECT_TRUE(all[4].written);
    EXPECT_FALSE(all[6].written);
    // Every byte belonged to a whole event, so nothing waits for more input.
    EXPECT_EQ(whole.Unfinished(), 0u);

    // An unknown letter, a step of 9, an end flag that is neither 0 nor 1, and a length that is
    // not hex. Each must set a problem and give no event.
    for (const std::string bad : {"X", "S9", "E2", "Bzzzzzzzz"}) {
        crash::SaveWatchStream stream;
        EXPECT_TRUE(stream.Feed(bad).empty()) << bad;
        EXPECT_TRUE(stream.Problem().has_value()) << bad;
    }
}

// What may be on disk after the kill: the last save that landed, and the one under way if any.
TEST(CrashCheck, TheExpectedContentFollowsTheSavesThatLanded) {
    struct Case {
        const char* name;
        std::vector<SaveEvent> events;
        Entries durable;
        std::optional<Entries> inFlight;
    };
    // Each case starts from kOld on disk. Only an end that wrote makes the new content durable; a
    // start without an end leaves both contents possible, however many steps were seen; a failed
    // end drops the new one.
    const std::vector<Case> cases{
        {"no save", {}, kOld, std::nullopt},
        {"killed as a save began", {Begins(kNew)}, kOld, kNew},
        {"killed between steps", {Begins(kNew), Step(1), Step(2)}, kOld, kNew},
        {"a save landed", {Begins(kNew), Step(1), Step(2), Step(3), Ends(true)}, kNew, std::nullopt},
        {"a save failed", {Begins(kNew), Ends(false)}, kOld, std::nullopt},
        {"a second save under way", {Begins(kNew), Ends(true), Begins(kOld), Step(1)}, kNew, kOld},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string problem;
        const auto expected = Expected::After(kOld, c.events, problem);
        ASSERT_TRUE(expected) << problem;
        EXPECT_EQ(expected->durable, c.durable);
        EXPECT_EQ(expected->inFlight, c.inFlight);
    }
    std::string problem;
    // A save whose bytes don't decode can't be compared with anything later, so it is refused with
    // a reason and not skipped.
    EXPECT_FALSE(Expected::After(kOld, {{Kind::Begins, "not a store", 0, false}}, problem));
    EXPECT_NE(problem.find("no store"), std::string::npos) << problem;
}

class CrashVerdict : public TempFolderTest {};

TEST_F(CrashVerdict, AStoreWithTheOldOrTheNewContentPassesAndAnyOtherFails) {
    SaveStore(folder, kOld);
    EXPECT_EQ(StoreVerdict::Judge(folder, {kOld, std::nullopt}), "");
    // The disk holds kOld, which is here the save under way and not the durable one: either
    // content passes.
    EXPECT_EQ(StoreVerdict::Judge(folder, {kNew, kOld}), "");
    // With no save under way only kNew would do, and the verdict has to name each key that
    // differs, with the value found and the value saved.
    const std::string verdict = StoreVerdict::Judge(folder, {kNew, std::nullopt});
    EXPECT_NE(verdict.find("VARNEL_COINS=10 (saved: 11)"), std::string::npos) << verdict;
    EXPECT_NE(verdict.find("JESTER=absent (saved: 1)"), std::string::npos) << verdict;
    // The verdict reads a copy: the folder stays as the kill left it.
    EXPECT_FALSE(fs::exists(folder.parent_path() / (folder.filename().string() + ".check")));
}

TEST_F(CrashVerdict, ADamagedStoreFailsEvenWhenTheBackupHoldsTheContent) {
    SaveStore(folder, kOld);
    SaveStore(folder, kNew);  // the backup now holds kOld
    // Replaces only the main file, so the intact backup stays beside it.
    WriteFile(StoreVerdict::kFileName, "whirlwood-preferences 1\ni VARNEL_COINS=1");
    // The expected content is just what the backup holds. A verdict that quietly fell back to the
    // backup would pass here and hide the damage.
    const std::string verdict = StoreVerdict::Judge(folder, {kOld, std::nullopt});
    EXPECT_NE(verdict.find("damaged"), std::string::npos) << verdict;
    EXPECT_TRUE(fs::exists(folder / StoreVerdict::kFileName)) << "the verdict changed the folder it judged";
}

TEST_F(CrashVerdict, AGameThatSaysAnythingAtItsStartFails) {
    SaveStore(folder, kOld);
    // An empty verdict means that the game started on a good store without a complaint. It is the
    // control for the damaged store below.
    EXPECT_EQ(StoreVerdict::StartGameOn(WHIRLWOOD_BINARY, folder), "");
    WriteFile(StoreVerdict::kFileName, "garbage");
    const std::string verdict = StoreVerdict::StartGameOn(WHIRLWOOD_BINARY, folder);
    EXPECT_NE(verdict.find("preferences:"), std::string::npos) << verdict;
}

// A few killed runs of the real game, a second or two: the whole test works, not only its parts.
TEST(CrashCheck, AShortCrashTestOfTheGamePasses) {
    const fs::path work = game_process::Scratch("crash", "short");
    // The output file lies in the work folder, so that folder has to exist before the shell opens
    // it for the redirect.
    const std::string command = std::string(WHIRLWOOD_CRASH_TEST) + " --game " + WHIRLWOOD_BINARY +
                                " --work " + work.string() + " --runs 6 --jobs 2 --seed 5 >" +
                                (work / "out.txt").string() + " 2>&1";
    const int status = std::system(command.c_str());
    const std::string said = game_process::ReadFile(work / "out.txt");
    // WEXITSTATUS means something only after a normal exit, so WIFEXITED has to be asked first.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << said;
    EXPECT_NE(said.find("crash test: 6 runs"), std::string::npos) << said;
    EXPECT_NE(said.find("failures: 0"), std::string::npos) << said;

    // No runs and no shim leave nothing to test. That is refused with code 2, apart from the 1 of
    // a test that found failures; with a shim, as in the sweep below, zero runs are accepted.
    const std::string bad = std::string(WHIRLWOOD_CRASH_TEST) + " --game " + WHIRLWOOD_BINARY + " --work " +
                            work.string() + " --runs 0 >/dev/null 2>&1";
    const int refused = std::system(bad.c_str());
    EXPECT_TRUE(WIFEXITED(refused) && WEXITSTATUS(refused) == 2);
    fs::remove_all(work);
}

// The shim's log: calls, and the store's bytes whenever they changed; the saves are the
// complete stores among them, in order, a store shown twice in a row counted once.
TEST(CrashCheck, TheShimsLogGivesTheCallsAndTheSavesTheFileShowed) {
    const std::string old = engine::PreferenceFormat::Encode(kOld);
    const std::string fresh = engine::PreferenceFormat::Encode(kNew);
    // A C line gives a call's number, name and path; an S line gives the call's number and the
    // file's size, with that many bytes after it. Size 0 is an empty file and -1 a missing one.
    const std::string log = "C 1 open /d/preferences.txt\nS 1 " + std::to_string(old.size()) + "\n" + old +
                            "\nC 2 open /d/preferences.txt\nS 2 0\n\nC 3 write -\nS 3 " +
                            std::to_string(fresh.size()) + "\n" + fresh +
                            "\nC 4 unlink /d/preferences.txt\nS 4 -1\n\n";
    crash::CallLog parsed;
    std::string problem;
    ASSERT_TRUE(crash::CallLog::Parse(log, parsed, problem)) << problem;
    ASSERT_EQ(parsed.calls.size(), 4u);
    EXPECT_EQ(parsed.calls[2].name, "write");
    EXPECT_EQ(parsed.calls[2].path, "-");
    ASSERT_EQ(parsed.states.size(), 4u);
    EXPECT_FALSE(parsed.states[3].present);
    const auto saves = parsed.Saves();
    ASSERT_EQ(saves.size(), 2u) << "the empty file and the missing one are no saves";
    // Each save carries the number of the call at which the file first showed it: 1 for the old
    // content and 3 for the new. The empty file at call 2 lies between them and is passed over.
    EXPECT_EQ(saves[0], std::make_pair(1L, kOld));
    EXPECT_EQ(saves[1], std::make_pair(3L, kNew));

    // In order: a call without its path, an unknown letter, a size of 5 with only three bytes
    // left, a call number that is no number, and a last line without its line end, as a log cut
    // short would have.
    for (const std::string bad : {"C 1 open", "X 1 a b\n", "S 1 5\nab\n", "C x open p\n", "C 1 open p"}) {
        crash::CallLog none;
        EXPECT_FALSE(crash::CallLog::Parse(bad, none, problem)) << bad;
    }
}

// The kills at the store's own system calls: the store as built passes, and a store written in
// place (its backup a second name of the same file, or no backup at all) fails at the write that
// follows the truncation, in every save swept.
TEST(CrashCheck, TheCallSweepPassesTheStoreAndCatchesOneWrittenInPlace) {
    struct Case {
        std::string mutant;
        bool passes;
    };
    // The two broken stores show that the sweep can fail at all; without them a sweep that noticed
    // nothing would look the same as a good store.
    for (const Case& c : {Case{"", true}, Case{"in-place", false}, Case{"in-place,no-backup", false}}) {
        SCOPED_TRACE(c.mutant);
        const fs::path work = game_process::Scratch("crash", "sweep");
        // With --runs 0 the only kills are those of the sweep, so a failure counted below comes
        // from a chosen system call and not from a kill at another moment.
        const std::string command = std::string(WHIRLWOOD_CRASH_TEST) + " --game " + WHIRLWOOD_BINARY +
                                    " --work " + work.string() + " --runs 0 --jobs 2 --seed 5 --shim " +
                                    WHIRLWOOD_CRASH_SHIM + " --sweep-every 30 --sweep-random 0" +
                                    (c.mutant.empty() ? "" : " --mutant " + c.mutant) + " >" +
                                    (work / "out.txt").string() + " 2>&1";
        const int status = std::system(command.c_str());
        const std::string said = game_process::ReadFile(work / "out.txt");
        ASSERT_TRUE(WIFEXITED(status)) << said;
        // Exactly 1 is wanted for a broken store: a command line that was refused would give 2 and
        // must not pass for a caught fault.
        EXPECT_EQ(WEXITSTATUS(status), c.passes ? 0 : 1) << said;
        EXPECT_NE(said.find("call sweep"), std::string::npos) << said;
        EXPECT_NE(said.find(": 30 kills at the store's system calls"), std::string::npos) << said;
        if (c.passes) {
            EXPECT_NE(said.find("  failures: 0\ncall sweep"), std::string::npos) << said;
            // The report names the call of each kill that failed, so a good store must leave no
            // such line.
            EXPECT_EQ(said.find("killed before call"), std::string::npos) << said;
        } else {
            // The first two saves of the run each have their window inside the first 30 calls.
            EXPECT_NE(said.find("  failures: 2\n"), std::string::npos) << said;
            // The kill that has to be caught comes before the write, when the file is already cut
            // to nothing and the new bytes are not in it yet.
            EXPECT_NE(said.find("(write preferences.txt): the reader found a damaged store"),
                      std::string::npos)
                << said;
        }
        // All three cases use the same folder name, so each clears its files away before the next
        // one starts.
        fs::remove_all(work);
    }
}
