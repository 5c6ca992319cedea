/*
 * Runs a program as a child process through posix_spawn and turns its end into one number. Start
 * prepares the child's environment, arguments and descriptors and returns without waiting for it
 * to finish; Wait then collects that process. RunToEnd joins the two without a watch socket and
 * hands back what the child wrote to its error file.
 */
#include "crash/GameLaunch.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

extern char** environ;

namespace crash {

namespace {
constexpr int kWatchFd = 3;
constexpr const char* kWatchVariable = "WHIRLWOOD_SAVE_WATCH_FD";
}  // namespace

std::optional<pid_t> GameLaunch::Start(const std::filesystem::path& game,
                                       const std::vector<std::string>& args,
                                       const std::filesystem::path& errFile, int watchSocket,
                                       std::string& error, const std::vector<std::string>& extraEnv) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        if (std::strncmp(*e, kWatchVariable, std::strlen(kWatchVariable)) == 0) continue;
        bool replaced = false;
        for (const auto& extra : extraEnv) {
            // The length takes in the '=', so "A=1" replaces "A=2" but leaves "AB=2" alone. Each
            // entry needs its '=': without one the length wraps to 0, which matches every
            // variable.
            const size_t name = extra.find('=') + 1;
            replaced = replaced || std::strncmp(*e, extra.c_str(), name) == 0;
        }
        if (!replaced) env.emplace_back(*e);
    }
    if (watchSocket >= 0) {
        // Appended piece by piece: g++ 12 at -O3 takes a short literal joined to a new string for
        // an overflow (-Warray-bounds), which the release check stops on.
        std::string watch(kWatchVariable);
        watch.append("=").append(std::to_string(kWatchFd));
        env.push_back(std::move(watch));
    }
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    std::vector<char*> envp;
    // The pointers reach into the strings of env, so env must be complete by now and stay
    // unchanged until the spawn; argv depends on argStrings in the same way.
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> argStrings{game.string()};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argStrings) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Every descriptor of ours is close-on-exec, so a game of one lane never holds another
    // lane's socket; the copy made here (never 3 itself, see KilledRun) is the game's only one.
    if (watchSocket >= 0) posix_spawn_file_actions_adddup2(&actions, watchSocket, kWatchFd);
    pid_t pid = -1;
    // posix_spawn returns the error number itself, so the message is made from that result and not
    // from errno.
    const int failure = ::posix_spawn(&pid, game.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failure != 0) {
        error = "cannot start " + game.string() + ": " + std::strerror(failure);
        return std::nullopt;
    }
    return pid;
}

// Exit code 3 gives 3 and SIGKILL gives -9; -1000 lies outside both ranges and marks a failed
// wait. Waiting reaps the process, so call this once for each pid.
int GameLaunch::Wait(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1000;
    }
    if (WIFSIGNALED(status)) return -WTERMSIG(status);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1000;
}

int GameLaunch::RunToEnd(const std::filesystem::path& game, const std::vector<std::string>& args,
                         const std::filesystem::path& errFile, std::string& err,
                         const std::vector<std::string>& extraEnv) {
    std::string error;
    const auto pid = Start(game, args, errFile, -1, error, extraEnv);
    if (!pid) {
        err = error;
        return -1000;
    }
    const int code = Wait(*pid);
    std::ifstream in(errFile, std::ios::binary);
    std::stringstream text;
    // An empty file sets failbit on text here, but str() still gives the empty string.
    text << in.rdbuf();
    err = text.str();
    in.close();
    std::error_code ignored;
    std::filesystem::remove(errFile, ignored);
    return code;
}

}  // namespace crash
