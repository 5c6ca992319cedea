// Feeds arbitrary bytes to the preference file's reader. Whatever it takes must survive a
// rewrite: encoded again and read back it gives the same entries, and the rewrite is the one
// canonical text of those entries. Whatever it refuses, it says why in a short line of plain
// text: the reason goes to the terminal, where a byte of the file must not break the line or
// drive the terminal.
//
// A mutated file almost never keeps a matching checksum, so the bytes are also tried as the
// entry lines of a file that is sealed here with the right header and checksum: that is how the
// fuzzer reaches the reading of entries and escapes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/platform/PreferenceFormat.h"

namespace {

using engine::PreferenceFormat;

[[noreturn]] void Broken(const std::string& what) {
    std::fprintf(stderr, "preference format: %s\n", what.c_str());
    std::abort();
}

std::string Sealed(std::string_view lines) {
    std::string file = std::string(PreferenceFormat::FormatName) + " " +
                       std::to_string(PreferenceFormat::Version) + "\n" + std::string(lines);
    if (!lines.empty() && lines.back() != '\n') file += '\n';
    char checksum[16];
    std::snprintf(checksum, sizeof checksum, "%08x", static_cast<unsigned>(PreferenceFormat::Crc32(file)));
    return file + "crc32 " + checksum + "\n";
}

void ExpectRewriteKeeps(std::string_view bytes) {
    std::string error;
    const auto entries = PreferenceFormat::Decode(bytes, error);
    if (!entries) {
        if (error.empty()) Broken("refused without a reason");
        if (error.size() > 100) Broken("a reason of " + std::to_string(error.size()) + " bytes");
        for (const char c : error) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte < 0x20 || byte == 0x7f) Broken("a reason with control byte " + std::to_string(byte));
        }
        return;
    }
    if (!error.empty()) Broken("read, yet with a reason to refuse: " + error);
    const std::string encoded = PreferenceFormat::Encode(*entries);
    std::string again;
    const auto reread = PreferenceFormat::Decode(encoded, again);
    if (!reread) Broken("its own rewrite is refused: " + again);
    if (*reread != *entries) Broken("the rewrite reads back different entries");
    if (PreferenceFormat::Encode(*reread) != encoded) Broken("the rewrite is not canonical");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ExpectRewriteKeeps(bytes);
    ExpectRewriteKeeps(Sealed(bytes));
    return 0;
}
