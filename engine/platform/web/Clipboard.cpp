#include "engine/platform/Clipboard.h"

#include <emscripten.h>

#include <SDL.h>

namespace engine {

namespace {

// Copies through a hidden text field, the one way a page learns at once whether the text
// reached the system's clipboard (the asynchronous clipboard API answers frames later). SDL's
// browser build keeps the text to itself and says it copied it. The browser allows it shortly
// after a tap or a key, as a press of the game's buttons is; 0 when it refuses.
// clang-format off
EM_JS(int, whirlwood_copy_text, (const char* text), {
    if (typeof document === "undefined" || !document.body) return 0;
    var field = document.createElement("textarea");
    field.value = UTF8ToString(text);
    field.setAttribute("readonly", "");
    field.setAttribute("aria-hidden", "true");
    field.style.cssText =
        "position:fixed;left:0;top:0;width:1px;height:1px;opacity:0;user-select:text;-webkit-user-select:text";
    var focused = document.activeElement;
    document.body.appendChild(field);
    field.select();
    var copied = false;
    try {
        copied = document.execCommand("copy");
    } catch (e) {
        copied = false;
    }
    document.body.removeChild(field);
    if (focused && focused.focus) focused.focus();
    return copied ? 1 : 0;
});
// clang-format on

}  // namespace

bool Clipboard::SetText(const std::string& text) {
    // Headless, as on the desktop, there is no clipboard.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    return whirlwood_copy_text(text.c_str()) == 1;
}

}  // namespace engine
