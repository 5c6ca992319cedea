#pragma once
#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>

// An X server of a test's own (Xvfb), with a window manager over it when asked (openbox, which
// draws title bars), so that a window test sees the same desktop wherever it runs. Both are
// stopped, by their process ids, when it goes.
class PrivateDisplay {
public:
    struct Options {
        int width = 1024;
        int height = 768;
        bool windowManager = false;
        // HOME and the XDG folders of the window manager, never the person's own.
        std::filesystem::path home;
    };

    // Null, with `why`, when Xvfb (or openbox, when asked for) is not installed or does not come
    // up: the one case where a test of it may skip.
    static std::unique_ptr<PrivateDisplay> Start(const Options& options, std::string& why);
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    // ":N", for DISPLAY.
    const std::string& Name() const { return name_; }
    // Environment settings for a program to run there, as a shell prefix: DISPLAY, and HOME and
    // XDG_* under the options' home.
    std::string Environment() const;

private:
    PrivateDisplay() = default;

    std::string name_;
    std::filesystem::path home_;
    pid_t server_ = -1;
    pid_t windowManager_ = -1;
};
