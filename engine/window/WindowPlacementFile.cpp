#include "engine/window/WindowPlacementFile.h"

#include <charconv>
#include <cstdio>
#include <vector>

#include "engine/platform/FileReader.h"
#include "engine/platform/StorageFlush.h"

#include "platform/WholeFile.h"

namespace engine {

namespace {

// The words of one line, split at single spaces; nothing when there are not exactly `count`.
std::optional<std::vector<std::string_view>> Words(std::string_view line, size_t count) {
    std::vector<std::string_view> words;
    for (size_t start = 0;;) {
        size_t space = line.find(' ', start);
        words.push_back(line.substr(start, space == std::string_view::npos ? space : space - start));
        if (space == std::string_view::npos || words.size() > count) break;
        start = space + 1;
    }
    if (words.size() != count) return std::nullopt;
    return words;
}

std::optional<int> Number(std::string_view word, int least, int most) {
    int value = 0;
    const char* end = word.data() + word.size();
    auto [at, error] = std::from_chars(word.data(), end, value);
    if (word.empty() || error != std::errc() || at != end || value < least || value > most)
        return std::nullopt;
    return value;
}

}  // namespace

std::string WindowPlacementFile::Encode(const WindowPlacement& p) {
    return std::string(kFormatName) + " " + std::to_string(kVersion) + "\n" + std::to_string(p.area.x) + " " +
           std::to_string(p.area.y) + " " + std::to_string(p.area.width) + " " +
           std::to_string(p.area.height) + " " + (p.fullScreen ? "1" : "0") + "\n";
}

std::optional<WindowPlacement> WindowPlacementFile::Decode(std::string_view text) {
    const std::string header = std::string(kFormatName) + " " + std::to_string(kVersion) + "\n";
    if (text.substr(0, header.size()) != header) return std::nullopt;
    text.remove_prefix(header.size());
    if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
    if (text.find('\n') != std::string_view::npos) return std::nullopt;
    auto words = Words(text, 5);
    if (!words) return std::nullopt;
    auto x = Number((*words)[0], -kFarthestPlace, kFarthestPlace);
    auto y = Number((*words)[1], -kFarthestPlace, kFarthestPlace);
    auto width = Number((*words)[2], 1, kLargestSide);
    auto height = Number((*words)[3], 1, kLargestSide);
    auto full = Number((*words)[4], 0, 1);
    if (!x || !y || !width || !height || !full) return std::nullopt;
    return WindowPlacement{{*x, *y, *width, *height}, *full == 1};
}

std::optional<WindowPlacement> WindowPlacementFile::Load(const std::filesystem::path& file) {
    // A regular file of a sensible size, made by the game: a huge or odd file there, or a link,
    // is nobody's window. Nothing there is the first start, and says nothing.
    std::string bytes;
    std::string reason;
    const FileReader::Status status =
        FileReader::Read(file, kLargestFile, bytes, reason, FileReader::Links::Refuse);
    if (status == FileReader::Status::Missing) return std::nullopt;
    if (status != FileReader::Status::Read) {
        std::fprintf(stderr, "window: not reading the window's place from %s: %s\n", file.c_str(),
                     reason.c_str());
        return std::nullopt;
    }
    return Decode(bytes);
}

bool WindowPlacementFile::Save(const std::filesystem::path& file, const WindowPlacement& placement,
                               std::string& reason) {
    if (!WholeFile::Write(file, Encode(placement), reason)) return false;
    // Written as the run ends: nothing waits for it to be kept, but it is sent on its way.
    StorageFlush::Request(file.has_parent_path() ? file.parent_path() : ".", {});
    return true;
}

}  // namespace engine
