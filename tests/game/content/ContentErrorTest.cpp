/*
 * Builds a ContentError from each field and message pair and checks that Format writes control
 * bytes as \x and two hex digits, while spaces and bytes from 0x80 up pass through.
 */
#include "game/content/ContentError.h"

#include <string>

#include <gtest/gtest.h>

namespace VarnelGames {
namespace {

TEST(ContentError, FormatKeepsTheLineOneLineAndShowsControlBytes) {
    struct Case {
        std::string field;
        // Held as std::string with a length given, so the 8-byte text keeps what follows its zero
        // byte.
        std::string message;
        std::string shown;  // after "stages.toml:7: "
    };
    for (const Case& c : {
             Case{"boss[0].BossName", "fine text", "boss[0].BossName: fine text"},
             Case{"a\nb", "c\r\nd", "a\\x0ab: c\\x0d\\x0ad"},
             Case{"tab\there", std::string("nul\0byte", 8), "tab\\x09here: nul\\x00byte"},
             Case{"esc", "\x1b[2Jcleared\x7f", "esc: \\x1b[2Jcleared\\x7f"},
             Case{"unit", "\x1f \x20", "unit: \\x1f  "},
             // Bytes from 0x80 on are UTF-8 text, shown as they are.
             Case{"name", "Zoë \xff", "name: Zoë \xff"},
         }) {
        SCOPED_TRACE(c.shown);
        const ContentError error{"stages.toml", 7, 3, c.field, c.message};
        EXPECT_EQ(error.Format(), "stages.toml:7: " + c.shown);
    }
}

}  // namespace
}  // namespace VarnelGames
