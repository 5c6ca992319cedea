#pragma once

namespace engine {

// What happened to the window and the app since the last look, besides input: the app pauses
// on a lost focus and saves before it goes to the background, where a phone may end it unasked.
struct WindowSignals {
    bool quit = false;  // the window was closed, or the system ends the app
    bool focusLost = false;
    bool focusGained = false;
    bool willEnterBackground = false;  // the last moment to save on a phone
    bool didEnterForeground = false;
    bool resized = false;           // the output size changed; the next frame fits itself
    bool exposed = false;           // the system lost the window's pixels: a paused app redraws them
    bool toggleFullScreen = false;  // F11: the window goes full screen, or back

    WindowSignals& operator|=(const WindowSignals& o) {
        quit |= o.quit;
        focusLost |= o.focusLost;
        focusGained |= o.focusGained;
        willEnterBackground |= o.willEnterBackground;
        didEnterForeground |= o.didEnterForeground;
        resized |= o.resized;
        exposed |= o.exposed;
        toggleFullScreen |= o.toggleFullScreen;
        return *this;
    }
};

}  // namespace engine
