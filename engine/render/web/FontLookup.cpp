#include "engine/render/FontLookup.h"

#include <mutex>
#include <system_error>

#include <SDL_ttf.h>

#include "render/sdl/FontFaceCheck.h"

namespace engine {

namespace fs = std::filesystem;

// In a browser there is no fontconfig and no font of the system's to read: the only faces are
// the ones packed with the page, in the installed place beside the program's folder.

namespace {

std::mutex& ChoiceLock() {
    static std::mutex lock;
    return lock;
}
std::optional<FontChoice>& Given() {
    static std::optional<FontChoice> choice;
    return choice;
}

}  // namespace

std::optional<FontChoice> FontLookup::Find(const Places& places, std::string& error) {
    if (!places.programFolder || !places.programFolder->is_absolute()) {
        error = "no font to draw text with: the page's own folder is unknown";
        return std::nullopt;
    }
    const fs::path folder = (*places.programFolder / places.installed).lexically_normal();
    const FontChoice packed{{folder / kRegularFile, 0}, {folder / kBoldFile, 0}, false};
    if (FontFaceOpens(packed.regular) && FontFaceOpens(packed.bold)) return packed;
    error = "no font to draw text with: no DejaVu Sans packed at " + folder.string();
    return std::nullopt;
}

void FontLookup::Use(const FontChoice& choice) {
    std::lock_guard<std::mutex> hold(ChoiceLock());
    Given() = choice;
}

bool FontLookup::Chosen() {
    std::lock_guard<std::mutex> hold(ChoiceLock());
    return Given().has_value();
}

std::optional<FontChoice> FontLookup::InUse() {
    std::lock_guard<std::mutex> hold(ChoiceLock());
    return Given();
}

}  // namespace engine
