#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// One face in a font file; a collection (.ttc) holds several, told apart by their index.
struct FontFace {
    std::filesystem::path file;
    long index = 0;
    bool operator==(const FontFace&) const = default;
};

// The two faces all text is drawn in.
struct FontChoice {
    FontFace regular;
    FontFace bold;
    // No bold face was to be had: bold text is drawn in the regular one.
    bool boldIsRegular = false;
    bool operator==(const FontChoice&) const = default;
};

// Where the fonts text is drawn in come from, in the order a player would expect: the ones
// installed with the program (DejaVu Sans and its bold, in `installed` beside the program's
// folder, as its assets are), then fontconfig's DejaVu Sans and DejaVu Sans Bold, then
// fontconfig's best sans-serif face and its bold. A face counts only when SDL_ttf can open it,
// so a damaged file or one fontconfig lists but cannot be read gives way to the next place.
class FontLookup {
public:
    static constexpr const char* kRegularFile = "DejaVuSans.ttf";
    static constexpr const char* kBoldFile = "DejaVuSans-Bold.ttf";

    struct Places {
        // The folder of the running program; without it (or relative) the installed fonts are
        // not looked for.
        std::optional<std::filesystem::path> programFolder;
        std::filesystem::path installed;  // relative to programFolder
    };

    // The faces to draw in; otherwise nothing, and `error` names every place looked at (the
    // caller adds what the user can do). fontconfig's configuration is read afresh, from
    // FONTCONFIG_FILE when that is set. Nothing here throws.
    static std::optional<FontChoice> Find(const Places& places, std::string& error);

    // The process's faces, found once at its start, before any text is drawn.
    static void Use(const FontChoice& choice);
    static bool Chosen();
    // The faces to draw in: the ones given to Use; before that (a program of the engine alone),
    // fontconfig's, looked up at the first call. Nothing when there is no font at all.
    static std::optional<FontChoice> InUse();
};

}  // namespace engine
