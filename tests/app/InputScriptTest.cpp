/*
 * Checks how replay text becomes input events grouped by frame, and how it is refused when it is
 * malformed or too large. Parse turns text in memory into a script or sets an error, At hands out
 * one frame's events in line order, and Write prints an event back as a line. The first test sends
 * text through all three and parses the result again. The second feeds Parse bad lines, while the
 * last goes through Load with real files, in a child process.
 */
#include "app/InputScript.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/BoundedChild.h"

using engine::InputEvent;
using whirlwood::InputScript;

namespace {

// Joins the events of frames 0 to lastFrame, that frame included. At gives null for a frame
// without input, which then adds nothing. Later events would be dropped silently, so lastFrame
// must be the script's last used frame, 12 below.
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
    // Eight lines make seven events: the line that is only a comment counts for none, while the
    // move with a comment after it still counts.
    EXPECT_EQ(script->Count(), 7u);
    const auto* four = script->At(4);
    ASSERT_NE(four, nullptr);
    ASSERT_EQ(four->size(), 2u);
    EXPECT_EQ((*four)[0].kind, InputEvent::Kind::Press);
    EXPECT_EQ((*four)[1].kind, InputEvent::Kind::Move) << "in the order of the lines";
    EXPECT_FLOAT_EQ((*four)[1].viewPoint.y, 0.2f);
    EXPECT_EQ(script->At(10)->front().kind, InputEvent::Kind::Release);
    EXPECT_FLOAT_EQ(script->At(12)->back().viewPoint.x, 0.5f) << "a tap without coordinates taps the middle";

    std::string written = Written(*script, 12);
    // Floats are written with up to nine significant digits, enough to restore each one exactly.
    // So 0.1 comes back as 0.100000001, while 0.25 is exact in binary and stays short. The bare
    // tap gains its default 0.5 0.5.
    EXPECT_EQ(written,
              "3 tap 0.25 0.75\n4 press 0.5 0.100000001\n4 move 0.5 0.200000003\n9 move 0.5 0.300000012\n"
              "10 release 0.5 0.300000012\n12 key space\n12 tap 0.5 0.5\n");
    // What was written reads back to the very same points.
    auto again = InputScript::Parse(written, "record.txt", error);
    ASSERT_TRUE(again.has_value()) << error;
    EXPECT_EQ(Written(*again, 12), written);
    // Compared exactly, since EXPECT_FLOAT_EQ would let a small rounding drift pass.
    EXPECT_EQ(again->At(9)->front().viewPoint.y, script->At(9)->front().viewPoint.y);
}

TEST(InputScript, AMalformedLineIsAnErrorNamingItsLine) {
    struct Case {
        const char* line;
        const char* says;
    };
    // Each text need only occur within the message. 1e99 is beyond a float and the twenty nines
    // are beyond 64 bits; the long word keeps its first 32 characters, a to z and 012345, before
    // the dots.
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
        // The comment and the good tap put the bad line third, so the expected 3 shows that
        // comment lines are counted too.
        auto script = InputScript::Parse(std::string("# replay\n1 tap\n") + c.line + "\n", "taps.txt", error);
        EXPECT_FALSE(script.has_value()) << c.line;
        // Searching backwards from position 0 can match only at the very start, so this tests a
        // prefix.
        EXPECT_EQ(error.rfind("taps.txt:3: ", 0), 0u) << c.line << " -> " << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.line << " -> " << error;
    }
    std::string error;
    // The length is given because a string built from the bare literal would end at the first NUL.
    EXPECT_FALSE(InputScript::Parse(std::string("0\0\0W 0.5 0.15\n", 14), "taps.txt", error).has_value());
    EXPECT_EQ(error.rfind("taps.txt:1: '0\\x00\\x00W' is not a frame number (expected ", 0), 0u) << error;
}

// An input file is read only up to its kind's bounds, in bytes and in lines, and one past either
// is refused at once with one line saying so, before any of it is parsed. (Ten million lines
// once took 1.6 GB and half a minute to load.)
TEST(InputScript, AFileBeyondTheBoundsIsRefusedAtOnceWithOneLine) {
    struct Case {
        const char* what;
        void (*make)(const std::filesystem::path& file);
        const char* says;  // "" when it loads
    };
    const Case cases[] = {
        {"a million lines",
         [](const auto& file) { std::ofstream(file, std::ios::binary) << std::string(1000000, '\n'); }, ""},
        {"a million and one lines",
         [](const auto& file) { std::ofstream(file, std::ios::binary) << std::string(1000001, '\n'); },
         "more than 1000000 lines"},
        {"ten million taps",
         [](const auto& file) {
             std::ofstream out(file, std::ios::binary);
             // A block is 60,000 bytes, so a thousand make 60,000,000: below the byte bound, which
             // leaves the line bound to refuse the file.
             const std::string block = [] {
                 std::string b;
                 for (int i = 0; i < 10000; ++i) b += "0 tap\n";
                 return b;
             }();
             for (int i = 0; i < 1000; ++i) out << block;
         },
         "more than 1000000 lines"},
        {"a hundred megabytes",
         [](const auto& file) {
             std::ofstream(file).close();
             // Growing the file fills it with zero bytes and no newline, so only the byte bound
             // can apply.
             std::filesystem::resize_file(file, uint64_t{100} << 20);
         },
         "104857600 bytes, more than the 67108864"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto folder = std::filesystem::temp_directory_path() /
                            ("whirlwood-InputScriptBounds-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        const auto file = folder / "taps.txt";
        c.make(file);
        const auto said = folder / "said.txt";
        // The lambda returns just an exit code, so the message travels through said.txt.
        const std::string outcome = InBoundedChild(
            [&] {
                std::string error;
                const auto script = InputScript::Load(file.string(), error);
                std::ofstream(said) << error;
                // Loading must succeed exactly when no message is expected: a refusal that was
                // expected compares false with false and also exits 0.
                return script.has_value() == (*c.says == '\0') ? 0 : 1;
            },
            10, rlim_t{1} << 30);
        EXPECT_EQ(outcome, "exit 0");
        std::ifstream in(said);
        const std::string error((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (*c.says != '\0') {
            EXPECT_EQ(error.find('\n'), std::string::npos) << error;
            EXPECT_EQ(error.rfind(file.string() + ": ", 0), 0u) << error;
            EXPECT_NE(error.find(c.says), std::string::npos) << error;
        }
        std::filesystem::remove_all(folder);
    }
}
