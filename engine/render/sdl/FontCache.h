#pragma once
#include <map>
#include <string>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace engine {

// The fonts text is drawn in, opened once per (weight, pixel size): DejaVu Sans, regular and
// bold, from Debian's fonts-dejavu-core. A font that cannot be opened is said once on stderr;
// Get then returns null and the text is not drawn.
class FontCache {
public:
    static constexpr const char* kRegularFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBoldFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    FontCache();
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    TTF_Font* Get(bool bold, int pixels);

private:
    std::map<std::pair<bool, int>, TTF_Font*> fonts_;
    bool ready_ = false;
    bool reported_ = false;
};

}  // namespace engine
