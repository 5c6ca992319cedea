#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

// File systems of a test's own: a tmpfs of a few kilobytes that fills up, a folder made read-only
// and writable again. Tests run as root, for whom permission bits stop nothing; a read-only or
// full file system stops root too. The test's body runs in a child process in new user and mount
// namespaces, so its mounts are seen by nobody else and go with it.
namespace isolated_mounts {

// What a body found wrong, noted as it goes (a child process cannot report to GoogleTest).
class Checks {
public:
    void That(bool ok, const std::string& what) {
        if (!ok) failures += what + "\n";
    }
    std::string failures;
};

struct Outcome {
    bool ran = false;        // false: namespaces are not available here (skipReason says why)
    std::string skipReason;  //
    std::string failures;    // what the body noted, "" when nothing
};

// Runs `body` in the child process and waits for it.
Outcome Run(const std::function<void(Checks&)>& body);

// Inside the body: a tmpfs of `bytes` at `at`, and a mount made read-only or writable again.
bool MountTmpfs(const std::filesystem::path& at, size_t bytes, std::string& error);
bool SetReadOnly(const std::filesystem::path& at, bool readOnly, std::string& error);

// Inside the body: fills the file system holding `folder` with a file named `name`, to the last
// byte; false when it cannot.
bool FillUp(const std::filesystem::path& folder, const std::string& name);

}  // namespace isolated_mounts

// Runs a body that needs its own mounts, skipping the test (with the reason) where namespaces are
// not available, and failing it with what the body noted.
#define RUN_WITH_ISOLATED_MOUNTS(body)                                        \
    do {                                                                      \
        const isolated_mounts::Outcome outcome_ = isolated_mounts::Run(body); \
        if (!outcome_.ran) GTEST_SKIP() << outcome_.skipReason;               \
        EXPECT_EQ(outcome_.failures, "");                                     \
    } while (false)
