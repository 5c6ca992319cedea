/*
 * Takes the window's X11 id from SDL, has xwininfo write its report to a file, and reads the width
 * and height from that.
 */
#include "support/RealX11Size.h"

#include <cstdlib>
#include <fstream>

#include <SDL.h>
#include <SDL_syswm.h>

std::pair<int, int> RealX11Size(SDL_Window* window, const std::string& display,
                                const std::filesystem::path& scratch) {
    SDL_SysWMinfo info;
    // SDL reads this version to know the struct's layout, so it must be set before the query.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {0, 0};
    const std::filesystem::path out = scratch / "xwininfo.txt";
    const std::string cmd = "xwininfo -display " + display + " -id " +
                            std::to_string(static_cast<unsigned long>(info.info.x11.window)) + " >" +
                            out.string() + " 2>/dev/null";
    if (std::system(cmd.c_str()) != 0) return {0, 0};
    std::ifstream in(out);
    std::string line;
    int width = 0;
    int height = 0;
    while (std::getline(in, line)) {
        // The offsets 9 and 10 are the prefix lengths: "  Width: 640" gives 640.
        if (line.rfind("  Width: ", 0) == 0) width = std::atoi(line.c_str() + 9);
        if (line.rfind("  Height: ", 0) == 0) height = std::atoi(line.c_str() + 10);
    }
    return {width, height};
}
