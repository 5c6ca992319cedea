// Two copies of the game on one data folder would each save over the progress the other made:
// the second one says so and goes, whatever kind of run either is, and a copy that was killed
// keeps no one out.
#include <fcntl.h>
#include <poll.h>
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

// Last: Xlib's macros (None, Status, Bool) would clash with the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace fs = std::filesystem;

namespace {

bool HaveDisplay() { return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"); }

// Every run of these tests keeps away from the player's own folders, and draws in software.
std::string Environment(const fs::path& dir) {
    return "HOME=" + (dir / "home").string() + " XDG_DATA_HOME=" + (dir / "xdg-data").string() +
           " XDG_CACHE_HOME=" + (dir / "xdg-cache").string() +
           " SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 SDL_AUDIODRIVER=dummy ";
}

// A copy of the game run beside the test, killed at the end if it is still running. Its trace
// comes on a pipe: the first line is written once its session is open, and so once the data
// folder is its.
class GameCopy {
public:
    GameCopy(const std::string& environment, const std::string& args, const fs::path& stderrFile) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return;
        const std::string cmd =
            "exec env " + environment + WHIRLWOOD_BINARY + " " + args + " --trace - 2>" + stderrFile.string();
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(fds[1], STDOUT_FILENO);
            ::execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        trace_ = fds[0];
    }
    ~GameCopy() {
        Kill();
        if (trace_ >= 0) ::close(trace_);
    }
    GameCopy(const GameCopy&) = delete;
    GameCopy& operator=(const GameCopy&) = delete;

    // Waits for the first line of the trace; false when the copy ended without one.
    bool Started() {
        char c = 0;
        while (pid_ > 0 && ::read(trace_, &c, 1) == 1) {
            if (c == '\n') return true;
        }
        return false;
    }
    bool Running() {
        if (pid_ <= 0) return false;
        if (::waitpid(pid_, &status_, WNOHANG) == 0) return true;
        pid_ = -1;
        return false;
    }
    // Waits for the end; the exit code, or -1 when it did not exit by itself.
    int Wait() {
        if (pid_ > 0) ::waitpid(pid_, &status_, 0);
        pid_ = -1;
        return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
    }
    void Kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        Wait();
    }

private:
    pid_t pid_ = -1;
    int status_ = 0;
    int trace_ = -1;
};

// Whether `window` is the box a copy of the game shows: a dialog named Whirlwood (the game's own
// window has the name, but is no dialog).
bool IsTheBox(Display* x, Window window) {
    // A property of the window: its bytes for 8-bit items (a name), its first item for 32-bit
    // ones (an atom), which Xlib hands over as longs.
    struct Property {
        std::string bytes;
        long first = 0;
    };
    auto read = [&](const char* name, Atom type) {
        Property p;
        Atom actual = 0;
        int format = 0;
        unsigned long count = 0, left = 0;
        unsigned char* value = nullptr;
        if (XGetWindowProperty(x, window, XInternAtom(x, name, False), 0, 64, False, type, &actual, &format,
                               &count, &left, &value) == Success &&
            value && count > 0) {
            if (format == 8) p.bytes.assign(reinterpret_cast<const char*>(value), count);
            if (format == 32) p.first = *reinterpret_cast<const long*>(value);
        }
        if (value) XFree(value);
        return p;
    };
    return read("_NET_WM_NAME", XInternAtom(x, "UTF8_STRING", False)).bytes == "Whirlwood" &&
           read("_NET_WM_WINDOW_TYPE", XA_ATOM).first ==
               static_cast<long>(XInternAtom(x, "_NET_WM_WINDOW_TYPE_DIALOG", False));
}

