#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include <gtest/gtest.h>

#include "game/content/GameContent.h"

#include "support/ContentCases.h"
#include "support/GameProcess.h"
#include "support/KnifeToml.h"
#include "support/StageToml.h"
#include "support/TempFolderTest.h"

// A content folder that the game refuses to start with: every kind of bad file, from a missing
// one through broken TOML and wrong types to records that no player could finish, each refused
// with one line that names the file, the line and the field. The whole loader is run in-process
// for every row, and the game itself for the rows marked, which must exit with 3 and say the same
// line. The single-file readers' own tables (StageDataTest, KnifeDataTest) hold the cases they
// cover; this one holds the rest.
namespace VarnelGames {
namespace {

namespace fs = std::filesystem;

using content_cases::LineOf;

// A boss early enough that edits can put it out of reach of the far one after it.
constexpr std::string_view kCheeseBoss = R"([[boss]]
BossSprite = "boss_cheese"
BossName = "Cheese"
FinishedState = 5
KnifeNumber = 6
MinRotatingSpeed = 100
MaxRotatingSpeed = 150
CoinNumber = 2
StaticKnifeNumber = 1
ObstacleNumber = 1
LerpTypes = ["EaseOutCubic"]

)";

const std::string Stages =
    UniformStages(5, 90, R"("Liner", "EaseInOutQuad")", "5, 10", std::string(kCheeseBoss) + kFarAwayBoss);
const std::string Knives =
    KnifeToml("Plain", "knife", 0, true) + "\n" + KnifeToml("Red Fang", "knife_2", 50, false);

enum class Shape {
    Edited,   // the file with `from` replaced by `to`
    Missing,  // no such file in the folder
    Folder,   // a folder where the file should be
};

struct Row {
    std::string_view name;
    std::string_view file;  // "stages.toml" or "knives.toml"
    Shape shape;
    std::string_view from;
    std::string_view to;
    std::string_view field;
    std::string_view lineOf;   // the line holding this text, in the edited file (a file not had: 0)
    std::string_view mention;  // the message says this
    bool process = false;      // the game itself is run on it too
};

constexpr std::string_view S = "stages.toml";
constexpr std::string_view K = "knives.toml";
constexpr Shape E = Shape::Edited;

const Row Rows[] = {
    // Files that cannot be had.
    {"stages file missing", S, Shape::Missing, "", "", "file", "", "not found", true},
    {"knives file missing", K, Shape::Missing, "", "", "file", "", "assets/data/knives.toml"},
    {"stages file a folder", S, Shape::Folder, "", "", "file", "", "is not a file"},
    {"knives file a folder", K, Shape::Folder, "", "", "file", "", "is not a file", true},
    {"empty stages file", S, E, Stages, "", "saved_states", "", "missing"},  // at line 1
    // Broken TOML.
    {"unterminated text", S, E, R"(BossName = "Cheese")", R"(BossName = "Cheese)", "syntax", "BossName",
     "column", true},
    {"key written twice", S, E, "MinState = 1\n", "MinState = 1\nMinState = 2\n", "syntax", "MinState = 2",
     "MinState"},
    {"byte that is no UTF-8", S, E, "KnifeNumber = 6", "KnifeNumber = 6 # \xff", "syntax", "KnifeNumber = 6",
     ""},
    {"unknown escape", K, E, R"("Red Fang")", R"("Red\qFang")", "syntax", R"(Red\q)", ""},
    {"unfinished record header", K, E, "[[knife]]\nname = \"Red", "[[knife]\nname = \"Red", "syntax",
     "[[knife]\n", ""},
    // Wrong types.
    {"date for a number", S, E, "MinState = 1", "MinState = 1979-05-27", "normal[0].MinState", "1979-05-27",
     "found a date or time", true},
    {"list for a number", S, E, "KnifeNumber = 6", "KnifeNumber = [6]", "boss[0].KnifeNumber", "[6]",
     "found a list"},
    {"table for a number", S, E, "MaxState = 2147483647", "MaxState = { end = 1 }", "normal[0].MaxState",
     "{ end = 1 }", "found a table"},
    {"true for a chance", S, E, "CoinFrequency = 0.0", "CoinFrequency = true", "normal[0].CoinFrequency",
     "CoinFrequency = true", "found true/false"},
    {"table among the curves", S, E, R"("Liner", "EaseInOutQuad")", R"("Liner", { a = 1 })",
     "normal[0].LerpTypes[1]", "{ a = 1 }", "found a table"},
    {"normal written as one table", S, E, "[[normal]]", "[normal]", "normal", "[normal]", "[[normal]]"},
    {"save points not a list", S, E, "saved_states = [5, 10]", "saved_states = 5", "saved_states",
     "saved_states = 5", "found a whole number"},
    {"save point as text", S, E, "saved_states = [5, 10]", R"(saved_states = [5, "10"])", "saved_states[1]",
     "saved_states", "found text"},
    {"knives as a list of numbers", K, E, Knives, "knife = [1, 2]\n", "knife[0]", "knife = [1, 2]",
     "[[knife]]"},
    {"number for the free flag", K, E, "free = false", "free = 0", "knife[1].free", "free = 0",
     "true or false", true},
    {"empty key at the top", S, E, "saved_states = [5, 10]", "saved_states = [5, 10]\n\"\" = 149", "\"\"",
     "\"\" = 149", "unknown key in the stages file"},
    {"empty key in a record", K, E, "free = false", "free = false\n'' = 1", "knife[1].\"\"", "'' = 1",
     "unknown key in a [[knife]] record"},
    {"list for a name", K, E, R"(name = "Red Fang")", R"(name = ["Red Fang"])", "knife[1].name",
     R"(name = ["Red Fang"])", "found a list"},
    // Numbers outside 32 bits and chances outside 0 to 1.
    {"stage below 32 bits", S, E, "MinState = 1", "MinState = -2147483649", "normal[0].MinState",
     "-2147483649", "out of range"},
    {"boss after a stage beyond 32 bits", S, E, "FinishedState = 5", "FinishedState = 4294967296",
     "boss[0].FinishedState", "4294967296", "out of range"},
    {"save point beyond 32 bits", S, E, "saved_states = [5, 10]", "saved_states = [5, 2147483648]",
     "saved_states[1]", "saved_states", "is not a stage"},
    {"whole chance above 1", S, E, "ObstacleFrequency = 0.0", "ObstacleFrequency = 2",
     "normal[0].ObstacleFrequency", "ObstacleFrequency = 2", "from 0 to 1"},
    {"endless chance", S, E, "CoinFrequency = 0.0", "CoinFrequency = inf", "normal[0].CoinFrequency",
     "CoinFrequency = inf", "from 0 to 1"},
    {"price below 32 bits", K, E, "price = 50", "price = -9223372036854775808", "knife[1].price",
     "price = -9", "out of range"},
    // What the stage builder cannot build: ranges upside down, a target that may stand still, no
    // easing curve, more than sixteen objects.
    {"knife range upside down", S, E, "MaxKnifeNumber = 5", "MaxKnifeNumber = 4", "normal[0].MinKnifeNumber",
     "MinKnifeNumber = 5", "lower MinKnifeNumber or raise MaxKnifeNumber", true},
    {"speed range of negative numbers", S, E, "MinTargetRotatingSpeed = 90\nMaxTargetRotatingSpeed = 91",
     "MinTargetRotatingSpeed = -10\nMaxTargetRotatingSpeed = -5", "normal[0].MinTargetRotatingSpeed",
     "MinTargetRotatingSpeed = -10", "above 0", true},
    {"speed at the lowest whole number", S, E, "MinTargetRotatingSpeed = 90",
     "MinTargetRotatingSpeed = -2147483648", "normal[0].MinTargetRotatingSpeed", "-2147483648", "above 0"},
    {"boss speed from 0", S, E, "MinRotatingSpeed = 100", "MinRotatingSpeed = 0", "boss[0].MinRotatingSpeed",
     "MinRotatingSpeed = 0", "above 0"},
    {"boss without a curve", S, E, R"(LerpTypes = ["EaseOutCubic"])", "LerpTypes = []", "boss[0].LerpTypes",
     "LerpTypes = []", "at least one", true},
    {"17 coins from the coin range alone", S, E, "maxCoinNumber = 0", "maxCoinNumber = 18",
     "normal[0].maxCoinNumber", "maxCoinNumber = 18", "17 objects", true},
    {"17 stuck knives on a boss", S, E, "StaticKnifeNumber = 1", "StaticKnifeNumber = 17",
     "boss[0].StaticKnifeNumber", "StaticKnifeNumber = 17", "more than the 16"},
    {"boss counts beyond 32 bits together", S, E, "CoinNumber = 2\nStaticKnifeNumber = 1",
     "CoinNumber = 2147483647\nStaticKnifeNumber = 2147483647", "boss[0].CoinNumber",
     "CoinNumber = 2147483647", "up to 4294967295 objects"},
    {"normal ranges beyond 32 bits together", S, E, "maxCoinNumber = 0\n", "maxCoinNumber = 2147483647\n",
     "normal[0].maxCoinNumber", "maxCoinNumber = 2147483647", "up to 2147483646 objects"},
    // Stages no player could win: more knives than the rim takes.
    {"knife range up to two billion", S, E, "MaxKnifeNumber = 5", "MaxKnifeNumber = 2147483647",
     "normal[0].MaxKnifeNumber", "MaxKnifeNumber = 2147483647", "up to 2147483646 knives"},
    {"boss with two billion knives", S, E, "KnifeNumber = 6", "KnifeNumber = 2147483647",
     "boss[0].KnifeNumber", "KnifeNumber = 2147483647", "could not be beaten", true},
    // Bosses no player could reach.
    {"boss after a stage below 1", S, E, "FinishedState = 5", "FinishedState = -3", "boss[0].FinishedState",
     "FinishedState = -3", "1 or more"},
    {"boss after the far one", S, E, "FinishedState = 5", "FinishedState = 1001", "boss[1].FinishedState",
     "FinishedState = 1000", "never be fought", true},
    {"boss picture not in the art folder", S, E, R"("boss_cheese")", R"("boss_nowhere")",
     "boss[0].BossSprite", "boss_nowhere", "no picture 'boss_nowhere.svg'"},
    // Bad knife records.
    {"picture with a backslash", K, E, R"("knife_2")", R"("knife\\2")", "knife[1].picture", R"(knife\\2)",
     "'\\'"},
    {"knife name of the chosen-knife key", K, E, R"(name = "Red Fang")",
     R"(name = "varnel_current_character")", "knife[1].name", "varnel_current", "another name", true},
    {"second knife record without a price", K, E, "price = 50\n", "", "knife[1].price",
     "[[knife]]\nname = \"Red", "missing"},
};

