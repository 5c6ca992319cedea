/*
 * Checks how `--content` is turned into a folder path, first by calling the parser with several
 * spellings of the same folder, then by starting the game with two awkward ones. The second step
 * matters because a path can look right and still lead to the wrong neighbouring art folder.
 */
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/RunOptions.h"
#include "support/GameProcess.h"

namespace fs = std::filesystem;

namespace {

// Expects the parse to succeed and returns the folder it stored, or nothing when the option was
// not given.
std::optional<std::string> ContentDir(std::vector<std::string> args) {
    args.insert(args.begin(), "whirlwood");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    whirlwood::RunOptions out;
    EXPECT_EQ(whirlwood::RunOptions::Parse(static_cast<int>(argv.size()), argv.data(), out), std::nullopt);
    return out.contentDir;
}

}  // namespace

// The pictures are read beside the content folder (DIR/../art), so however the folder is
// written, it must come out as the folder itself.
TEST(ContentOption, NamesTheFolderItselfHoweverItIsWritten) {
    const fs::path here = fs::current_path();
    struct Row {
        std::string given;
        fs::path folder;
    };
    for (const Row& row : {
             Row{"assets/data", here / "assets/data"},
             Row{"assets/data/", here / "assets/data"},
             Row{"assets/data/.", here / "assets/data"},
             Row{"assets/art/../data//", here / "assets/data"},
             Row{"/srv/pack/data//", "/srv/pack/data"},
             Row{".", here},
             Row{"/", "/"},
         }) {
        SCOPED_TRACE(row.given);
        // The comparison is between strings, so a trailing slash or a leftover ".." in the result
        // would fail.
        EXPECT_EQ(ContentDir({"--headless", "--content", row.given}),
                  std::optional<std::string>(row.folder.string()));
    }
    EXPECT_EQ(ContentDir({"--headless"}), std::nullopt);
}

TEST(ContentOption, AFolderWrittenWithATrailingSeparatorFindsItsPictures) {
    const fs::path scratch = game_process::Scratch("content", "separator");
    const fs::path data = fs::path(WHIRLWOOD_SOURCE_DIR) / "assets" / "data";
    for (const std::string& run : {"--content " + data.string() + "/", std::string("--content .")}) {
        SCOPED_TRACE(run);
        // The shell steps into the data folder first, so that "." names it. The other spelling is
        // also read after that step, so it needs an absolute source folder.
        const auto result =
            game_process::Run("cd " + data.string() + " && ", "--headless --seconds 1 " + run, scratch);
        EXPECT_EQ(result.exitCode, 0) << result.err;
    }
    fs::remove_all(scratch);
}
