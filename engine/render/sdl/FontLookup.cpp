#include "engine/render/FontLookup.h"

#include <fontconfig/fontconfig.h>

#include <mutex>
#include <system_error>

#include <SDL_ttf.h>

#include "render/sdl/FontFaceCheck.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

struct ConfigHandle {
    FcConfig* config = FcInitLoadConfigAndFonts();
    ~ConfigHandle() {
        if (config) FcConfigDestroy(config);
    }
};

struct Wanted {
    const char* pattern;  // in fontconfig's own syntax
    const char* family;   // a face of this family only; null: whatever fontconfig ranks first
    bool bold;
};

bool HasFamily(FcPattern* font, const char* family) {
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        if (FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family)) == 0) return true;
    }
    return false;
}

// `font` when it is upright, an outline (bitmap fonts do not scale to the screen), of the
// weight and family asked for, and SDL_ttf opens it.
std::optional<FontFace> Acceptable(FcPattern* font, const Wanted& wanted) {
    FcChar8* file = nullptr;
    FcBool outline = FcFalse;
    int weight = 0;
    int slant = 0;
    int index = 0;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) return std::nullopt;
    if (FcPatternGetBool(font, FC_OUTLINE, 0, &outline) != FcResultMatch || !outline) return std::nullopt;
    if (FcPatternGetInteger(font, FC_WEIGHT, 0, &weight) != FcResultMatch) return std::nullopt;
    if (FcPatternGetInteger(font, FC_SLANT, 0, &slant) != FcResultMatch || slant != FC_SLANT_ROMAN)
        return std::nullopt;
    if (FcPatternGetInteger(font, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
    // A semibold face still reads as bold beside the regular one; a light face as regular does
    // not matter, the ranking puts the regular weight first where there is one.
    if (wanted.bold != (weight >= FC_WEIGHT_DEMIBOLD)) return std::nullopt;
    if (wanted.family && !HasFamily(font, wanted.family)) return std::nullopt;
    FontFace face{fs::path(reinterpret_cast<const char*>(file)), index};
    if (!FontFaceOpens(face)) return std::nullopt;
    return face;
}

// The first acceptable face in fontconfig's ranking for `wanted`. Its best match is tried
// first: the ranking of every font on the machine is needed only when that one will not do.
std::optional<FontFace> Match(FcConfig* config, const Wanted& wanted) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(wanted.pattern));
    if (!pattern) return std::nullopt;
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    std::optional<FontFace> found;
    if (FcPattern* best = FcFontMatch(config, pattern, &result)) {
        found = Acceptable(best, wanted);
        FcPatternDestroy(best);
    }
    FcFontSet* ranked = found ? nullptr : FcFontSort(config, pattern, FcFalse, nullptr, &result);
    FcPatternDestroy(pattern);
    if (ranked) {
        for (int i = 0; i < ranked->nfont && !found; ++i) found = Acceptable(ranked->fonts[i], wanted);
        FcFontSetDestroy(ranked);
    }
    return found;
}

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
    std::string looked;
    // A relative program folder would be read against the working folder: never the place of
    // an installed program's files.
    if (places.programFolder && places.programFolder->is_absolute()) {
        const fs::path folder = (*places.programFolder / places.installed).lexically_normal();
        const FontChoice installed{{folder / kRegularFile, 0}, {folder / kBoldFile, 0}, false};
        if (FontFaceOpens(installed.regular) && FontFaceOpens(installed.bold)) return installed;
        looked = "no DejaVu Sans at " + folder.string() + ", and ";
    }

    ConfigHandle fontconfig;
    if (!fontconfig.config) {
        error = "no font to draw text with: " + looked + "fontconfig cannot read its configuration";
        return std::nullopt;
    }
    auto regular = Match(fontconfig.config, {"DejaVu Sans", "DejaVu Sans", false});
    auto bold = Match(fontconfig.config, {"DejaVu Sans:bold", "DejaVu Sans", true});
    if (regular && bold) return FontChoice{*regular, *bold, false};

    regular = Match(fontconfig.config, {"sans-serif", nullptr, false});
    if (!regular) {
        error = "no font to draw text with: " + looked +
                "fontconfig has neither DejaVu Sans nor any sans-serif font";
        return std::nullopt;
    }
    bold = Match(fontconfig.config, {"sans-serif:bold", nullptr, true});
    if (!bold) return FontChoice{*regular, *regular, true};
    return FontChoice{*regular, *bold, false};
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
    {
        std::lock_guard<std::mutex> hold(ChoiceLock());
        if (Given()) return Given();
    }
    static const std::optional<FontChoice> fontconfigs = [] {
        std::string ignored;
        return Find({}, ignored);
    }();
    return fontconfigs;
}

}  // namespace engine
