/*
 * Pins the text format of preferences from both sides: the exact bytes Encode produces, and the
 * exact reason Decode gives for refusing a file. Expected files are built by WithChecksum, which
 * appends a matching CRC line, so a refusal can be blamed on the entry or header under test. The
 * checksum function itself is tied to published check values, which keeps the helper from merely
 * agreeing with a wrong implementation.
 */
#include "engine/platform/PreferenceFormat.h"

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

using engine::PreferenceFormat;

namespace {

// A file body with a correct checksum line, so that only the content itself can be wrong.
std::string WithChecksum(const std::string& body) {
    // Eight hex digits and the terminating NUL; %08x pads small checksums with zeros to that
    // width.
    char checksum[9];
    std::snprintf(checksum, sizeof checksum, "%08x", static_cast<unsigned>(PreferenceFormat::Crc32(body)));
    return body + "crc32 " + checksum + "\n";
}

}  // namespace

TEST(PreferenceFormat, WritesSortedEscapedEntriesAndAChecksumLine) {
    // The keys go in unsorted and come out in byte order: 0x01, then 'H', then 'a', then 'z'.
    // Between them they need the escapes for '=', newline, tab, backslash and a control byte,
    // while the UTF-8 in the value stays as it is.
    PreferenceFormat::Entries entries;
    entries["zeta"] = int32_t{-7};
    entries["a=b"] = std::string("line1\nline2\tx=y\\");
    entries["HIGHESTSTATE"] = int32_t{12};
    entries[std::string("\x01", 1)] = std::string("Zoë");
    const std::string encoded = PreferenceFormat::Encode(entries);
    EXPECT_EQ(encoded, WithChecksum("whirlwood-preferences 1\n"
                                    "s \\x01=Zoë\n"
                                    "i HIGHESTSTATE=12\n"
                                    "s a\\=b=line1\\nline2\\tx=y\\\\\n"
                                    "i zeta=-7\n"));
    std::string error;
    EXPECT_EQ(PreferenceFormat::Decode(encoded, error), entries) << error;
    // An empty set of entries still yields a header and a checksum line.
    EXPECT_EQ(PreferenceFormat::Encode({}), WithChecksum("whirlwood-preferences 1\n"));
}

TEST(PreferenceFormat, ChecksumIsTheStandardCrc32) {
    // The usual check value, so any CRC-32 tool can verify a file by hand.
    EXPECT_EQ(PreferenceFormat::Crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(PreferenceFormat::Crc32(""), 0u);
}

TEST(PreferenceFormat, RefusesContentThatItNeverWrites) {
    struct Case {
        const char* name;
        std::string file;
        const char* reason;
    };
    const std::string header = "whirlwood-preferences 1\n";
    const Case cases[] = {
        {"unknown type", WithChecksum(header + "f pi=3.14\n"), "line 2: not an entry"},
        {"no '='", WithChecksum(header + "i count\n"), "line 2: no '=' after the key"},
        {"integer too big", WithChecksum(header + "i n=2147483648\n"), "line 2: not a 32-bit integer"},
        {"integer with a plus", WithChecksum(header + "i n=+1\n"), "line 2: not a 32-bit integer"},
        {"empty integer", WithChecksum(header + "i n=\n"), "line 2: not a 32-bit integer"},
        {"unknown escape", WithChecksum(header + "s k=\\q\n"), "line 2: unknown escape \\q"},
        {"short hex escape", WithChecksum(header + "s k=\\x4\n"), "line 2: bad \\x escape"},
        {"escape at the end", WithChecksum(header + "s k=abc\\\n"), "line 2: escape at end of line"},
        {"raw tab", WithChecksum(header + "s k=a\tb\n"), "line 2: raw control byte"},
        {"key twice", WithChecksum(header + "i k=1\ns k=x\n"), "line 3: key appears twice"},
        {"uppercase checksum", header + "crc32 ABCDEF01\n", "malformed checksum line"},
        {"text after the checksum", WithChecksum(header) + "more\n",
         "no checksum line at the end (cut short?)"},
        {"no final newline", header + "crc32 00000000", "no checksum line at the end (cut short?)"},
        {"header only", header, "no checksum line at the end (cut short?)"},
        {"other version", WithChecksum("whirlwood-preferences 2\n"), "unsupported version 2"},
        {"foreign file", "[settings]\nvolume=3\n", "not a preferences file"},
        // The reason goes to the terminal: bytes of the file in it are shown, never sent as they
        // are. A NUL after a backslash once cut the line short there.
        {"escaped NUL", WithChecksum(header + std::string("s k=\\\0x\n", 8)),
         "line 2: unknown escape: \\ followed by byte 0x00"},
        {"escaped terminal escape", WithChecksum(header + "s k=\\\x1b[2J\n"),
         "line 2: unknown escape: \\ followed by byte 0x1b"},
        {"escaped delete", WithChecksum(header + "i k\\\x7f=1\n"),
         "line 2: unknown escape: \\ followed by byte 0x7f"},
        {"version with control bytes", WithChecksum("whirlwood-preferences \x1b[2J\r\n"),
         "unsupported version \\x1b[2J\\x0d"},
        {"long version", WithChecksum("whirlwood-preferences " + std::string(40, '9') + "\n"),
         "unsupported version 9999999999999999..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        // Decode reports failure through an empty optional and the reason through the string; both
        // are checked, so a file refused for the wrong cause fails too.
        EXPECT_FALSE(PreferenceFormat::Decode(c.file, error).has_value());
        EXPECT_EQ(error, c.reason);
    }
}
