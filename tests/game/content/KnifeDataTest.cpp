/*
 * Checks the knives file from single records up to the game's own start. Most tests make one edit
 * to the good three-knife text in Knives and expect KnifeData to refuse it with an error naming
 * the file, the line and the field, the line being looked up in the same edited text.
 * KnifeContentTest puts such a text into a whole content folder, for the picture check that needs
 * the art folder and for runs of the game itself. The last test holds the shipped knives to
 * stricter rules than the reader's.
 */
#include "game/content/KnifeData.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <variant>

#include <gtest/gtest.h>

#include "game/content/GameContent.h"
#include "game/services/CharacterManager.h"

#include "support/ContentCases.h"
#include "support/GameProcess.h"
#include "support/KnifeToml.h"
#include "support/TempFolderTest.h"

namespace VarnelGames {
namespace {

namespace fs = std::filesystem;

using content_cases::BadCase;
using content_cases::LineOf;

// Three knives: a free one, one for sale, and one whose name differs from it only in case.
const std::string Knives = "# the shop\n" + KnifeToml("Plain", "knife", 0, true) + "\n" +
                           KnifeToml("Red Fang", "knife_2", 50, false) + "\n" +
                           KnifeToml("red fang", "knife_3", 1000000, false);

// Edits work on a copy, so each case starts again from the good text. Matching "Red Fang" picks
// the second knife, as the third is written in lower case.
std::string Edited(std::string_view from, std::string_view to) {
    return content_cases::Edited(Knives, from, to);
}

// Knives already holds three records, so the count runs on from 3 and a count below that still
// gives three. Each added knife is named after its index: in ManyKnives(101) the last is "Spare
// 100", at knife[100].
std::string ManyKnives(int count) {
    std::string text = Knives;
    for (int i = 3; i < count; ++i) {
        text += '\n';
        text += KnifeToml("Spare " + std::to_string(i), "knife", 5, false);
    }
    return text;
}

class KnifeDataTest : public TempFolderTest {
protected:
    fs::path Write(std::string_view text) { return WriteFile("knives.toml", text); }

