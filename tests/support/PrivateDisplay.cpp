/*
 * Starts Xvfb and, when asked, openbox as child processes, and gives back an object once they have
 * signalled that they are up. Start looks for the programs on PATH, makes the folders under home,
 * reads the display number from a pipe the server writes to, then waits for a file that openbox's
 * startup command creates. The destructor stops the processes by the ids kept in the object, so a
 * null return after a spawn also ends what was already running.
 */
#include "support/PrivateDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr auto kLongestStart = std::chrono::seconds(20);

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string rest = path ? path : "";
    size_t start = 0;
    // With "/bin:/usr/bin" the entries end at 4 and 13, and start then becomes 14, past the size
    // of 13, which ends the loop. Empty entries are skipped, and so is an unset PATH, treated as
    // an empty one.
    while (start <= rest.size()) {
        size_t end = rest.find(':', start);
        if (end == std::string::npos) end = rest.size();
        std::error_code ec;
        if (end > start && fs::is_regular_file(fs::path(rest.substr(start, end - start)) / program, ec))
            return true;
        start = end + 1;
    }
    return false;
}

// Runs `args` with the environment given as NAME=VALUE settings over this process's own.
pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& settings,
            posix_spawn_file_actions_t* actions) {
    // The settings go in first, and an inherited entry is added only when no setting has its name,
    // so the child never sees two values for one of them.
    std::vector<std::string> env(settings);
    for (char** e = environ; *e; ++e) {
        std::string entry(*e);
        std::string name = entry.substr(0, entry.find('='));
        bool overridden = false;
        for (const std::string& s : settings) overridden = overridden || s.substr(0, s.find('=')) == name;
        if (!overridden) env.push_back(entry);
    }
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // Pointers are taken only now that env is complete: a later push_back could move its strings
    // and leave them dangling.
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], actions, nullptr, argv.data(), envp.data()) != 0) return -1;
    return pid;
}

// An id of 0 or below means nothing to stop; passed to kill, -1 would signal every process this
// one may signal. Waiting after SIGTERM reaps the child, so no zombie stays behind.
void Stop(pid_t pid) {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
}

}  // namespace

std::unique_ptr<PrivateDisplay> PrivateDisplay::Start(const Options& options, std::string& why) {
    if (!OnPath("Xvfb")) {
        why = "Xvfb is not installed";
        return nullptr;
    }
    if (options.windowManager && !OnPath("openbox")) {
        why = "openbox is not installed";
        return nullptr;
    }
    std::unique_ptr<PrivateDisplay> d(new PrivateDisplay());
    d->home_ = options.home;
    // The empty name stands for home itself.
    for (const char* sub : {"", "config", "data", "cache", "runtime"}) fs::create_directories(d->home_ / sub);
    fs::permissions(d->home_ / "runtime", fs::perms::owner_all);

    // Xvfb picks a free display itself and writes its number once it accepts clients.
    int ready[2];
    if (::pipe(ready) != 0) {
        why = "no pipe";
        return nullptr;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child keeps only the write end, whose descriptor number it gets through -displayfd.
    posix_spawn_file_actions_addclose(&actions, ready[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const std::string screen = std::to_string(options.width) + "x" + std::to_string(options.height) + "x24";
    // Without -noreset the server starts over each time its last client goes, and a window
    // opened in that moment finds no display: a test that opens one window after another would
    // fail now and then.
    d->server_ = Spawn({"Xvfb", "-displayfd", std::to_string(ready[1]), "-screen", "0", screen, "-nolisten",
                        "tcp", "-noreset"},
                       {}, &actions);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ready[1]);
    std::string number;
    pollfd wait{ready[0], POLLIN, 0};
    // Ends at the newline, on a timeout, or at end of file when the server exits early. That last
    // case needs this process's own write end closed, or read would block on it. The bytes "9",
    // "9", newline give display ":99".
    while (d->server_ > 0 && ::poll(&wait, 1, static_cast<int>(kLongestStart.count() * 1000)) > 0) {
        char c = 0;
        if (::read(ready[0], &c, 1) != 1 || c == '\n') break;
        number += c;
    }
    ::close(ready[0]);
    if (number.empty()) {
        why = "Xvfb did not start";
        return nullptr;
    }
    d->name_ = ":" + number;
    if (!options.windowManager) return d;

    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> env = {"DISPLAY=" + d->name_,
                                    "HOME=" + d->home_.string(),
                                    "XDG_CONFIG_HOME=" + (d->home_ / "config").string(),
                                    "XDG_DATA_HOME=" + (d->home_ / "data").string(),
                                    "XDG_CACHE_HOME=" + (d->home_ / "cache").string(),
                                    "XDG_RUNTIME_DIR=" + (d->home_ / "runtime").string()};
    // Openbox names itself on the root window before it manages windows: a window mapped in
    // between is never framed nor mapped, and SDL's show waits for it without end. What it runs
    // with --startup comes after its start-up is done.
    const fs::path started = d->home_ / "openbox-started";
    d->windowManager_ = Spawn({"openbox", "--startup", "touch '" + started.string() + "'"}, env, &quiet);
    posix_spawn_file_actions_destroy(&quiet);
    const auto deadline = std::chrono::steady_clock::now() + kLongestStart;
    while (d->windowManager_ > 0 && std::chrono::steady_clock::now() < deadline) {
        // The file appears only once openbox has finished starting, so a caller can map windows as
        // soon as it has the object.
        if (fs::exists(started)) return d;
        int status = 0;
        if (::waitpid(d->windowManager_, &status, WNOHANG) == d->windowManager_) {
            // waitpid has already reaped this child, and its id may be reused; -1 keeps the
            // destructor from signalling a stranger.
            d->windowManager_ = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    why = "openbox did not take the screen";
    return nullptr;
}

PrivateDisplay::~PrivateDisplay() {
    // The window manager goes first, while the server it is connected to still runs.
    Stop(windowManager_);
    Stop(server_);
}

std::string PrivateDisplay::Environment() const {
    // The empty WAYLAND_DISPLAY overrides an inherited one, and the trailing space lets a command
    // follow directly.
    return "DISPLAY=" + name_ + " WAYLAND_DISPLAY= HOME=" + home_.string() +
           " XDG_CONFIG_HOME=" + (home_ / "config").string() + " XDG_DATA_HOME=" + (home_ / "data").string() +
           " XDG_CACHE_HOME=" + (home_ / "cache").string() +
           " XDG_RUNTIME_DIR=" + (home_ / "runtime").string() + " ";
}
