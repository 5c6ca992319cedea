#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "game/content/ContentError.h"

// Helpers of the tests of hand-written content files: a fixture text edited in one place, the
// line a marker stands on, and the check that a bad edit is refused where it was made.
namespace content_cases {

// text with its first `from` replaced by `to`.
inline std::string Edited(std::string_view text, std::string_view from, std::string_view to) {
    std::string edited(text);
    const std::size_t at = edited.find(from);
    if (at == std::string::npos) {
        ADD_FAILURE() << "fixture has no \"" << from << "\"";
        return edited;
    }
    return edited.replace(at, from.size(), to);
}

// The 1-based line of text on which marker begins.
inline uint32_t LineOf(std::string_view text, std::string_view marker) {
    const std::size_t at = text.find(marker);
    if (at == std::string_view::npos) {
        ADD_FAILURE() << "edited fixture has no \"" << marker << "\"";
        return 0;
    }
    return 1 + static_cast<uint32_t>(
                   std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
}

// A fixture edited to be wrong, and where and how the error must say so.
struct BadCase {
    std::string_view name;
    std::string_view from;
    std::string_view to;
    std::string_view field;
    std::string_view lineOf;   // the error must point at the line holding this text
    std::string_view mention;  // and say this, when not empty
};

// error, from loading the edited text out of file, names row's field and line, in one line of
// plain text that begins "<file>:<line>: <field>: " and goes on to say what is wrong.
inline void ExpectRefused(const VarnelGames::ContentError* error, std::string_view text,
                          const std::string& file, const BadCase& row) {
    if (!error) {
        ADD_FAILURE() << "loaded without complaint";
        return;
    }
    const uint32_t line = LineOf(text, row.lineOf);
    EXPECT_EQ(error->Field, row.field);
    EXPECT_EQ(error->Line, line);
    const std::string formatted = error->Format();
    const std::string prefix = file + ":" + std::to_string(line) + ": " + std::string(row.field) + ": ";
    EXPECT_EQ(formatted.rfind(prefix, 0), 0u) << formatted;
    EXPECT_GT(formatted.size(), prefix.size()) << "no explanation";
    EXPECT_EQ(std::count_if(formatted.begin(), formatted.end(),
                            [](unsigned char c) { return c < 0x20 || c == 0x7f; }),
              0)
        << formatted;
    EXPECT_NE(error->Message.find(row.mention), std::string::npos) << formatted;
}

}  // namespace content_cases
