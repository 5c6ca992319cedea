/*
 * Shows a simple message box through SDL, and answers false when it could not.
 */
#include "engine/platform/NoticeBox.h"

#include <SDL.h>

namespace engine {

bool NoticeBox::Show(const std::string& title, const std::string& text) {
    // Read from the environment, so the check does not need SDL's video started; the comparison
    // ignores case.
    const char* driver = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && (SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0))
        return false;
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), nullptr) == 0;
}

}  // namespace engine
