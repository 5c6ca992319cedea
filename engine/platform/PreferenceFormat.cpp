/*
 * Turns preference entries into checksummed text and back. The text is a header with name and
 * version, one line per entry ("i key=number" or "s key=text"), and a last line with the CRC-32 of
 * everything above it. Escaping keeps line breaks out of keys and values, so Decode can split the
 * text into lines before it unescapes them. Decode checks the header, then the checksum, then the
 * entries, and the first failure ends it with a reason and no entries.
 */
#include "engine/platform/PreferenceFormat.h"

#include <array>
#include <charconv>
#include <cstdio>

namespace engine {

namespace {

constexpr std::string_view checksumPrefix = "crc32 ";
constexpr char hexDigits[] = "0123456789abcdef";

// Builds the table for the bit-reflected CRC-32 polynomial at compile time. Each entry is the
// effect of eight one-bit steps on a byte: 128 is shifted down to 1 in seven steps, and the eighth
// turns it into 0xEDB88320.
constexpr std::array<uint32_t, 256> MakeCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int bit = 0; bit < 8; ++bit) {
            c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1u) : c >> 1u;
        }
        table[i] = c;
    }
    return table;
}

constexpr std::array<uint32_t, 256> crcTable = MakeCrcTable();

// Bytes from 0x80 up are not control bytes here, so UTF-8 text passes through unescaped.
bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

// Two lowercase hex digits.
std::string Hex(unsigned char byte) { return {hexDigits[byte >> 4u], hexDigits[byte & 0xFu]}; }

// Bytes of the file quoted in a reason, which ends up on the terminal: a control byte is shown
// as \xHH, so that it neither cuts nor breaks the line nor drives the terminal, and a long run
// is cut short after `most` bytes.
std::string Shown(std::string_view bytes, size_t most) {
    std::string out;
    // The limit counts input bytes, not printed characters: 16 control bytes come out as 64
    // characters.
    for (size_t i = 0; i < bytes.size() && i < most; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (IsControl(byte)) {
            out += "\\x" + Hex(byte);
        } else {
            out += bytes[i];
        }
    }
    if (bytes.size() > most) out += "...";
    return out;
}

// The counterpart of Unescape: an escape added here needs a case there, or Decode refuses the
// file.
void AppendEscaped(std::string& out, std::string_view text, bool isKey) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '=':
                // Only a key needs this, since its first bare '=' ends it. Key "a=b" with text
                // "c=d" becomes "s a\=b=c=d".
                out += isKey ? "\\=" : "=";
                break;
            default:
                if (IsControl(byte)) {
                    out += "\\x";
                    out += hexDigits[byte >> 4u];
                    out += hexDigits[byte & 0xFu];
                } else {
                    out += c;
                }
        }
    }
}

// Takes both cases of hex letters, and answers -1 for anything else.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads escaped text from `pos`: a key stops at the first unescaped '=', a value runs to the
// end of the line.
std::optional<std::string> Unescape(std::string_view line, size_t& pos, bool isKey, std::string& error) {
    std::string out;
    while (pos < line.size()) {
        const char c = line[pos];
        // `pos` stays on the '=', and the caller steps over it.
        if (isKey && c == '=') {
            return out;
        }
        // AppendEscaped never leaves a control byte bare, so one found here did not come from
        // Encode.
        if (IsControl(static_cast<unsigned char>(c))) {
            error = "raw control byte";
            return std::nullopt;
        }
        ++pos;
        if (c != '\\') {
            out += c;
            continue;
        }
        if (pos >= line.size()) {
            error = "escape at end of line";
            return std::nullopt;
        }
        const char e = line[pos++];
        switch (e) {
            case '\\':
                out += '\\';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case '=':
                out += '=';
                break;
            case 'x': {
                // Each digit has its own bounds check, so a line ending in "\x4" is refused
                // without reading past its end.
                const int high = pos < line.size() ? HexValue(line[pos]) : -1;
                const int low = pos + 1 < line.size() ? HexValue(line[pos + 1]) : -1;
                if (high < 0 || low < 0) {
                    error = "bad \\x escape";
                    return std::nullopt;
                }
                // "\x1b" gives 1 * 16 + 11 = 27.
                out += static_cast<char>(high * 16 + low);
                pos += 2;
                break;
            }
            default:
                error = IsControl(static_cast<unsigned char>(e))
                            ? "unknown escape: \\ followed by byte 0x" + Hex(static_cast<unsigned char>(e))
                            : std::string("unknown escape \\") + e;
                return std::nullopt;
        }
    }
    // Only a key can fail by reaching the end of the line; for a value that is the normal finish.
    if (isKey) {
        error = "no '=' after the key";
        return std::nullopt;
    }
    return out;
}

std::optional<int32_t> ParseInt(std::string_view text) {
    int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, failure] = std::from_chars(text.data(), end, value);
    // The whole text must be one number in range: "12a" stops early, 2147483648 overflows, and
    // from_chars takes neither a leading '+' nor spaces.
    if (failure != std::errc() || stop != end || text.empty()) {
        return std::nullopt;
    }
    return value;
}

std::string Header() {
    return std::string(PreferenceFormat::FormatName) + " " + std::to_string(PreferenceFormat::Version);
}

