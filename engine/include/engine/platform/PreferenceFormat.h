#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// The text format of the preference store's file. Example:
//
//     whirlwood-preferences 1
//     i HIGHESTSTATE=12
//     s Player\=Name=Zoë\tthe \\ brave
//     crc32 fd7a8e83
//
// The first line names the format and its version. Each entry is one line: its type (`i` a
// 32-bit integer in decimal, `s` a string), a space, the escaped key, `=`, the escaped value.
// Entries are sorted by key (byte order), so the same store always gives the same bytes.
// Escapes: `\\`, `\n`, `\r`, `\t`, `\=` (needed in keys only; in a value `=` is written as
// is) and `\xHH` for the other control bytes (0x00-0x1F, 0x7F). All other bytes, including
// UTF-8, are written as they are. The last line is the CRC-32 (IEEE, as in zlib and PNG) of
// every byte above it, in eight lowercase hex digits, so a truncated, edited or foreign file
// is never taken for a good one.
class PreferenceFormat {
public:
    using Value = std::variant<int32_t, std::string>;
    // Heterogeneous lookup: keys can be looked up by std::string_view without a copy.
    using Entries = std::map<std::string, Value, std::less<>>;

    static constexpr std::string_view FormatName = "whirlwood-preferences";
    static constexpr int Version = 1;

    static std::string Encode(const Entries& entries);

    // The entries of a file, or empty with `error` set to a short reason ("checksum
    // mismatch", "line 3: unknown escape \q", ...).
    static std::optional<Entries> Decode(std::string_view bytes, std::string& error);

    // CRC-32 (polynomial 0xEDB88320, reflected, initial and final value 0xFFFFFFFF).
    static uint32_t Crc32(std::string_view bytes);
};

}  // namespace engine
