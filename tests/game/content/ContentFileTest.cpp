/*
 * Checks what ContentFile::Read gives for a path: the text of a small regular file, or an error
 * whose field is "file" for the other things put there. Each case builds its own path, then reads
 * it in a child process under limits. The child reports by its exit status and leaves the error's
 * text in said.txt, where the parent checks the wording.
 */
#include "game/content/ContentFile.h"

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <variant>

#include <gtest/gtest.h>

#include "support/BoundedChild.h"
#include "support/TempFolderTest.h"

using VarnelGames::ContentError;
using VarnelGames::ContentFile;

class ContentFileTest : public TempFolderTest {};

// A content file is read only when it is a regular file of at most a content file's size; a pipe
// or a device in its place, or a file far too large, is an error of the file that says why, at
// once.
TEST_F(ContentFileTest, OnlyARegularFileOfContentSizeIsRead) {
    const ContentFile::Kind kind{"stages", "assets/data/stages.toml"};
    struct Case {
        const char* what;
        void (*make)(const std::filesystem::path& file);
        const char* says;  // "" when it reads
    };
    const Case cases[] = {
        {"a content file", [](const auto& file) { std::ofstream(file) << "[stage]\n"; }, ""},
        {"missing", [](const auto&) {}, "not found; check the path (the game reads assets/data/stages.toml)"},
        {"a folder", [](const auto& file) { std::filesystem::create_directory(file); }, "is not a file"},
        {"a named pipe", [](const auto& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); },
         "is not a file the game can read (it is a named pipe"},
        {"a link to /dev/zero", [](const auto& file) { std::filesystem::create_symlink("/dev/zero", file); },
         "is not a file the game can read (it is a device"},
        {"64 MiB",
         [](const auto& file) {
             // resize_file needs a file that exists, so an empty one is made first; 64 << 20 is
             // 67108864, the size the message must give.
             std::ofstream(file).close();
             std::filesystem::resize_file(file, uint64_t{64} << 20);
         },
         "is far larger than any stages file (it holds 67108864 bytes, more than the 4194304"},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh name for each case, so the folder, pipe or link of an earlier one is not in the
        // way.
        const std::filesystem::path file = folder / ("stages-" + std::to_string(++number) + ".toml");
        c.make(file);
        const auto said = folder / "said.txt";
        // Without this, a message left by an earlier case could pass for this one's.
        std::filesystem::remove(said);
        const std::string outcome = InBoundedChild(
            [&] {
                const auto read = ContentFile::Read(file, kind);
                if (const auto* error = std::get_if<ContentError>(&read)) {
                    std::ofstream(said) << error->Field << ": " << error->Message;
                    // 0 means the case went as planned: an error is right only where a text is
                    // expected.
                    return *c.says == '\0' ? 1 : 0;
                }
                return *c.says == '\0' && std::get<std::string>(read) == "[stage]\n" ? 0 : 1;
            },
            3, rlim_t{1} << 30);
        EXPECT_EQ(outcome, "exit 0");
        if (*c.says != '\0') {
            std::ifstream in(said);
            const std::string error((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // rfind from position 0 matches only at the start of the message.
            EXPECT_EQ(error.rfind("file: ", 0), 0u) << error;
            EXPECT_NE(error.find(c.says), std::string::npos) << error;
        }
    }
}