class BadContentTableTest : public TempFolderTest {
protected:
    fs::path Data() const { return folder / "data"; }

    // A content folder of good files with row's file made bad; the text of that file.
    std::string MakeContent(const Row& row) {
        std::error_code ignored;
        fs::remove_all(Data(), ignored);
        fs::create_directories(Data());
        fs::create_directory_symlink(WHIRLWOOD_ASSETS_DIR "/art", folder / "art", ignored);
        std::ofstream(Data() / "stages.toml", std::ios::binary) << Stages;
        std::ofstream(Data() / "knives.toml", std::ios::binary) << Knives;
        const fs::path file = Data() / row.file;
        switch (row.shape) {
            case Shape::Missing:
                fs::remove(file);
                return "";
            case Shape::Folder:
                fs::remove(file);
                fs::create_directory(file);
                return "";
            case Shape::Edited:
                break;
        }
        const std::string text = content_cases::Edited(row.file == S ? Stages : Knives, row.from, row.to);
        std::ofstream(file, std::ios::binary) << text;
        return text;
    }
};

TEST_F(BadContentTableTest, TheGoodFolderLoadsAndPlays) {
    MakeContent({"good", S, E, "", "", "", "", ""});  // an empty edit changes nothing
    std::string error;
    ASSERT_TRUE(GameContent::Load(Data(), error).has_value()) << error;
    const auto run = game_process::Run("", "--headless --frames 1 --content " + Data().string(), folder);
    EXPECT_EQ(run.exitCode, 0) << run.err;
}

TEST_F(BadContentTableTest, EveryBadFileIsRefusedInOneLineNamingFileLineAndField) {
    for (const Row& row : Rows) {
        SCOPED_TRACE(row.name);
        const std::string text = MakeContent(row);
        const uint32_t line = row.shape == Shape::Edited ? LineOf(text, row.lineOf) : 0;
        const std::string says =
            (Data() / row.file).string() + ":" + std::to_string(line) + ": " + std::string(row.field) + ": ";

        std::string error;
        EXPECT_FALSE(GameContent::Load(Data(), error).has_value());
        EXPECT_EQ(error.rfind(says, 0), 0u) << error;
        EXPECT_GT(error.size(), says.size()) << "no explanation";
        EXPECT_NE(error.find(row.mention), std::string::npos) << error;
        EXPECT_TRUE(std::none_of(error.begin(), error.end(), [](unsigned char c) {
            return c < 0x20 || c == 0x7f;
        })) << error;

        if (row.process) {
            const auto run =
                game_process::Run("", "--headless --frames 1 --content " + Data().string(), folder);
            EXPECT_EQ(run.exitCode, 3) << run.err;
            EXPECT_EQ(run.err, error + "\n");
        }
    }
}

}  // namespace
}  // namespace VarnelGames
