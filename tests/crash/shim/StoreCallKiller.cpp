// Preloaded into the game by the crash test (LD_PRELOAD), never linked into it. It counts the
// system calls that touch the preference store and kills the process with SIGKILL at one of
// them, so that a kill lands inside the shortest window of a save, not only between the steps
// the save reports.
//
// - WHIRLWOOD_CRASH_STORE: the store's absolute path. Counted: open/openat of the store, of any
//   name beside it that begins with the store's name (its temporaries, its backup) and of its
//   folder (the folder's flush); write/fsync/fdatasync on what those opens gave; rename/link/
//   unlink/remove/truncate naming any of them.
// - WHIRLWOOD_CRASH_KILL_AT=K: SIGKILL just before the K-th counted call (from 1); 0 or unset
//   never kills.
// - WHIRLWOOD_CRASH_LOG: a file outside the data folder; every counted call is appended as
//   "C <n> <call> <path>\n", and whenever the store's content differs after a call from what it
//   was before, "S <n> <length>\n<bytes>\n" (length -1: no file).
// - WHIRLWOOD_CRASH_MUTANT: a store made wrong on purpose, to show that the test catches it;
//   a comma list of "in-place" (the new content is written over the old file, truncated first,
//   instead of renamed over it) and "no-backup" (the backup's link and rename do nothing). The
//   mutants exist only here: the game has no switch for them.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>

