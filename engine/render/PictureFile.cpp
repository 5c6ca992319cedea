/*
 * Decides whether a file or a text can serve as an SVG picture, and words the reason when it
 * cannot. Inspect reads the file and turns each read failure into a verdict; what was read goes on
 * to InspectText, which tests for emptiness, length, control bytes and a usable size, in that
 * order. The reasons are sentence endings such as "is empty", for the caller to put a subject
 * before.
 */
#include "engine/render/PictureFile.h"

#include <string>

#include "engine/platform/FileReader.h"

#include "render/SvgInfo.h"

namespace engine {

namespace {

PictureFile::Check Unusable(std::string reason) {
    return {PictureFile::Verdict::Unusable, std::move(reason)};
}

// One hex digit for each half of the byte: 137 splits into 8 and 9 and gives "0x89".
std::string Hex(unsigned char byte) {
    static constexpr char digits[] = "0123456789abcdef";
    return std::string("0x") + digits[byte >> 4] + digits[byte & 0xf];
}

}  // namespace

PictureFile::Check PictureFile::Inspect(const std::filesystem::path& file) {
    std::string bytes;
    std::string reason;
    switch (FileReader::Read(file, kMostBytes, bytes, reason)) {
        case FileReader::Status::Missing:
            return {Verdict::Missing, "is not there"};
        case FileReader::Status::Unreadable:
            return {Verdict::Unreadable, "cannot be read (" + reason + ")"};
        case FileReader::Status::TooLarge: {
            // Nothing of it was read: its size says enough.
            std::error_code ec;
            // This second look at the file can fail, in which case the reason leaves the number
            // out.
            const auto size = std::filesystem::file_size(file, ec);
            std::string why = "is ";
            if (!ec) why.append(std::to_string(size)).append(" bytes, ");
            why.append("more than the ").append(std::to_string(kMostBytes)).append(" a picture may be");
            return Unusable(std::move(why));
        }
        case FileReader::Status::Read:
            break;
    }
    return InspectText(bytes);
}

PictureFile::Check PictureFile::InspectText(std::string_view text) {
    if (text.empty()) return Unusable("is empty");
    // Checked here too, since a text given directly has not passed the reader's limit.
    if (text.size() > kMostBytes) {
        return Unusable("is " + std::to_string(text.size()) + " bytes, more than the " +
                        std::to_string(kMostBytes) + " a picture may be");
    }
    // XML text holds no control bytes but tab and the line ends: one is a binary file (a PNG
    // begins with 0x89 'P' 'N' 'G' 0x0d 0x0a 0x1a) or a damaged one.
    for (const char c : text) {
        // Where char is signed, UTF-8 bytes from 0x80 up would be negative and count as control
        // bytes.
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') || byte == 0x7f) {
            return Unusable("holds the byte " + Hex(byte) + ", so it is not SVG text");
        }
    }
    if (!SvgInfo::NaturalSize(text)) {
        return Unusable(
            "has no <svg> element with a size: width and height, or a viewBox, of more than 0 and at most " +
            std::to_string(static_cast<int>(SvgInfo::kLargestSide)) + " pixels");
    }
    return {};
}

}  // namespace engine