// The box's window once it is shown, waiting on the X server's news of the windows it maps;
// 0 when `copy` ends first, or after `limit` seconds of nothing (a guard, not a pace).
Window WaitForTheBox(Display* x, GameCopy& copy, int limit) {
    for (int quiet = 0; quiet < limit * 10 && copy.Running();) {
        if (XPending(x) == 0) {
            pollfd fd{ConnectionNumber(x), POLLIN, 0};
            if (::poll(&fd, 1, 100) == 0) ++quiet;
            continue;
        }
        XEvent e;
        XNextEvent(x, &e);
        if (e.type == MapNotify && IsTheBox(x, e.xmap.window)) return e.xmap.window;
    }
    return 0;
}

// The display is shared with the other window tests running beside this one: a window of theirs
// can be gone by the time its properties are asked for. Xlib's own handler would end the test
// for that; such a window is simply not the box.
int IgnoreVanishedWindows(Display*, XErrorEvent*) { return 0; }

size_t LineCount(const std::string& text) {
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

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
        GameCopy holder(Environment(dir), std::string(holderRow.args) + " --data-dir " + data.string(),
                        dir / "holder-stderr.txt");
        ASSERT_TRUE(holder.Started()) << game_process::ReadFile(dir / "holder-stderr.txt");
        for (const SecondRow& second : seconds) {
            SCOPED_TRACE(second.what);
            auto r = game_process::Run("env " + std::string(second.environment) + Environment(dir),
                                       std::string(second.args) + " --data-dir " + data.string(), dir);
            EXPECT_EQ(r.exitCode, 2) << r.err;
            EXPECT_EQ(LineCount(r.err), second.lines) << r.err;
            EXPECT_NE(r.err.find("whirlwood: Whirlwood is already running on the data folder " +
                                 data.string() + "; only one copy at a time can keep its progress there\n"),
                      std::string::npos)
                << r.err;
        }
        // Killed where it stood, it leaves its lock file behind, and the kernel its lock.
        holder.Kill();
        auto next = game_process::Run("env " + Environment(dir),
                                      "--headless --frames 1 --data-dir " + data.string(), dir);
        EXPECT_EQ(next.exitCode, 0) << next.err;
        EXPECT_EQ(next.err, "");
        fs::remove_all(dir);
    }
    if (skipped) GTEST_SKIP() << "no display for the window that holds the folder";
}

// Started from the desktop's menu, a second copy has no terminal to say it on: its box stays up
// until the player closes it, and only then does the copy end.
TEST(DataFolderLock, ASecondWindowSaysSoInABoxUntilItIsClosed) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
    Display* x = XOpenDisplay(nullptr);
    if (!x) GTEST_SKIP() << "the display cannot be reached";
    XSetErrorHandler(IgnoreVanishedWindows);
    XSelectInput(x, DefaultRootWindow(x), SubstructureNotifyMask);
    XSync(x, False);
    fs::path dir = game_process::Scratch("folder-lock", "box");
    const fs::path data = dir / "data";
    GameCopy holder(Environment(dir), "--headless --seconds 1000000000 --data-dir " + data.string(),
                    dir / "holder-stderr.txt");
    ASSERT_TRUE(holder.Started()) << game_process::ReadFile(dir / "holder-stderr.txt");

    GameCopy second(Environment(dir), "--frames 1 --data-dir " + data.string(), dir / "stderr.txt");
    const Window box = WaitForTheBox(x, second, 60);
    ASSERT_NE(box, 0u) << "exit code " << second.Wait() << ": " << game_process::ReadFile(dir / "stderr.txt");
    EXPECT_TRUE(second.Running());

    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = box;
    close.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
    close.xclient.data.l[1] = CurrentTime;
    XSendEvent(x, box, False, NoEventMask, &close);
    XFlush(x);
    EXPECT_EQ(second.Wait(), 2);
    const std::string err = game_process::ReadFile(dir / "stderr.txt");
    EXPECT_EQ(err, "whirlwood: Whirlwood is already running on the data folder " + data.string() +
                       "; only one copy at a time can keep its progress there\n");
    XCloseDisplay(x);
    fs::remove_all(dir);
}
