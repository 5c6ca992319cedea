#include "engine/render/PictureFile.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/platform/PlatformTestFolder.h"

using engine::PictureFile;

namespace {

constexpr std::string_view kRoot = "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 10 10'>";

// A picture of exactly `bytes` bytes: the root, a comment to fill, the end.
std::string PictureOf(size_t bytes) {
    const std::string_view end = "--></svg>";
    std::string text(kRoot);
    text.append("<!--");
    text.append(bytes - text.size() - end.size(), ' ');
    return text.append(end);
}

// The pieces one after the other. Built by appends: g++ 12 at -O3 takes a literal joined to a new
// string for an overflow (-Warray-bounds), which the release check stops on.
std::string Join(std::initializer_list<std::string_view> pieces) {
    std::string text;
    for (const std::string_view piece : pieces) text.append(piece);
    return text;
}

}  // namespace

TEST(PictureFile, TextIsUsableOnlyAsSvgTextWithASizeAndWithinTheCap) {
    struct Case {
        std::string name;
        std::string text;
        std::string_view says;  // empty: usable
    };
    const std::string body = "<rect width='10' height='10'/></svg>";
    const Case cases[] = {
        {"a picture", Join({kRoot, body}), ""},
        {"tabs and both line ends", Join({kRoot, "\r\n\t", body, "\n"}), ""},
        {"UTF-8 in a comment", Join({kRoot, "<!-- \xc3\xa9t\xc3\xa9 -->", body}), ""},
        {"at the cap", PictureOf(PictureFile::kMostBytes), ""},
        {"one byte past the cap", PictureOf(PictureFile::kMostBytes + 1),
         "is 2097153 bytes, more than the 2097152"},
        {"empty", "", "is empty"},
        {"a NUL byte", Join({kRoot, std::string_view("\0", 1), body}), "holds the byte 0x00"},
        {"DEL", Join({kRoot, "\x7f", body}), "holds the byte 0x7f"},
        {"an escape", Join({kRoot, "\x1b[2J", body}), "holds the byte 0x1b"},
        {"no root", Join({"<html>", body}), "has no <svg> element with a size"},
        {"a root without a size", Join({"<svg xmlns='http://www.w3.org/2000/svg'>", body}),
         "has no <svg> element"},
        {"an infinite side", Join({"<svg width='inf' height='1'>", body}), "has no <svg> element"},
        {"past the largest side", Join({"<svg width='16385' height='1'>", body}), "at most 16384 pixels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PictureFile::Check check = PictureFile::InspectText(c.text);
        if (c.says.empty()) {
            EXPECT_EQ(check.verdict, PictureFile::Verdict::Usable) << check.reason;
            EXPECT_EQ(check.reason, "");
        } else {
            EXPECT_EQ(check.verdict, PictureFile::Verdict::Unusable);
            EXPECT_NE(check.reason.find(c.says), std::string::npos) << check.reason;
        }
    }
}

// What is at the path decides before any byte is read: nothing there is missing, and a folder or
// a named pipe is unreadable at once. The pipe is looked at in a child that an alarm ends, so a
// reader that waited for a writer would fail the test rather than hang it.
TEST(PictureFile, AFileIsMissingUnreadableOrItsTextIsChecked) {
    PlatformTestFolder folder;
    std::ofstream(folder / "good.svg") << kRoot << "</svg>";
    std::ofstream(folder / "empty.svg");
    std::filesystem::create_directories(folder / "folder.svg");
    ASSERT_EQ(::mkfifo((folder / "pipe.svg").c_str(), 0644), 0);
    EXPECT_EQ(PictureFile::Inspect(folder / "good.svg").verdict, PictureFile::Verdict::Usable);
    EXPECT_EQ(PictureFile::Inspect(folder / "empty.svg").verdict, PictureFile::Verdict::Unusable);
    EXPECT_EQ(PictureFile::Inspect(folder / "none.svg").verdict, PictureFile::Verdict::Missing);
    const PictureFile::Check inFolder = PictureFile::Inspect(folder / "folder.svg");
    EXPECT_EQ(inFolder.verdict, PictureFile::Verdict::Unreadable);
    EXPECT_EQ(inFolder.reason.rfind("cannot be read (", 0), 0u) << inFolder.reason;

    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(10);
        ::_exit(PictureFile::Inspect(folder / "pipe.svg").verdict == PictureFile::Verdict::Unreadable ? 0
                                                                                                      : 1);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}
