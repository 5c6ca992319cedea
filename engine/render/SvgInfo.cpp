/*
 * Finds an SVG's own size without parsing the whole document. NaturalSize has RootAttributes scan
 * the first svg tag into a map from name to text, converts width and height with Length, and lets
 * the viewBox supply a side that gave no length. The result is empty when a side is still missing
 * or out of range. ReadFile fetches the text through FileReader.
 */
#include "render/SvgInfo.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <map>

namespace engine {

namespace {

// isspace is undefined for negative values other than EOF, which a signed char gives for UTF-8
// bytes beyond ASCII; hence the cast.
bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// The attributes of the root <svg ...> tag, by name.
std::map<std::string, std::string, std::less<>> RootAttributes(std::string_view text) {
    std::map<std::string, std::string, std::less<>> out;
    size_t at = 0;
    while (true) {
        at = text.find("<svg", at);
        if (at == std::string_view::npos) return out;
        size_t after = at + 4;
        // A longer tag name that merely starts with svg is passed over: the name must end here, at
        // a space or a closing bracket.
        if (after < text.size() && (IsSpace(text[after]) || text[after] == '>')) break;
        at = after;
    }
    size_t i = at + 4;
    while (i < text.size() && text[i] != '>') {
        while (i < text.size() && IsSpace(text[i])) ++i;
        size_t nameStart = i;
        while (i < text.size() && text[i] != '=' && text[i] != '>' && !IsSpace(text[i])) ++i;
        std::string name(text.substr(nameStart, i - nameStart));
        while (i < text.size() && IsSpace(text[i])) ++i;
        if (i >= text.size() || text[i] != '=') {
            if (i < text.size() && text[i] != '>') ++i;
            continue;
        }
        ++i;
        while (i < text.size() && IsSpace(text[i])) ++i;
        if (i >= text.size() || (text[i] != '"' && text[i] != '\'')) continue;
        char quote = text[i++];
        // Looking for the same quote that opened the value lets it hold the other kind, or a
        // closing bracket, without ending early.
        size_t valueEnd = text.find(quote, i);
        if (valueEnd == std::string_view::npos) return out;
        // emplace keeps the first value when an attribute name is repeated.
        out.emplace(std::move(name), std::string(text.substr(i, valueEnd - i)));
        i = valueEnd + 1;
    }
    return out;
}

// A number at the front of `s`; advances past it.
std::optional<float> TakeNumber(std::string_view& s) {
    while (!s.empty() && (IsSpace(s.front()) || s.front() == ',')) s.remove_prefix(1);
    float value = 0.0f;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc{}) return std::nullopt;
    // What follows the number stays in s: the unit for Length, the next number for a viewBox.
    s.remove_prefix(static_cast<size_t>(end - s.data()));
    return value;
}

// A length in pixels at 96 dpi; relative units (%, em) say nothing on their own.
std::optional<float> Length(std::string_view s) {
    auto number = TakeNumber(s);
    if (!number) return std::nullopt;
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    static const std::map<std::string_view, float> kUnits = {
        {"", 1.0f},    {"px", 1.0f},          {"pt", 96.0f / 72.0f},
        {"pc", 16.0f}, {"mm", 96.0f / 25.4f}, {"cm", 96.0f / 2.54f},
        {"in", 96.0f}};
    // The unit must match exactly, case included. A bare number counts as pixels, and 72pt gives
    // 72 * 96 / 72 = 96.
    auto unit = kUnits.find(s);
    if (unit == kUnits.end()) return std::nullopt;
    return *number * unit->second;
}

}  // namespace

std::optional<Vector2> SvgInfo::NaturalSize(std::string_view svgText) {
    auto attributes = RootAttributes(svgText);
    std::optional<float> width;
    std::optional<float> height;
    if (auto it = attributes.find("width"); it != attributes.end()) width = Length(it->second);
    if (auto it = attributes.find("height"); it != attributes.end()) height = Length(it->second);
    if (auto it = attributes.find("viewBox"); it != attributes.end()) {
        std::string_view box = it->second;
        auto x = TakeNumber(box);
        auto y = TakeNumber(box);
        auto w = TakeNumber(box);
        auto h = TakeNumber(box);
        if (x && y && w && h) {
            // Each side falls back on its own: width 100% and height 50 with viewBox 0 0 32 48
            // give 32 x 50. All four numbers must parse, though the first two are not used.
            if (!width) width = *w;
            if (!height) height = *h;
        }
    }
    // from_chars reads "inf" and "nan" as numbers; neither is a size, and NaN fails every
    // comparison, so the test is written the way round that refuses it.
    const auto usable = [](std::optional<float> side) {
        return side && std::isfinite(*side) && *side > 0.0f && *side <= kLargestSide;
    };
    if (!usable(width) || !usable(height)) return std::nullopt;
    return Vector2{*width, *height};
}

std::optional<std::string> SvgInfo::ReadFile(const std::filesystem::path& file, FileReader::Status& status,
                                             std::string& reason) {
    std::string text;
    status = FileReader::Read(file, FileReader::kPictureBytes, text, reason);
    if (status != FileReader::Status::Read) return std::nullopt;
    return text;
}

std::optional<std::string> SvgInfo::ReadFile(const std::filesystem::path& file) {
    FileReader::Status status{};
    std::string reason;
    return ReadFile(file, status, reason);
}

}  // namespace engine