namespace {

template <typename F>
F Next(const char* name) {
    void* f = dlsym(RTLD_NEXT, name);
    if (!f) std::abort();
    return reinterpret_cast<F>(f);
}

using OpenFn = int (*)(const char*, int, ...);
using OpenAtFn = int (*)(int, const char*, int, ...);
using WriteFn = ssize_t (*)(int, const void*, size_t);
using FdFn = int (*)(int);
using RenameFn = int (*)(const char*, const char*);
using RenameAtFn = int (*)(int, const char*, int, const char*);
using RenameAt2Fn = int (*)(int, const char*, int, const char*, unsigned int);
using LinkFn = int (*)(const char*, const char*);
using LinkAtFn = int (*)(int, const char*, int, const char*, int);
using PathFn = int (*)(const char*);
using UnlinkAtFn = int (*)(int, const char*, int);
using TruncateFn = int (*)(const char*, off_t);
using FtruncateFn = int (*)(int, off_t);

struct Real {
    OpenFn open = Next<OpenFn>("open");
    OpenFn open64 = Next<OpenFn>("open64");
    OpenAtFn openat = Next<OpenAtFn>("openat");
    OpenAtFn openat64 = Next<OpenAtFn>("openat64");
    WriteFn write = Next<WriteFn>("write");
    FdFn fsync = Next<FdFn>("fsync");
    FdFn fdatasync = Next<FdFn>("fdatasync");
    FdFn close = Next<FdFn>("close");
    RenameFn rename = Next<RenameFn>("rename");
    RenameAtFn renameat = Next<RenameAtFn>("renameat");
    RenameAt2Fn renameat2 = Next<RenameAt2Fn>("renameat2");
    LinkFn link = Next<LinkFn>("link");
    LinkAtFn linkat = Next<LinkAtFn>("linkat");
    PathFn unlink = Next<PathFn>("unlink");
    UnlinkAtFn unlinkat = Next<UnlinkAtFn>("unlinkat");
    PathFn remove = Next<PathFn>("remove");
    TruncateFn truncate = Next<TruncateFn>("truncate");
    FtruncateFn ftruncate = Next<FtruncateFn>("ftruncate");
};

Real& R() {
    static Real real;
    return real;
}

struct Config {
    std::string store;   // empty: the shim counts nothing
    std::string folder;  // the store's folder
    long killAt = 0;
    int log = -1;
    bool inPlace = false;
    bool noBackup = false;
};

const Config& C() {
    static const Config config = [] {
        Config c;
        const char* store = std::getenv("WHIRLWOOD_CRASH_STORE");
        if (!store || store[0] != '/') return c;
        c.store = store;
        c.folder = c.store.substr(0, c.store.rfind('/'));
        if (c.folder.empty()) c.folder = "/";
        if (const char* k = std::getenv("WHIRLWOOD_CRASH_KILL_AT")) c.killAt = std::strtol(k, nullptr, 10);
        if (const char* log = std::getenv("WHIRLWOOD_CRASH_LOG"))
            c.log = R().open(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (const char* m = std::getenv("WHIRLWOOD_CRASH_MUTANT")) {
            const std::string_view mutant = m;
            c.inPlace = mutant.find("in-place") != std::string_view::npos;
            c.noBackup = mutant.find("no-backup") != std::string_view::npos;
        }
        return c;
    }();
    return config;
}

// The store's own names: the file, anything named after it beside it, and its folder.
bool Ours(const char* path) {
    const Config& c = C();
    if (c.store.empty() || !path) return false;
    const std::string_view p = path;
    if (p == c.folder) return true;
    return p.substr(0, c.store.size()) == c.store && (p.size() == c.store.size() || p[c.store.size()] == '.');
}

bool StartsWithStore(std::string_view path, std::string_view suffix) {
    const std::string& store = C().store;
    return path.size() >= store.size() + suffix.size() && path.substr(0, store.size()) == store &&
           path.substr(store.size(), suffix.size()) == suffix;
}

bool EndsWith(std::string_view path, std::string_view suffix) {
    return path.size() >= suffix.size() && path.substr(path.size() - suffix.size()) == suffix;
}

// Descriptors that an open of ours gave; the game opens few files at once.
constexpr int kMostFds = 4096;
std::atomic<bool> tracked[kMostFds];

bool Tracked(int fd) { return fd >= 0 && fd < kMostFds && tracked[fd].load(); }

std::mutex logMutex;
std::atomic<long> calls{0};
std::string lastState = "\x01 never read";

void WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = R().write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
}

// The store's bytes now, read past the counting; nothing when there is no file.
bool ReadStore(std::string& bytes) {
    const int fd = R().open(C().store.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        bytes.append(buffer, static_cast<size_t>(n));
    }
    R().close(fd);
    return true;
}

// Counts one call before it is made; the K-th is never made.
long Before(const char* call, const char* path) {
    const long n = ++calls;
    if (n == C().killAt) ::kill(::getpid(), SIGKILL);
    if (C().log >= 0) {
        std::lock_guard lock(logMutex);
        WriteAll(C().log, "C " + std::to_string(n) + " " + call + " " + (path ? path : "-") + "\n");
    }
    return n;
}

// Logs the store's content after the call when it changed.
void After(long n) {
    if (C().log < 0) return;
    const int saved = errno;
    std::lock_guard lock(logMutex);
    std::string bytes;
    const bool there = ReadStore(bytes);
    std::string state = there ? bytes : std::string("\x01 no file");
    if (state != lastState) {
        lastState = state;
        WriteAll(C().log, "S " + std::to_string(n) + " " + (there ? std::to_string(bytes.size()) : "-1") +
                              "\n" + bytes + "\n");
    }
    errno = saved;
}

void Track(int fd) {
    if (fd >= 0 && fd < kMostFds) tracked[fd] = true;
}

// The mutant "in-place": what a store that writes over its file does, step by step, each step a
// counted call.
int WriteInPlace(const char* temporary) {
    std::string bytes;
    {
        const int in = R().open(temporary, O_RDONLY | O_CLOEXEC);
        if (in < 0) return -1;
        char buffer[65536];
        for (ssize_t n; (n = ::read(in, buffer, sizeof buffer)) > 0;)
            bytes.append(buffer, static_cast<size_t>(n));
        R().close(in);
    }
    const char* store = C().store.c_str();
    long n = Before("open", store);
    const int fd = R().open(store, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    After(n);
    if (fd < 0) return -1;
    n = Before("write", store);
    WriteAll(fd, bytes);
    After(n);
    n = Before("fsync", store);
    R().fsync(fd);
    After(n);
    R().close(fd);
    n = Before("unlink", temporary);
    R().unlink(temporary);
    After(n);
    return 0;
}

bool IsBackupStep(const char* path) {
    return path && StartsWithStore(path, ".bak") && (EndsWith(path, ".bak") || EndsWith(path, ".bak.tmp"));
}

int DoRename(const char* from, const char* to, int (*real)(const char*, const char*)) {
    if (!Ours(from) && !Ours(to)) return real(from, to);
    if (C().inPlace && to == C().store && from && StartsWithStore(from, ".part-")) return WriteInPlace(from);
    const long n = Before("rename", to);
    const int result = C().noBackup && IsBackupStep(to) ? 0 : real(from, to);
    After(n);
    return result;
}

int RealRename(const char* from, const char* to) { return R().rename(from, to); }

// Opens through `open` (the real call); a file of the store's counts as a call, and its
// descriptor is tracked for the calls that follow on it.
template <class Open>
int CountOpen(const char* path, Open open) {
    if (!Ours(path)) return open();
    const long n = Before("open", path);
    const int fd = open();
    Track(fd);
    After(n);
    return fd;
}

}  // namespace

extern "C" {

// The mode an open call carries only when it may create a file.
#define WHIRLWOOD_OPEN_MODE(flags, mode)   \
    mode_t mode = 0;                       \
    if ((flags) & (O_CREAT | O_TMPFILE)) { \
        va_list args;                      \
        va_start(args, flags);             \
        mode = va_arg(args, mode_t);       \
        va_end(args);                      \
    }

int open(const char* path, int flags, ...) {
    WHIRLWOOD_OPEN_MODE(flags, mode)
    return CountOpen(path, [&] { return R().open(path, flags, mode); });
}

int open64(const char* path, int flags, ...) {
    WHIRLWOOD_OPEN_MODE(flags, mode)
    return CountOpen(path, [&] { return R().open64(path, flags, mode); });
}

int openat(int dir, const char* path, int flags, ...) {
    WHIRLWOOD_OPEN_MODE(flags, mode)
    return CountOpen(path, [&] { return R().openat(dir, path, flags, mode); });
}

int openat64(int dir, const char* path, int flags, ...) {
    WHIRLWOOD_OPEN_MODE(flags, mode)
    return CountOpen(path, [&] { return R().openat64(dir, path, flags, mode); });
}

#undef WHIRLWOOD_OPEN_MODE

int close(int fd) {
    if (fd >= 0 && fd < kMostFds) tracked[fd] = false;
    return R().close(fd);
}

ssize_t write(int fd, const void* bytes, size_t count) {
    if (!Tracked(fd)) return R().write(fd, bytes, count);
    const long n = Before("write", nullptr);
    const ssize_t result = R().write(fd, bytes, count);
    After(n);
    return result;
}

int fsync(int fd) {
    if (!Tracked(fd)) return R().fsync(fd);
    const long n = Before("fsync", nullptr);
    const int result = R().fsync(fd);
    After(n);
    return result;
}

int fdatasync(int fd) {
    if (!Tracked(fd)) return R().fdatasync(fd);
    const long n = Before("fdatasync", nullptr);
    const int result = R().fdatasync(fd);
    After(n);
    return result;
}

int ftruncate(int fd, off_t length) {
    if (!Tracked(fd)) return R().ftruncate(fd, length);
    const long n = Before("ftruncate", nullptr);
    const int result = R().ftruncate(fd, length);
    After(n);
    return result;
}

int truncate(const char* path, off_t length) {
    if (!Ours(path)) return R().truncate(path, length);
    const long n = Before("truncate", path);
    const int result = R().truncate(path, length);
    After(n);
    return result;
}

int rename(const char* from, const char* to) { return DoRename(from, to, RealRename); }

int renameat(int fromDir, const char* from, int toDir, const char* to) {
    if (!Ours(from) && !Ours(to)) return R().renameat(fromDir, from, toDir, to);
    const long n = Before("rename", to);
    const int result = R().renameat(fromDir, from, toDir, to);
    After(n);
    return result;
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned int flags) {
    if (!Ours(from) && !Ours(to)) return R().renameat2(fromDir, from, toDir, to, flags);
    const long n = Before("rename", to);
    const int result = R().renameat2(fromDir, from, toDir, to, flags);
    After(n);
    return result;
}

int link(const char* existing, const char* to) {
    if (!Ours(existing) && !Ours(to)) return R().link(existing, to);
    const long n = Before("link", to);
    const int result = C().noBackup && IsBackupStep(to) ? 0 : R().link(existing, to);
    After(n);
    return result;
}

int linkat(int fromDir, const char* existing, int toDir, const char* to, int flags) {
    if (!Ours(existing) && !Ours(to)) return R().linkat(fromDir, existing, toDir, to, flags);
    const long n = Before("link", to);
    const int result = C().noBackup && IsBackupStep(to) ? 0 : R().linkat(fromDir, existing, toDir, to, flags);
    After(n);
    return result;
}

int unlink(const char* path) {
    if (!Ours(path)) return R().unlink(path);
    const long n = Before("unlink", path);
    const int result = R().unlink(path);
    After(n);
    return result;
}

int unlinkat(int dir, const char* path, int flags) {
    if (!Ours(path)) return R().unlinkat(dir, path, flags);
    const long n = Before("unlink", path);
    const int result = R().unlinkat(dir, path, flags);
    After(n);
    return result;
}

int remove(const char* path) {
    if (!Ours(path)) return R().remove(path);
    const long n = Before("unlink", path);
    const int result = R().remove(path);
    After(n);
    return result;
}

}  // extern "C"
