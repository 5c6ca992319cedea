/*
 * Tells whether a window is on an X11 display where no window manager announces itself in the EWMH
 * way. The Xlib functions are looked up by name in the library SDL has loaded, and any step that
 * fails before the question can be put gives false.
 */
#include "window/sdl/BareX11.h"

#include <dlfcn.h>

#include <SDL.h>
#include <SDL_syswm.h>

namespace engine::detail {

bool BareX11::Holds(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    // SDL reads the version to know the struct's layout, so it must be filled in before the call.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    // Already loaded by SDL: this only finds it.
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL | RTLD_NOLOAD);
    if (!xlib) return false;
    using InternAtom = Atom (*)(Display*, const char*, Bool);
    using GetProperty = int (*)(Display*, ::Window, Atom, long, long, Bool, Atom, Atom*, int*, unsigned long*,
                                unsigned long*, unsigned char**);
    using Free = int (*)(void*);
    using DefaultRoot = ::Window (*)(Display*);
    auto internAtom = reinterpret_cast<InternAtom>(dlsym(xlib, "XInternAtom"));
    auto getProperty = reinterpret_cast<GetProperty>(dlsym(xlib, "XGetWindowProperty"));
    auto free = reinterpret_cast<Free>(dlsym(xlib, "XFree"));
    auto defaultRoot = reinterpret_cast<DefaultRoot>(dlsym(xlib, "XDefaultRootWindow"));
    bool bare = false;
    if (internAtom && getProperty && free && defaultRoot) {
        Display* display = info.info.x11.display;
        // A window manager that follows the desktop's conventions (EWMH) names its own window on
        // the root window.
        Atom check = internAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
        Atom type = 0;
        int format = 0;
        unsigned long items = 0;
        unsigned long after = 0;
        unsigned char* value = nullptr;
        // The atom is looked up without creating it, so 0 means that no program on this display
        // has used the name. Otherwise the property is read, and no items means it is not set; a
        // failed read does not count as bare.
        bare = check == 0 || (getProperty(display, defaultRoot(display), check, 0, 1, False, AnyPropertyType,
                                          &type, &format, &items, &after, &value) == Success &&
                              items == 0);
        // This is XFree under a local name, not the C library's free: Xlib allocated the buffer.
        if (value) free(value);
    }
    // Gives back only the reference taken by dlopen above; SDL's own keeps the library loaded.
    dlclose(xlib);
    return bare;
#else
    (void)window;
    return false;
#endif
}

}  // namespace engine::detail
