#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace VarnelGames {

// A picture named in a content file (a boss, a knife) is an SVG of the art folder, written
// without .svg. The name becomes a file name there: no folder separator, no "..", nothing that
// a file system could refuse or read as something else.
struct PictureName {
    // Long enough for any sensible name, short enough for any file system.
    static constexpr std::size_t kMostBytes = 64;

    // What is wrong with `name` as a picture name, worded for the person editing the file
    // (`example` is a good name to show); empty when it is a good one. A blank name is the
    // reader's to report.
    static std::string Problem(const std::string& name, std::string_view example);
};

}  // namespace VarnelGames