bool DecodeEntry(std::string_view line, PreferenceFormat::Entries& entries, std::string& error) {
    // The length is tested first, so that an empty or one-character line is never indexed past its
    // end.
    if (line.size() < 2 || (line[0] != 'i' && line[0] != 's') || line[1] != ' ') {
        error = "not an entry";
        return false;
    }
    size_t pos = 2;
    auto key = Unescape(line, pos, true, error);
    if (!key) {
        return false;
    }
    ++pos;  // the '='
    PreferenceFormat::Value value;
    if (line[0] == 'i') {
        const auto number = ParseInt(line.substr(pos));
        if (!number) {
            error = "not a 32-bit integer";
            return false;
        }
        value = *number;
    } else {
        auto text = Unescape(line, pos, false, error);
        if (!text) {
            return false;
        }
        value = std::move(*text);
    }
    // emplace keeps the entry already there, and a repeated key fails the whole decode instead of
    // silently choosing one value.
    if (!entries.emplace(std::move(*key), std::move(value)).second) {
        error = "key appears twice";
        return false;
    }
    return true;
}

}  // namespace

// The usual CRC-32: the register starts as all ones and is inverted at the end, and each byte
// picks a table entry through the low eight bits. Empty input gives 0.
uint32_t PreferenceFormat::Crc32(std::string_view bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc = crcTable[(crc ^ static_cast<unsigned char>(c)) & 0xFFu] ^ (crc >> 8u);
    }
    return crc ^ 0xFFFFFFFFu;
}

std::string PreferenceFormat::Encode(const Entries& entries) {
    std::string out = Header() + "\n";
    for (const auto& [key, value] : entries) {
        const bool isInt = std::holds_alternative<int32_t>(value);
        out += isInt ? "i " : "s ";
        AppendEscaped(out, key, true);
        out += '=';
        if (isInt) {
            out += std::to_string(std::get<int32_t>(value));
        } else {
            AppendEscaped(out, std::get<std::string>(value), false);
        }
        out += '\n';
    }
    char checksum[16];
    // Taken before the checksum line is added, so it covers the header and entries with their
    // newlines. Zero padding keeps it at eight digits, the fixed length Decode expects.
    std::snprintf(checksum, sizeof checksum, "%08x", static_cast<unsigned>(Crc32(out)));
    out += checksumPrefix;
    out += checksum;
    out += '\n';
    return out;
}

std::optional<PreferenceFormat::Entries> PreferenceFormat::Decode(std::string_view bytes,
                                                                  std::string& error) {
    const std::string header = Header();
    const size_t headerEnd = bytes.find('\n');
    const std::string_view firstLine = bytes.substr(0, headerEnd);
    if (firstLine != header) {
        // The name with its space, without the version. A first line that matches this far and
        // ends in a newline is reported as another version; anything else is not a preferences
        // file.
        const std::string_view name = std::string_view(header).substr(0, FormatName.size() + 1);
        error = firstLine.substr(0, name.size()) == name && headerEnd != std::string_view::npos
                    ? "unsupported version " + Shown(firstLine.substr(name.size()), 16)
                    : "not a preferences file";
        return std::nullopt;
    }

    // The checksum line is the last one and ends the file; anything cut off loses it.
    const size_t lastLineStart = bytes.size() >= 2 ? bytes.rfind('\n', bytes.size() - 2) + 1 : 0;
    const std::string_view lastLine = bytes.substr(lastLineStart);
    // Prefix, eight digits and newline: 6 + 8 + 1 = 15 bytes.
    const size_t checksumLength = checksumPrefix.size() + 8 + 1;
    // `bytes` is not empty here, as its first line equals the header, so back() is valid. When no
    // earlier newline exists, rfind gives npos and adding 1 wraps to 0, which means that there is
    // no line after the header.
    if (bytes.back() != '\n' || lastLineStart == 0 || lastLine.size() != checksumLength ||
        lastLine.substr(0, checksumPrefix.size()) != checksumPrefix) {
        error = "no checksum line at the end (cut short?)";
        return std::nullopt;
    }
    uint32_t stored = 0;
    // The bound i + 1 leaves out the newline at the end.
    for (size_t i = checksumPrefix.size(); i + 1 < lastLine.size(); ++i) {
        const char c = lastLine[i];
        const int digit = c >= 'A' && c <= 'F' ? -1 : HexValue(c);  // lowercase only, as written
        if (digit < 0) {
            error = "malformed checksum line";
            return std::nullopt;
        }
        stored = stored * 16u + static_cast<uint32_t>(digit);
    }
    const std::string_view body = bytes.substr(0, lastLineStart);
    // Compared before any entry is read, so a damaged file is reported as such and not as a
    // puzzling error in some line.
    if (Crc32(body) != stored) {
        error = "checksum mismatch";
        return std::nullopt;
    }

    Entries entries;
    size_t lineNumber = 1;
    for (size_t pos = headerEnd + 1; pos < body.size();) {
        // Always finds a newline, because `body` ends just after one. With no entries `pos` starts
        // at the end of `body`, the loop is skipped and the result is an empty set.
        const size_t end = body.find('\n', pos);
        ++lineNumber;
        if (!DecodeEntry(body.substr(pos, end - pos), entries, error)) {
            error = "line " + std::to_string(lineNumber) + ": " + error;
            return std::nullopt;
        }
        pos = end + 1;
    }
    return entries;
}

}  // namespace engine
