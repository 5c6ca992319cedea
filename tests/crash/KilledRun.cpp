#include "crash/KilledRun.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "crash/GameLaunch.h"

namespace crash {

namespace {

using Clock = std::chrono::steady_clock;

// A run that never reaches its save is killed anyway after this long, and counts as a failure.
constexpr auto kLongestRun = std::chrono::seconds(30);

struct Sockets {
    int ours = -1;
    int game = -1;
    ~Sockets() {
        if (ours >= 0) ::close(ours);
        if (game >= 0) ::close(game);
    }
};

// Reads what has come (all of it, up to the end, on a blocking socket) and feeds it to the
// stream; false once the stream has ended.
bool ReadSome(int fd, SaveWatchStream& stream, std::vector<SaveEvent>& into) {
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return count < 0 && errno == EAGAIN;
        for (auto& e : stream.Feed(std::string_view(buffer, static_cast<size_t>(count))))
            into.push_back(std::move(e));
    }
}

void Answer(int fd) {
    const char ok = 'k';
    while (::send(fd, &ok, 1, MSG_NOSIGNAL) < 0 && errno == EINTR) {
    }
}

// Whether this message is the point the plan aims at.
bool IsThePoint(const KillPlan& plan, const SaveEvent& e, int savesBegun) {
    if (!plan.aimed || savesBegun != plan.saveNumber) return false;
    if (plan.point == 0) return e.kind == SaveEvent::Kind::Begins;
    return e.kind == SaveEvent::Kind::Step && e.step == plan.point;
}

}  // namespace

KilledRunResult KilledRun::Run(const std::filesystem::path& game, const std::filesystem::path& dataFolder,
                               const KillPlan& plan, const std::vector<std::string>& extraEnv) {
    KilledRunResult result;
    Sockets sockets;
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) {
        result.problem = std::string("socketpair: ") + std::strerror(errno);
        return result;
    }
    sockets.ours = pair[0];
    // Above 3, so that the copy the game gets as its descriptor 3 is a real copy without
    // close-on-exec.
    sockets.game = ::fcntl(pair[1], F_DUPFD_CLOEXEC, 10);
    ::close(pair[1]);
    ::fcntl(sockets.ours, F_SETFL, O_NONBLOCK);

    const std::vector<std::string> args{
        "--headless", "--bot",  plan.bot,     "--seed",           std::to_string(plan.seed),
        "--seconds",  "100000", "--data-dir", dataFolder.string()};
    std::string error;
    const auto errFile = dataFolder.parent_path() / (dataFolder.filename().string() + ".err");
    const auto pid = GameLaunch::Start(game, args, errFile, sockets.game, error, extraEnv);
    if (!pid) {
        result.problem = error;
        return result;
    }
    ::close(sockets.game);
    sockets.game = -1;

    const auto started = Clock::now();
    std::optional<Clock::time_point> killAt;
    if (!plan.aimed) killAt = started + plan.afterStart;
    SaveWatchStream stream;
    int begun = 0;
    // When the save now under way began, while `saving`.
    bool saving = false;
    Clock::time_point saveBegan{};
    bool open = true;
    bool killNow = false;
    while (open && !killNow) {
        const auto now = Clock::now();
        if (killAt && now >= *killAt) break;
        if (now - started > kLongestRun) {
            result.problem = "the game began " + std::to_string(begun) + " saves in " +
                             std::to_string(kLongestRun.count()) + " s, fewer than planned";
            break;
        }
        // Close to the moment of the kill, spin: a wake-up from poll comes too late for
        // offsets of a fraction of a millisecond.
        const auto left =
            killAt ? std::chrono::duration_cast<std::chrono::milliseconds>(*killAt - now).count() : 50;
        pollfd watch{sockets.ours, POLLIN, 0};
        if (::poll(&watch, 1, static_cast<int>(left > 2 ? left - 2 : 0)) < 0 && errno != EINTR) break;
        const size_t seen = result.events.size();
        open = ReadSome(sockets.ours, stream, result.events);
        const auto readAt = Clock::now();
        for (size_t i = seen; i < result.events.size(); ++i) {
            const SaveEvent& e = result.events[i];
            if (e.kind == SaveEvent::Kind::Begins) {
                ++begun;
                saving = true;
                saveBegan = readAt;
            } else if (e.kind == SaveEvent::Kind::Ends && saving) {
                result.saveMicros.push_back(
                    std::chrono::duration<double, std::micro>(readAt - saveBegan).count());
                saving = false;
            }
            if (!killAt && IsThePoint(plan, e, begun)) {
                if (plan.atThePoint) {
                    killNow = true;  // unanswered: the game waits right there
                    break;
                }
                killAt = readAt + plan.offset;
            }
            Answer(sockets.ours);
        }
    }
    if (!open) {
        const int code = GameLaunch::Wait(*pid);
        result.problem = "the game stopped by itself (exit " + std::to_string(code) + ") before the kill";
    } else {
        ::kill(*pid, SIGKILL);
        const int code = GameLaunch::Wait(*pid);
        if (code != -SIGKILL && result.problem.empty()) {
            result.problem = "the game ended with " + std::to_string(code) + " instead of being killed";
        }
    }
    // The rest of what it told before it died: the socket ends when the game is gone.
    ::fcntl(sockets.ours, F_SETFL, 0);
    while (ReadSome(sockets.ours, stream, result.events)) {
    }
    int begins = 0;
    int ends = 0;
    for (const auto& e : result.events) {
        if (e.kind == SaveEvent::Kind::Begins) ++begins;
        if (e.kind == SaveEvent::Kind::Ends) ++ends;
    }
    result.insideSave = begins > ends;
    if (stream.Problem() && result.problem.empty()) result.problem = "save watch: " + *stream.Problem();
    return result;
}

}  // namespace crash
