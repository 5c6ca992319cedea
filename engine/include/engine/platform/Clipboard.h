#pragma once
#include <string>

namespace engine {

// The system clipboard, as far as the app can reach it.
class Clipboard {
public:
    // Puts UTF-8 `text` on the clipboard. Only a running window has one: headless, or before a
    // window has opened, nothing happens and the answer is false.
    static bool SetText(const std::string& text);
};

}  // namespace engine
