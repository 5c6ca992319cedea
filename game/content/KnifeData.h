#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "game/content/ContentError.h"

namespace VarnelGames {

// One knife of the shop, as assets/data/knives.toml describes it.
struct KnifeRecord {
    std::string name;          // as written; in capitals it is the key of the knife's bought flag
    std::string picture;       // an SVG of the art folder, named without .svg
    int32_t price = 0;         // coins
    bool free = false;         // owned without buying
    uint32_t pictureLine = 0;  // the line of `picture` in the file, for messages about the picture
};

// The knives of assets/data/knives.toml, in the order the shop shows them, checked once at load
// so that the shop and the run never meet a knife they cannot show or sell. A file that passes
// holds 1 to kMostKnives knives, the first of them free (a fresh install plays it). A name is
// 1 to kMostNameBytes bytes of printable ASCII, not blank, and not, in capitals, the key of
// anything else the game keeps on the device (the bought flag is stored under it). A picture is
// a picture name (PictureName); a price is 0 to kHighestPrice coins. Names differing only in
// case are allowed and share one bought flag.
struct KnifeData {
    static constexpr std::size_t kMostKnives = 100;
    static constexpr std::size_t kMostNameBytes = 24;
    static constexpr int32_t kHighestPrice = 1'000'000;

    std::vector<KnifeRecord> knives;

    // Reads and checks a knives file. The first problem found is returned; nothing throws.
    static std::variant<KnifeData, ContentError> Load(const std::filesystem::path& file);

    // The same, for text already in memory; file is only used to name the source in errors.
    static std::variant<KnifeData, ContentError> Parse(std::string_view text, const std::string& file);
};

}  // namespace VarnelGames
