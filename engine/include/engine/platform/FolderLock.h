#pragma once

#include <filesystem>
#include <string>

namespace engine {

// Keeps a second copy of the game off a data folder while one uses it: two copies saving the
// same progress would each overwrite what the other earned. The lock is the kernel's (flock) on
// a file in the folder, so it goes with the process that held it, however that process ended:
// a copy that was killed never keeps the next start out.
class FolderLock {
public:
    enum class State {
        Held,         // this process has the folder to itself until the lock is destroyed
        InUse,        // another process holds it
        Unavailable,  // no lock could be made (the folder is missing or read-only, the lock
                      // file is not a plain file): no one else is known to hold it
    };

    static constexpr const char* kFileName = "whirlwood.lock";

    // Tries the lock without waiting for it. A missing folder is not made: no one is using it.
    static FolderLock Take(const std::filesystem::path& folder);

    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

    State Result() const { return state_; }
    // Why the lock is Unavailable, in words; empty otherwise.
    const std::string& Reason() const { return reason_; }

private:
    FolderLock(State state, int fd, std::string reason)
        : state_(state), fd_(fd), reason_(std::move(reason)) {}

    State state_;
    int fd_;
    std::string reason_;
};

}  // namespace engine
