// Two copies of the game on one data folder would each save over the progress the other made:
// the second one says so and goes, whatever kind of run either is, and a copy that was killed
// keeps no one out.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/GameProcess.h"

namespace fs = std::filesystem;

namespace {

bool HaveDisplay() { return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"); }

// Every run of these tests keeps away from the player's own folders, and draws in software.
std::string Environment(const fs::path& dir) {
    return "HOME=" + (dir / "home").string() + " XDG_DATA_HOME=" + (dir / "xdg-data").string() +
           " XDG_CACHE_HOME=" + (dir / "xdg-cache").string() +
           " SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 SDL_AUDIODRIVER=dummy ";
}

// A copy of the game playing on until it is killed. Its trace comes on a pipe: the first line
// is written once its session is open, and so once the data folder is its.
class Holder {
public:
    Holder(const std::string& environment, const std::string& args, const fs::path& dir) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return;
        const std::string cmd = "exec env " + environment + WHIRLWOOD_BINARY + " " + args + " --trace - 2>" +
                                (dir / "holder-stderr.txt").string();
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(fds[1], STDOUT_FILENO);
            ::execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        trace_ = fds[0];
    }
    ~Holder() {
        Kill();
        if (trace_ >= 0) ::close(trace_);
    }
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;

    // Waits for the first line of the trace; false when the copy ended without one.
    bool Started() {
        char c = 0;
        while (pid_ > 0 && ::read(trace_, &c, 1) == 1) {
            if (c == '\n') return true;
        }
        return false;
    }
    void Kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int trace_ = -1;
};

size_t LineCount(const std::string& text) { return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')); }

}  // namespace

TEST(DataFolderLock, ASecondCopyOnAFolderInUseSaysSoAndGoes) {
    struct HolderRow {
        const char* what;
        const char* args;  // before --data-dir
        bool window;
    };
    const HolderRow holders[] = {
        {"a headless run", "--headless --seconds 1000000000", false},
        {"a window", "--seconds 1000000000", true},
    };
    struct SecondRow {
        const char* what;
        const char* environment;  // besides the scratch home
        const char* args;         // before --data-dir
        size_t lines;             // the demo says first that it is the demo
    };
    const SecondRow seconds[] = {
        {"headless", "", "--headless --frames 1", 1},
        // No box is shown where no one could see it, or close it.
        {"a window", "SDL_VIDEODRIVER=offscreen ", "--frames 1", 1},
        {"the demo without a display", "-u DISPLAY -u WAYLAND_DISPLAY ", "--frames 1", 2},
    };
    bool skipped = false;
    for (const HolderRow& holderRow : holders) {
        SCOPED_TRACE(std::string("held by ") + holderRow.what);
        if (holderRow.window && !HaveDisplay()) {
            skipped = true;
            continue;
        }
        fs::path dir = game_process::Scratch("folder-lock", std::to_string(&holderRow - holders));
        const fs::path data = dir / "data";
        Holder holder(Environment(dir), std::string(holderRow.args) + " --data-dir " + data.string(), dir);
        ASSERT_TRUE(holder.Started()) << game_process::ReadFile(dir / "holder-stderr.txt");
        for (const SecondRow& second : seconds) {
            SCOPED_TRACE(second.what);
            auto r = game_process::Run("env " + std::string(second.environment) + Environment(dir),
                                       std::string(second.args) + " --data-dir " + data.string(), dir);
            EXPECT_EQ(r.exitCode, 2) << r.err;
            EXPECT_EQ(LineCount(r.err), second.lines) << r.err;
            EXPECT_NE(r.err.find("whirlwood: Whirlwood is already running on the data folder " + data.string() +
                                 "; only one copy at a time can keep its progress there\n"),
                      std::string::npos)
                << r.err;
        }
        // Killed where it stood, it leaves its lock file behind, and the kernel its lock.
        holder.Kill();
        auto next = game_process::Run("env " + Environment(dir), "--headless --frames 1 --data-dir " + data.string(), dir);
        EXPECT_EQ(next.exitCode, 0) << next.err;
        EXPECT_EQ(next.err, "");
        fs::remove_all(dir);
    }
    if (skipped) GTEST_SKIP() << "no display for the window that holds the folder";
}
