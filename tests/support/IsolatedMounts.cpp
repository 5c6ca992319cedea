/*
 * Forks a child that enters its own mount namespace, runs the body there and sends its findings as
 * text through a pipe. The parent reads the pipe to its end, then takes the exit status to decide
 * what the text means: a skip reason for 77, failures otherwise. The mount helpers act on the
 * calling process's namespace, so they belong inside the body.
 */
#include "support/IsolatedMounts.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string_view>

namespace isolated_mounts {

namespace {

constexpr int kSkipped = 77;

bool WriteProcFile(const char* path, const std::string& text) {
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    // The kernel takes an id map in a single write, so a short count is a failure, not something
    // to continue.
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return written;
}

// Enters namespaces where this process may mount; the reason when it cannot.
std::string EnterNamespaces() {
    // Read before unshare: inside a new user namespace with no map yet, these calls give the
    // overflow id instead.
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    if (::unshare(CLONE_NEWNS) != 0) {
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return std::string("no user and mount namespaces here: ") + std::strerror(errno);
        // Without privilege, gid_map can be written only after setgroups is denied.
        WriteProcFile("/proc/self/setgroups", "deny");
        // With uid 1000 this writes "0 1000 1": one id, 1000 outside, seen as 0 inside.
        if (!WriteProcFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
            !WriteProcFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
            return std::string("cannot map the user in a new namespace: ") + std::strerror(errno);
    }
    // Nothing mounted here may reach the rest of the system.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return std::string("cannot make the mounts private: ") + std::strerror(errno);
    return "";
}

void WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        text.remove_prefix(static_cast<size_t>(n));
    }
}

}  // namespace

Outcome Run(const std::function<void(Checks&)>& body) {
    Outcome outcome;
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        // Counts as run, so a failed pipe fails the test instead of skipping it.
        outcome.ran = true;
        outcome.failures = std::string("pipe: ") + std::strerror(errno);
        return outcome;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeFds[0]);
        const std::string problem = EnterNamespaces();
        if (!problem.empty()) {
            WriteAll(pipeFds[1], problem);
            ::_exit(kSkipped);
        }
        Checks checks;
        body(checks);
        WriteAll(pipeFds[1], checks.failures);
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    std::string said;
    char buffer[4096];
    // Drained before waitpid: a child with more text than the pipe holds would block in write
    // while the parent waited for it.
    for (;;) {
        const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        said.append(buffer, static_cast<size_t>(n));
    }
    ::close(pipeFds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == kSkipped) {
        outcome.skipReason = said;
        return outcome;
    }
    outcome.ran = true;
    outcome.failures = said;
    // Findings are sent only after the body returns, so a crash inside it loses them and this line
    // reports the death; signal 9 gives status 9.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        outcome.failures += "the test's own process died (status " + std::to_string(status) + ")\n";
    return outcome;
}

bool MountTmpfs(const std::filesystem::path& at, size_t bytes, std::string& error) {
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    if (::mount("tmpfs", at.c_str(), "tmpfs", 0, options.c_str()) == 0) return true;
    error = "cannot mount a tmpfs at " + at.string() + ": " + std::strerror(errno);
    return false;
}

bool SetReadOnly(const std::filesystem::path& at, bool readOnly, std::string& error) {
    const unsigned long flags = MS_REMOUNT | (readOnly ? MS_RDONLY : 0);
    if (::mount(nullptr, at.c_str(), nullptr, flags, nullptr) == 0) return true;
    error =
        "cannot remount " + at.string() + (readOnly ? " read-only: " : " writable: ") + std::strerror(errno);
    return false;
}

bool FillUp(const std::filesystem::path& folder, const std::string& name) {
    const int fd = ::open((folder / name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const std::string block(4096, 'f');
    bool full = false;
    // Whole blocks, then ever smaller pieces: not one byte is left.
    for (size_t size = block.size(); size >= 1; size /= 2) {
        for (;;) {
            const ssize_t n = ::write(fd, block.data(), size);
            if (n > 0) continue;
            // Overwritten at each size from 4096 down to 1, so the result rests on the last
            // one-byte write failing with ENOSPC.
            full = n < 0 && errno == ENOSPC;
            break;
        }
    }
    ::close(fd);
    return full;
}

}  // namespace isolated_mounts
