#pragma once
#include <string>

namespace engine {

// A box of the system's own with a line of text and a button to close it, for a program that
// has no window and no terminal to say something on (a copy started from the desktop's menu).
class NoticeBox {
public:
    // Shows `text` under `title` and returns once a person has closed the box: true. False at
    // once, with nothing shown, where nobody could see or close it (SDL's offscreen and dummy
    // video drivers, as tests and headless machines use) or where no box can be made.
    static bool Show(const std::string& title, const std::string& text);
};

}  // namespace engine
