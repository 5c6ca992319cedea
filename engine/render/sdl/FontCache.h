#pragma once
#include <map>
#include <string>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace engine {

// The fonts text is measured and drawn in, opened once per (weight, pixel size): the regular and
// bold faces of FontLookup::InUse (DejaVu Sans where it is found), so the choice is made before
// the first text. A font that cannot be opened is said
// once on stderr for the whole process, whichever cache met it first; Get then returns null and
// the text is not drawn. At most kMostOpen stay open: every size of a window that is resized
// again and again would otherwise keep its font for good, so the one used longest ago is closed
// for a new one. A font from Get is meant for the call at hand, not to be kept past the next Get.
class FontCache {
public:
    FontCache();
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    static constexpr int kMostOpen = 24;

    // The process's fonts, which measuring a text and drawing it share: a text measured to fit
    // its box and then drawn opens its size once and finds the glyphs measuring made. For the
    // main thread only, like the renderer.
    static FontCache& Shared();
    // Font files opened so far in the process, by every cache.
    static unsigned long long Opens();

    TTF_Font* Get(bool bold, int pixels);
    // Fonts open now.
    int OpenCount() const;

private:
    struct Entry {
        TTF_Font* font = nullptr;  // null: it could not be opened, and is not tried again
        unsigned long long lastUsed = 0;
    };
    void CloseLeastRecentlyUsed();

    std::map<std::pair<bool, int>, Entry> fonts_;
    unsigned long long uses_ = 0;
    bool ready_ = false;
};

}  // namespace engine