    // Loads the fixture with row's edit from a file, which must be refused as row says.
    void ExpectLoadRefused(const BadCase& row) {
        const std::string text = Edited(row.from, row.to);
        const fs::path file = Write(text);
        // Goes through Load and not Parse, so that the error carries the path of a real file.
        const auto loaded = KnifeData::Load(file);
        // get_if gives null when the file loaded after all, so a row that is wrongly accepted
        // arrives there as no error.
        content_cases::ExpectRefused(std::get_if<ContentError>(&loaded), text, file.string(), row);
    }
};

// Each row gives the edit (from, to), then the field the error must name, a text that marks the
// expected line in the edited file, and words the message must hold. A marker may span lines to
// single out one record, and a field that is absent is expected at its record's [[knife]] header.
// Limits are tried one step past the edge, such as 1000001 for a price; 4294967296 is 2 to the
// power 32, which would turn into 0 if cut down to 32 bits.
const BadCase BadCases[] = {
    // Names: the key of the bought flag, so plain, short and nobody else's.
    {"blank name", R"(name = "Red Fang")", R"(name = "  ")", "knife[1].name", R"(name = "  ")", "empty"},
    {"name 25 bytes long", R"(name = "Red Fang")", R"(name = "Abcdefghijklmnopqrstuvwxy")", "knife[1].name",
     "Abcdefghijklmnopqrstuvwxy", "25 bytes"},
    {"name with a control byte", R"(name = "Red Fang")", R"(name = "Red\u0007Fang")", "knife[1].name",
     "Red\\u0007Fang", "0x07"},
    {"name beyond ASCII", R"(name = "Red Fang")", R"(name = "Épée")", "knife[1].name", "Épée", "0xc3"},
    {"number for a name", R"(name = "Red Fang")", "name = 7", "knife[1].name", "name = 7",
     "found a whole number"},
    // Pictures follow the rules of every picture name.
    {"blank picture", R"(picture = "knife_2")", R"(picture = "")", "knife[1].picture", R"(picture = "")", ""},
    {"picture with a folder", R"("knife_2")", R"("../knife_2")", "knife[1].picture", "../knife_2", "'.'"},
    {"picture with its extension", R"("knife_2")", R"("knife_2.svg")", "knife[1].picture", "knife_2.svg",
     "'.'"},
    {"picture 65 bytes long", R"("knife_2")",
     R"("k1234567890123456789012345678901234567890123456789012345678901234")", "knife[1].picture",
     "k1234567890", "65 bytes"},
    // Prices are coins a player can save up.
    {"negative price", "price = 50", "price = -1", "knife[1].price", "price = -1", "0 or more"},
    {"price above the cap", "price = 50", "price = 1000001", "knife[1].price", "price = 1000001",
     "1000000 or less"},
    {"price beyond 32 bits", "price = 50", "price = 4294967296", "knife[1].price", "price = 4294967296",
     "out of range"},
    {"decimal price", "price = 50", "price = 49.5", "knife[1].price", "price = 49.5", "whole number"},
    // The free flag.
    {"free as text", "free = false", R"(free = "no")", "knife[1].free", R"(free = "no")", "true or false"},
    {"first knife not free", "free = true", "free = false", "knife[0].free",
     "free = false\n\n[[knife]]\nname = \"Red", "must be free"},
    // Typos and shapes must not pass silently.
    {"missing field", "price = 50\n", "", "knife[1].price", "[[knife]]\nname = \"Red Fang\"", "price ="},
    {"unknown key", "price = 50", "prize = 50", "knife[1].prize", "prize = 50", "did you mean price?"},
    {"unknown top-level key", "# the shop", "shop = 1", "shop", "shop = 1", "knife"},
    {"knives not records", Knives, "knife = 3\n", "knife", "knife = 3", "[[knife]]"},
    {"no knife", Knives, "# nothing for sale\n", "knife", "# nothing", "at least one knife"},
    {"syntax error", "price = 50", "price = = 50", "syntax", "price = = 50", "column"},
};

// The keys of everything else the game keeps on the device, each in some case: a knife named
// like one of them would share its bought flag with it.
constexpr std::string_view OtherKeys[] = {
    "HIGHESTSTATE",              // the stage record
    "MUTEPREFERENCE",            // the mute switch, in capitals
    "MusicPreference",           // the music switch
    "varnel_coins",              // the balance, in lower case
    "Varnel_Current_Character",  // the chosen knife
    "state_saved_point",         // a save point
    "Boss_Saved_State",          // the next boss
    "GAMEOVERKNIFEADS",          // the game-over panel's Skip count
};

TEST_F(KnifeDataTest, EveryBadRecordIsRefusedNamingFileLineAndField) {
    for (const BadCase& row : BadCases) {
        SCOPED_TRACE(row.name);
        ExpectLoadRefused(row);
    }
    // These names are well formed by the rules of length and characters, so "another name" in the
    // message shows that the clash with a kept key is what refused them.
    for (std::string_view key : OtherKeys) {
        SCOPED_TRACE(key);
        const std::string name = "name = \"" + std::string(key) + "\"";
        ExpectLoadRefused({key, R"(name = "Red Fang")", name, "knife[1].name", key, "another name"});
    }
}

TEST_F(KnifeDataTest, MoreKnivesThanTheShopShowsAreRefusedAtTheFirstOneTooMany) {
    // 100 knives are the most that fit, so this pair of counts pins the limit from both sides.
    const auto fits = KnifeData::Parse(ManyKnives(100), "knives.toml");
    // The text after << is evaluated only when the assertion fails; on a good result
    // std::get<ContentError> would throw.
    ASSERT_TRUE(std::holds_alternative<KnifeData>(fits)) << std::get<ContentError>(fits).Format();
    const std::string text = ManyKnives(101);
    const auto loaded = KnifeData::Parse(text, "knives.toml");
    ASSERT_TRUE(std::holds_alternative<ContentError>(loaded));
    const ContentError& error = std::get<ContentError>(loaded);
    EXPECT_EQ(error.Field, "knife[100]");
    // The error points at the record's [[knife]] header, which is the line above its name.
    EXPECT_EQ(error.Line, LineOf(text, "name = \"Spare 100\"") - 1);
}

// The two edits are parsed apart: the 24-byte name needs only to load, while the fields are read
// back from the text with the price of 0.
TEST_F(KnifeDataTest, ReadsEveryFieldAndKnivesAtTheEdgesOfTheRulesLoad) {
    // Names differing only in case share a bought flag, which is allowed; so are a price of 0
    // for a knife that is not free, a name of 24 bytes and the highest price.
    const std::string text = Edited(R"(name = "Red Fang")", R"(name = "Abcdefghijklmnopqrstuvwx")");
    const auto loaded = KnifeData::Parse(Edited("price = 50", "price = 0"), "knives.toml");
    ASSERT_TRUE(std::holds_alternative<KnifeData>(loaded)) << std::get<ContentError>(loaded).Format();
    ASSERT_TRUE(std::holds_alternative<KnifeData>(KnifeData::Parse(text, "knives.toml")));
    const KnifeData& data = std::get<KnifeData>(loaded);
    ASSERT_EQ(data.knives.size(), 3u);
    EXPECT_EQ(data.knives[0].name, "Plain");
    EXPECT_EQ(data.knives[0].picture, "knife");
    EXPECT_TRUE(data.knives[0].free);
    EXPECT_EQ(data.knives[1].name, "Red Fang");
    EXPECT_EQ(data.knives[1].picture, "knife_2");
    // A price of 0 does not make a knife free: the flag below stays false.
    EXPECT_EQ(data.knives[1].price, 0);
    EXPECT_FALSE(data.knives[1].free);
    EXPECT_EQ(data.knives[2].price, KnifeData::kHighestPrice);
    // The line is counted in the unedited Knives, which works because the price edit adds and
    // removes no lines.
    EXPECT_EQ(data.knives[2].pictureLine, LineOf(Knives, R"(picture = "knife_3")"));
}

TEST_F(KnifeDataTest, AFileThatCannotBeReadIsReportedAtLineZero) {
    for (const fs::path& file : {folder / "missing.toml", folder}) {
        SCOPED_TRACE(file.string());
        const auto loaded = KnifeData::Load(file);
        ASSERT_TRUE(std::holds_alternative<ContentError>(loaded));
        EXPECT_EQ(std::get<ContentError>(loaded).Format().rfind(file.string() + ":0: file: ", 0), 0u);
    }
}

// A content folder with the shipped stages and art, and a knives file of the test's own.
class KnifeContentTest : public KnifeDataTest {
protected:
    fs::path Content(std::string_view knives) {
        fs::create_directories(folder / "data");
        // Content may be called several times in one test, so the copy has to replace the one from
        // the call before.
        fs::copy_file(WHIRLWOOD_ASSETS_DIR "/data/stages.toml", folder / "data" / "stages.toml",
                      fs::copy_options::overwrite_existing);
        std::error_code ignored;
        // On a second call the link is already there and making it again fails, which does no
        // harm, so the error is dropped.
        fs::create_directory_symlink(WHIRLWOOD_ASSETS_DIR "/art", folder / "art", ignored);
        std::ofstream(folder / "data" / "knives.toml", std::ios::binary) << knives;
        return folder / "data";
    }
};

TEST_F(KnifeContentTest, AKnifeWhosePictureIsNotThereIsRefusedAtItsLine) {
    // "knife_33" is a well-formed picture name, so the record itself passes and only the look into
    // the art folder can refuse it.
    const std::string text = Edited(R"(picture = "knife_3")", R"(picture = "knife_33")");
    std::string error;
    EXPECT_FALSE(GameContent::Load(Content(text), error).has_value());
    const std::string prefix = (folder / "data" / "knives.toml").string() + ":" +
                               std::to_string(LineOf(text, "knife_33")) + ": knife[2].picture: ";
    EXPECT_EQ(error.rfind(prefix, 0), 0u) << error;
    EXPECT_NE(error.find("no picture 'knife_33.svg'"), std::string::npos) << error;
}

TEST_F(KnifeContentTest, TheGameRefusesToStartWithBadKnivesExitingWithThreeAndOneLine) {
    struct Row {
        std::string_view from;
        std::string_view to;
        std::string field;
    };
    // The first two rows break a rule of the record itself; the third is a good record whose
    // picture is not in the art folder. The game must treat both kinds alike.
    for (const Row& row : {
             Row{"price = 50", "price = -5", "knife[1].price"},
             Row{R"(name = "Red Fang")", R"(name = "HighestState")", "knife[1].name"},
             Row{R"(picture = "knife_3")", R"(picture = "nowhere")", "knife[2].picture"},
         }) {
        SCOPED_TRACE(row.field);
        const std::string text = Edited(row.from, row.to);
        const fs::path content = Content(text);
        const auto r = game_process::Run("", "--headless --frames 1 --content " + content.string(), folder);
        EXPECT_EQ(r.exitCode, 3) << r.err;
        const std::string says = (content / "knives.toml").string() + ":" +
                                 std::to_string(LineOf(text, row.to)) + ": " + row.field + ": ";
        EXPECT_EQ(r.err.rfind(says, 0), 0u) << r.err;
        // One newline in all, together with the start checked above, means the error is the whole
        // of what the game wrote there.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

TEST(KnifeDataContent, TheShippedKnivesLoadWithTheirOwnPictureNameAndPrice) {
    std::string error;
    const auto folder = GameContent::DefaultDataFolder(error);
    ASSERT_TRUE(folder.has_value()) << error;
    const auto content = GameContent::Load(*folder, error);
    ASSERT_TRUE(content.has_value()) << error;
    const std::vector<KnifeRecord>& knives = content->knives.knives;
    // A lower bound, so knives can be added without touching this test; it also makes front()
    // below valid.
    ASSERT_GE(knives.size(), 10u);
    EXPECT_TRUE(knives.front().free);
    EXPECT_EQ(knives.front().picture, "knife");
    std::set<std::string> pictures;
    std::set<std::string> keys;
    for (const KnifeRecord& k : knives) {
        pictures.insert(k.picture);
        // The reader accepts names that share a bought flag, such as "Red Fang" and "red fang",
        // but in the shipped shop buying one would then give the other too. Such a pair would
        // leave fewer keys than knives.
        keys.insert(CharacterManager::BoughtKey(k.name));
    }
    EXPECT_EQ(pictures.size(), knives.size()) << "every knife has its own picture";
    EXPECT_EQ(keys.size(), knives.size()) << "and its own bought flag";
    // Starts at 1 since each knife is compared with the one before it. Equal prices fail as well,
    // so a new knife has to go where its price belongs.
    for (std::size_t i = 1; i < knives.size(); ++i) {
        EXPECT_GT(knives[i].price, knives[i - 1].price) << "dearer along the shop: " << knives[i].name;
    }
}

}  // namespace
}  // namespace VarnelGames
