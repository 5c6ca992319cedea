/*
 * Checks that keeping a copy of a picture does not follow symbolic links planted at the names it
 * would use. The test plants the links, asks for one copy, then looks at the file behind the
 * links, at the links themselves and at what the folder holds.
 */
#include "game/mobile/PictureCopy.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// The player's Pictures folder may hold links at the names the copy could take, its temporary's
// or the picture's: none is written through, and the copy takes the next free name.
TEST(PictureCopy, ALinkAtANameTheCopyCouldTakeIsNeverWrittenThrough) {
    // The process id keeps test processes running at the same time apart; remove_all clears what
    // an earlier run with the same id left.
    const fs::path folder =
        fs::temp_directory_path() / ("whirlwood-PictureCopy-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "Pictures");
    std::ofstream(folder / "shot.png", std::ios::binary) << "picture";
    std::ofstream(folder / "victim", std::ios::binary) << "theirs";
    const std::string stem = "20250101-120000";
    const fs::path links[] = {
        folder / "Pictures" / ("." + stem + "-" + std::to_string(::getpid()) + "-0.tmp"),
        folder / "Pictures" / (stem + ".png")};
    // Both links lead to one file, so a write through either would change its text.
    for (const fs::path& link : links) fs::create_symlink(folder / "victim", link);
    std::string reason;
    const auto kept = VarnelGames::PictureCopy::Keep(folder / "shot.png", folder / "Pictures", stem, reason);
    ASSERT_TRUE(kept) << reason;
    EXPECT_EQ(*kept, folder / "Pictures" / (stem + "-2.png"));
    EXPECT_EQ(ReadText(*kept), "picture");
    EXPECT_EQ(ReadText(folder / "victim"), "theirs");
    for (const fs::path& link : links) EXPECT_TRUE(fs::is_symlink(link)) << link;
    // Two links and the copy make three entries, so no temporary file is left over.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder / "Pictures"), fs::directory_iterator()), 3);
    fs::remove_all(folder);
}
