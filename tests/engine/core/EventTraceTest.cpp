#include "engine/core/EventTrace.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/PlatformTestFolder.h"

using engine::EventTrace;
namespace fs = std::filesystem;

namespace {

// The line the trace writes for one string field.
std::string LineOf(const std::string& text) {
    EventTrace trace;
    std::vector<std::string> lines;
    trace.SetObserver([&lines](const std::string& line) { lines.push_back(line); });
    trace.Emit(3, 0.05, "label", {{"text", text}});
    return lines.size() == 1 ? lines[0] : "";
}

}  // namespace

// Text from outside need not be UTF-8; every line must still be JSON. Each ill-formed part (a
// maximal subpart, as the Unicode Standard bounds it) becomes one \ufffd; well-formed text,
// escapes apart, is kept byte for byte.
TEST(EventTrace, EveryStringIsWrittenAsWellFormedJson) {
    struct Case {
        const char* why;
        std::string text;
        std::string json;
    };
    const Case cases[] = {
        {"plain", "Play", R"("Play")"},
        {"quotes, back-slashes and controls", "a\"b\\c\n\t\x01", R"("a\"b\\c\n\t\u0001")"},
        {"well-formed UTF-8 as it is", "Paused \xe2\x80\x94 caf\xc3\xa9 \xf0\x9f\x94\xaa",
         "\"Paused \xe2\x80\x94 caf\xc3\xa9 \xf0\x9f\x94\xaa\""},
        {"a Latin-1 byte", "lat\xe9n", R"("lat\ufffdn")"},
        {"a lone continuation byte", "a\x80z", R"("a\ufffdz")"},
        {"bytes that never start a sequence", "\xc0\xaf\xff", R"("\ufffd\ufffd\ufffd")"},
        {"a sequence cut short at the end", "ab\xe2\x82", R"("ab\ufffd")"},
        {"a sequence cut short by ASCII", "\xf0\x9f\x94z", R"("\ufffdz")"},
        {"a surrogate", "\xed\xa0\x80", R"("\ufffd\ufffd\ufffd")"},
        {"an overlong three-byte form", "\xe0\x80\xaf", R"("\ufffd\ufffd\ufffd")"},
        {"above U+10FFFF", "\xf4\x90\x80\x80", R"("\ufffd\ufffd\ufffd\ufffd")"},
        {"the highest code point", "\xf4\x8f\xbf\xbf", "\"\xf4\x8f\xbf\xbf\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LineOf(c.text), R"({"frame":3,"time":0.05,"event":"label","text":)" + c.json + "}")
            << c.why;
    }
}

// Files are named from a folder: the same name wherever the folder lies, links and all.
TEST(EventTrace, FilesAreNamedRelativeToTheirFolder) {
    PlatformTestFolder root;
    fs::create_directories(root / "data" / "cache");
    fs::create_directory_symlink(root / "data", root / "link");
    struct Case {
        fs::path file;
        fs::path folder;
        std::string named;
    };
    const Case cases[] = {
        {root / "data" / "screenshot.png", root / "data", "screenshot.png"},
        {root / "data" / "cache" / "screenshot.png", root.Path() / "data/", "cache/screenshot.png"},
        {root.Path() / "data" / "cache" / ".." / "shot.png", root / "data", "shot.png"},
        {root / "link" / "cache" / "shot.png", root / "data", "cache/shot.png"},
        {root / "shots" / "end.png", root / "data", "../shots/end.png"},
    };
    for (const Case& c : cases) EXPECT_EQ(EventTrace::RelativePath(c.file, c.folder), c.named) << c.file;
}
