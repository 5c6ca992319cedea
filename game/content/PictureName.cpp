/*
 * Checks a picture name's length, then its bytes, and words the first problem found as a message.
 */
#include "game/content/PictureName.h"

#include <algorithm>

namespace VarnelGames {
namespace {

// The dot is left out, so "knife_2.svg" and ".." both fail.
bool IsPictureNameByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

std::string Shown(char c) {
    // Where char is signed, 0xc3 would be negative and index before the start of hex.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7f) {
        static constexpr char hex[] = "0123456789abcdef";
        return std::string("byte 0x") + hex[byte >> 4] + hex[byte & 0xf];
    }
    return std::string("'") + c + "'";
}

}  // namespace

std::string PictureName::Problem(const std::string& name, std::string_view example) {
    const std::string what =
        "; name the SVG in assets/art/ without .svg, in letters, digits, '_' and '-', like \"" +
        std::string(example) + "\"";
    // Tested first, so an overlong name is never quoted back.
    if (name.size() > kMostBytes) {
        return "the picture name is " + std::to_string(name.size()) + " bytes long, more than the " +
               std::to_string(kMostBytes) + " allowed" + what;
    }
    const auto bad = std::find_if_not(name.begin(), name.end(), IsPictureNameByte);
    if (bad != name.end()) {
        return "the picture name \"" + name + "\" holds " + Shown(*bad) + ", which a picture name may not" +
               what;
    }
    // An empty name gets here too, having no bad byte.
    return "";
}

}  // namespace VarnelGames
