/*
 * Checks that a script of timed input survives the trip from text to events and back, and that a
 * bad line is refused with its place named. The first test parses a text, writes it out frame by
 * frame, parses that result again and compares the two; the second feeds in one bad line at a
 * time. Everything works on strings in memory.
 */
#include "app/InputScript.h"

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using engine::InputEvent;
using whirlwood::InputScript;

namespace {

// Goes through frames 0 to lastFrame inclusive, skipping those for which At gives null. Events
// after lastFrame would be dropped silently, so callers pass the script's last frame.
std::string Written(const InputScript& script, uint64_t lastFrame) {
    std::ostringstream out;
    for (uint64_t f = 0; f <= lastFrame; ++f) {
        if (const auto* events = script.At(f)) {
            for (const auto& e : *events) InputScript::Write(out, f, e);
        }
    }
    return out.str();
}

}  // namespace

TEST(InputScript, EveryKindOfInputReadsAndWritesBackTheSame) {
    const std::string text =
        "# a replay\n"
        "3 tap 0.25 0.75\n"
        "4 press 0.5 0.1\n"
        "4 move 0.5 0.2   # dragged up\n"
        "9 move 0.5 0.30000001\n"
        "10 release 0.5 0.30000001\n"
        "12 key space\n"
        "12 tap\n";
    std::string error;
    auto script = InputScript::Parse(text, "taps.txt", error);
    ASSERT_TRUE(script.has_value()) << error;
    // Eight lines, less the one that is only a comment.
    EXPECT_EQ(script->Count(), 7u);
    const auto* four = script->At(4);
    ASSERT_NE(four, nullptr);
    ASSERT_EQ(four->size(), 2u);
    EXPECT_EQ((*four)[0].kind, InputEvent::Kind::Press);
    EXPECT_EQ((*four)[1].kind, InputEvent::Kind::Move) << "in the order of the lines";
    EXPECT_FLOAT_EQ((*four)[1].viewPoint.y, 0.2f);
    EXPECT_EQ(script->At(10)->front().kind, InputEvent::Kind::Release);
    EXPECT_FLOAT_EQ(script->At(12)->back().viewPoint.x, 0.5f) << "a tap without coordinates taps the middle";

    // Points are expected with up to nine significant digits, enough to identify any float: 0.1 is
    // stored as the nearest float and comes out as 0.100000001, while 0.25 is exact and stays
    // short.
    std::string written = Written(*script, 12);
    EXPECT_EQ(written,
              "3 tap 0.25 0.75\n4 press 0.5 0.100000001\n4 move 0.5 0.200000003\n9 move 0.5 0.300000012\n"
              "10 release 0.5 0.300000012\n12 key space\n12 tap 0.5 0.5\n");
    // What was written reads back to the very same points.
    auto again = InputScript::Parse(written, "record.txt", error);
    ASSERT_TRUE(again.has_value()) << error;
    EXPECT_EQ(Written(*again, 12), written);
    // Compared with EXPECT_EQ because EXPECT_FLOAT_EQ would let a small rounding difference pass.
    EXPECT_EQ(again->At(9)->front().viewPoint.y, script->At(9)->front().viewPoint.y);
}

TEST(InputScript, AMalformedLineIsAnErrorNamingItsLine) {
    struct Case {
        const char* line;
        const char* says;
    };
    // The 20-digit frame number is larger than 64 bits can hold, and 1e99 is beyond a float. The
    // last word has 36 characters, of which 32 are shown before the dots.
    const std::vector<Case> cases = {
        {"5 press", "a press takes two coordinates"},
        {"5 move 0.5", "a move takes two coordinates"},
        {"5 release 0.5 0.5 0.5", "a release takes two coordinates"},
        {"5 press 0.5 up", "the press's coordinates are not numbers"},
        {"5 move nan 0.5", "the move's coordinates are not numbers"},
        {"5 release 1e99 0.5", "the release's coordinates are not numbers"},
        {"5 tap 0.5", "a tap takes no coordinates or two"},
        {"5 drag 0.5 0.5", "unknown input 'drag'"},
        {"-1 tap", "'-1' is not a frame number"},
        {"99999999999999999999 tap", "is not a frame number"},
        {"5 key", "a key takes one name"},
        // The line goes to the terminal: bytes of the file are shown, never sent as they are (a
        // NUL once cut the line short), and a long word is cut short.
        {"5\x1b[2J tap", "'5\\x1b[2J' is not a frame number"},
        {"5 \x7f", "unknown input '\\x7f'"},
        {"5 tap\x01", "unknown input 'tap\\x01'"},
        {"5 abcdefghijklmnopqrstuvwxyz0123456789", "unknown input 'abcdefghijklmnopqrstuvwxyz012345...'"},
    };
    for (const Case& c : cases) {
        std::string error;
        auto script = InputScript::Parse(std::string("# replay\n1 tap\n") + c.line + "\n", "taps.txt", error);
        EXPECT_FALSE(script.has_value()) << c.line;
        // Finding the prefix at position 0 means the message starts with it.
        EXPECT_EQ(error.rfind("taps.txt:3: ", 0), 0u) << c.line << " -> " << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.line << " -> " << error;
    }
    std::string error;
    // The length is given because the text holds NUL bytes: without it the string would end after
    // the first "0".
    EXPECT_FALSE(InputScript::Parse(std::string("0\0\0W 0.5 0.15\n", 14), "taps.txt", error).has_value());
    EXPECT_EQ(error.rfind("taps.txt:1: '0\\x00\\x00W' is not a frame number (expected ", 0), 0u) << error;
}
