#include "game/content/GameContent.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "support/StageToml.h"

namespace VarnelGames {
namespace {

namespace fs = std::filesystem;

uint32_t LineOf(std::string_view text, std::string_view marker) {
    const std::size_t at = text.find(marker);
    EXPECT_NE(at, std::string_view::npos) << marker;
    return 1 + static_cast<uint32_t>(
                   std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
}

// A content folder of its own: data/stages.toml, data/knives.toml (one knife, whose picture is
// there) and an art folder beside it.
class GameContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        root = fs::path(::testing::TempDir()) /
               ("whirlwood_" + std::string(test->name()) + "_" + std::to_string(std::random_device{}()));
        fs::create_directories(root / "data");
        fs::create_directories(root / "art");
        std::ofstream(root / "art" / "knife.svg") << "<svg/>";
        std::ofstream(root / "data" / "knives.toml")
            << "[[knife]]\nname = \"Plain\"\npicture = \"knife\"\nprice = 0\nfree = true\n";
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    // The uniform records with the boss's picture line replaced by `spriteLine`, and `before`
    // written above them.
    std::string WriteStages(std::string_view spriteLine, std::string_view before = "") {
        std::string text = UniformStages(5, 90);
        const std::string_view original = R"(BossSprite = "boss_cheese")";
        text.replace(text.find(original), original.size(), spriteLine);
        text = std::string(before) + text;
        std::ofstream(root / "data" / "stages.toml", std::ios::binary) << text;
        return text;
    }

    fs::path root;
};

TEST_F(GameContentTest, APictureThatIsThereLoads) {
    std::ofstream(root / "art" / "boss_x.svg") << "<svg/>";
    for (std::string_view line : {R"(BossSprite = "boss_x")", "BossSprite = 'boss_x'"}) {
        SCOPED_TRACE(line);
        WriteStages(line);
        std::string error;
        const auto content = GameContent::Load(root / "data", error);
        ASSERT_TRUE(content.has_value()) << error;
        EXPECT_EQ(content->artFolder, root / "art");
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
        fs::remove_all(root / "art" / "boss_x.svg", ignored);
        if (c.folderInItsPlace) {
            fs::create_directories(root / "art" / "boss_x.svg");
        }
        const std::string text = WriteStages(c.spriteLine, c.before);
        std::string error;
        EXPECT_FALSE(GameContent::Load(root / "data", error).has_value());
        const std::string prefix = (root / "data" / "stages.toml").string() + ":" +
                                   std::to_string(LineOf(text, "\n" + std::string(c.spriteLine)) + 1) +
                                   ": boss[0].BossSprite: ";
        EXPECT_EQ(error.rfind(prefix, 0), 0u) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace VarnelGames
