#pragma once
#include <string>

namespace engine {

// The system's web browser, as far as the app can reach it.
class Browser {
public:
    // Hands `url` to the system to open; false when nothing could open it (no window system,
    // no browser or opener installed). The address is the caller's to check.
    static bool Open(const std::string& url);
};

}  // namespace engine
