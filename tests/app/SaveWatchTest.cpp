// The save watch: what a tool outside the game hears of each save, step by step, and how a bad
// WHIRLWOOD_SAVE_WATCH_FD is refused.
#include "app/SaveWatch.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "crash/SaveWatchStream.h"
#include "support/TempFolderTest.h"

namespace fs = std::filesystem;
using crash::SaveEvent;
using Kind = SaveEvent::Kind;

namespace {

// The other end of the socket: hears every message and answers it, as the crash test does.
class Listener {
public:
    // The thread starts last, once both descriptors are stored, because Listen reads ours_
    // straight away. It also uses stream_ and events_, which are declared before thread_ and so
    // are already built.
    Listener() {
        int pair[2];
        EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
        ours_ = pair[0];
        game_ = pair[1];
        thread_ = std::thread([this] { Listen(); });
    }
    // Closing the game's end is what makes the thread's read return, so it has to come before the
    // join, which would otherwise wait forever. After Heard both steps are skipped: game_ is -1
    // and the thread is no longer joinable.
    ~Listener() {
        if (game_ >= 0) ::close(game_);
        if (thread_.joinable()) thread_.join();
        ::close(ours_);
    }
    int GameEnd() const { return game_; }
    // Closes the game's end and waits for the last of what it said.
    std::vector<SaveEvent> Heard() {
        ::close(game_);
        // Marks the descriptor as closed, so the destructor does not close the same number again
        // when it may belong to something else.
        game_ = -1;
        thread_.join();
        // No lock is needed: the join has ended the only thread that writes events_.
        return events_;
    }

private:
    void Listen() {
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(ours_, buffer, sizeof buffer);
            // Zero means that the game's end is closed, a negative value that the read failed;
            // both end the thread.
            if (n <= 0) return;
            // A stream socket keeps no message borders, so one read may bring several messages or
            // a piece of one. That is why stream_ lives as long as the listener and not just for
            // one read.
            for (auto& e : stream_.Feed(std::string_view(buffer, static_cast<size_t>(n)))) {
                events_.push_back(std::move(e));
                // One byte goes back for each event, not for each read. MSG_NOSIGNAL turns a send
                // to a closed peer into an error instead of a SIGPIPE that would kill the test
                // program.
                const char ok = 'k';
                ::send(ours_, &ok, 1, MSG_NOSIGNAL);
            }
        }
    }

    int ours_ = -1;
    int game_ = -1;
    crash::SaveWatchStream stream_;
    std::vector<SaveEvent> events_;
    std::thread thread_;
};

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class SaveWatchTest : public TempFolderTest {
protected:
    // The environment outlives a test, so a descriptor number left in it could reach the next one.
    void TearDown() override {
        ::unsetenv(whirlwood::SaveWatch::kVariable);
        TempFolderTest::TearDown();
    }
};

}  // namespace

TEST_F(SaveWatchTest, TellsEverySaveItsBytesItsStepsAndItsEnd) {
    Listener listener;
    ::setenv(whirlwood::SaveWatch::kVariable, std::to_string(listener.GameEnd()).c_str(), 1);
    engine::PreferenceStore store(folder / "prefs.txt");
    testing::internal::CaptureStderr();
    whirlwood::SaveWatch::InstallFromEnvironment(store);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    store.SetInt("VARNEL_COINS", 12);
    ASSERT_TRUE(store.Save());
    const std::string written = ReadAll(folder / "prefs.txt");
    // A save that cannot land: a file where the folder should be.
    WriteFile("blocked", "x");
    engine::PreferenceStore blocked(folder / "blocked" / "prefs.txt");
    whirlwood::SaveWatch::InstallFromEnvironment(blocked);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(blocked.Save());
    testing::internal::GetCapturedStderr();

    const std::vector<SaveEvent> heard = listener.Heard();
    // Five events come from the save that lands (begin, three steps, end) and two from the one
    // that cannot (begin, end, no step between).
    ASSERT_EQ(heard.size(), 7u);
    EXPECT_EQ(heard[0].kind, Kind::Begins);
    EXPECT_EQ(heard[0].bytes, written);
    for (int step = 1; step <= 3; ++step) {
        EXPECT_EQ(heard[step].kind, Kind::Step);
        EXPECT_EQ(heard[step].step, step);
    }
    EXPECT_EQ(heard[4].kind, Kind::Ends);
    EXPECT_TRUE(heard[4].written);
    EXPECT_EQ(heard[5].kind, Kind::Begins);
    EXPECT_EQ(heard[6].kind, Kind::Ends);
    EXPECT_FALSE(heard[6].written);
}

TEST_F(SaveWatchTest, AVariableThatNamesNoOpenSocketIsRefusedInOneLineAndSavesGoOn) {
    const fs::path file = WriteFile("plain.txt", "not a socket");
    const int fileFd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    // In order: empty, no number, negative, trailing text, too large for a 32-bit int, a number
    // not expected to be open, and a descriptor that is open but is a plain file.
    const std::vector<std::string> values{
        "", "abc", "-1", "3x", "99999999999999", "999", std::to_string(fileFd)};
    for (const std::string& value : values) {
        SCOPED_TRACE(value);
        ::setenv(whirlwood::SaveWatch::kVariable, value.c_str(), 1);
        engine::PreferenceStore store(folder / "prefs.txt");
        testing::internal::CaptureStderr();
        whirlwood::SaveWatch::InstallFromEnvironment(store);
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
        EXPECT_NE(errors.find("names no open socket"), std::string::npos) << errors;
        store.SetInt("k", 1);
        EXPECT_TRUE(store.Save());
    }
    ::close(fileFd);
    ::unsetenv(whirlwood::SaveWatch::kVariable);
    // An unset variable is not the same as an empty one: the empty value above costs a line, while
    // here nothing may be printed.
    engine::PreferenceStore unwatched(folder / "prefs.txt");
    testing::internal::CaptureStderr();
    whirlwood::SaveWatch::InstallFromEnvironment(unwatched);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// A watcher that goes away does not stop the game: the saves go on, unwatched.
TEST_F(SaveWatchTest, AWatcherThatGoesAwayStopsNothing) {
    // The listening end is closed before the install, yet pair[1] is still an open socket, unlike
    // the values in the test above.
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
    ::close(pair[0]);
    ::setenv(whirlwood::SaveWatch::kVariable, std::to_string(pair[1]).c_str(), 1);
    engine::PreferenceStore store(folder / "prefs.txt");
    whirlwood::SaveWatch::InstallFromEnvironment(store);
    store.SetInt("k", 2);
    EXPECT_TRUE(store.Save());
    EXPECT_TRUE(store.Save());
    ::close(pair[1]);
    // A second store reads the file back, so the value comes from the disk and not from the first
    // store's memory.
    engine::PreferenceStore disk(folder / "prefs.txt");
    disk.Load();
    EXPECT_EQ(disk.GetInt("k"), 2);
}
