/*
 * Loads whole content folders to check that a boss's picture name is matched against the files in
 * the art folder. The fixture lays down a good folder, WriteStages puts in the one line under
 * test, and GameContent::Load then either returns the content or fills in an error. WriteStages
 * also returns the text it wrote, from which the refusal test works out the line number the error
 * must carry.
 */
#include "game/content/GameContent.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "support/ContentCases.h"
#include "support/KnifeToml.h"
#include "support/StageToml.h"
#include "support/TempFolderTest.h"

namespace VarnelGames {
namespace {

namespace fs = std::filesystem;

using content_cases::LineOf;

constexpr std::string_view kPicture = "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 10 10'></svg>";

// A content folder of its own: data/stages.toml, data/knives.toml (one knife, whose picture is
// there) and an art folder beside it.
class GameContentTest : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        fs::create_directories(folder / "data");
        fs::create_directories(folder / "art");
        std::ofstream(folder / "art" / "knife.svg") << kPicture;
        // The knife's picture is the knife.svg written above, so only the boss's picture is left
        // to decide whether the folder loads.
        std::ofstream(folder / "data" / "knives.toml") << KnifeToml("Plain", "knife", 0, true);
    }

    // The uniform records with the boss's picture line replaced by `spriteLine`, and `before`
    // written above them.
    std::string WriteStages(std::string_view spriteLine, std::string_view before = "") {
        std::string text = UniformStages(5, 90);
        const std::string_view original = R"(BossSprite = "boss_cheese")";
        // The original line must be in the text: were it not found, replace would throw
        // std::out_of_range.
        text.replace(text.find(original), original.size(), spriteLine);
        text = std::string(before) + text;
        std::ofstream(folder / "data" / "stages.toml", std::ios::binary) << text;
        return text;
    }
};

TEST_F(GameContentTest, APictureThatIsThereLoads) {
    std::ofstream(folder / "art" / "boss_x.svg") << kPicture;
    // TOML has two kinds of one-line string, and both must give the same name.
    for (std::string_view line : {R"(BossSprite = "boss_x")", "BossSprite = 'boss_x'"}) {
        SCOPED_TRACE(line);
        WriteStages(line);
        std::string error;
        const auto content = GameContent::Load(folder / "data", error);
        ASSERT_TRUE(content.has_value()) << error;
        EXPECT_EQ(content->artFolder, folder / "art");
        EXPECT_EQ(content->stages.bosses.at(0).BossSprite, "boss_x");
    }
}

TEST_F(GameContentTest, APictureThatIsNotThereIsRefusedAtTheLineThatNamesIt) {
    struct Case {
        std::string_view name;
        std::string_view spriteLine;
        std::string_view before;
        bool folderInItsPlace;
        std::string_view says;
    };
    for (const Case& c : {
             Case{"double quotes", R"(BossSprite = "boss_x")", "", false, "no picture 'boss_x.svg'"},
             Case{"single quotes", "BossSprite = 'boss_x'", "", false, "no picture 'boss_x.svg'"},
             Case{"spaced out", "BossSprite   =   \"boss_x\"   # the boss", "", false, "no picture"},
             Case{"named in a comment above", R"(BossSprite = "boss_x")",
                  "# BossSprite = \"boss_x\" was here\n", false, "no picture"},
             Case{"folder in its place", R"(BossSprite = "boss_x")", "", true, "is not a file"},
         }) {
        SCOPED_TRACE(c.name);
        std::error_code ignored;
        // Takes away what the row before may have left; remove_all also clears a folder.
        fs::remove_all(folder / "art" / "boss_x.svg", ignored);
        if (c.folderInItsPlace) {
            fs::create_directories(folder / "art" / "boss_x.svg");
        }
        const std::string text = WriteStages(c.spriteLine, c.before);
        std::string error;
        EXPECT_FALSE(GameContent::Load(folder / "data", error).has_value());
        const std::string prefix = (folder / "data" / "stages.toml").string() + ':' +
                                   std::to_string(LineOf(text, std::string("\n").append(c.spriteLine)) + 1) +
                                   ": boss[0].BossSprite: ";
        EXPECT_EQ(error.rfind(prefix, 0), 0u) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace VarnelGames
