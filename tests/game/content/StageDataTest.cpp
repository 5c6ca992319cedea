/*
 * Checks that stage records written as TOML are loaded, looked up and refused as the rules ask.
 * Most tests start from one valid document, glued together from constant pieces, and swap a single
 * passage of it, so what changes in the result comes from that passage. The text then goes either
 * through a temporary file and StageData::Load or straight to StageData::Parse, and both give a
 * variant holding the data or a ContentError. Tables of rows drive the refusals and the limits
 * that must still load, and separate tests cover a very long boss list, reading every field, the
 * lookup by stage and the shipped file. The row edits depend on the exact wording and order of the
 * base pieces, so a change there can make a row hit another line.
 */
#include "game/content/StageData.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>
#include <variant>

#include <gtest/gtest.h>

#include "support/ContentCases.h"
#include "support/TempFolderTest.h"

namespace VarnelGames {
namespace {

namespace fs = std::filesystem;

using content_cases::BadCase;
using content_cases::LineOf;

// Written as the MaxState of the endless record. The end of a record's range is excluded, so the
// highest stage a record can cover is one less, 2147483646.
constexpr int32_t LastStage = std::numeric_limits<int32_t>::max();

// Has to stay in front of the records: in TOML a key that follows a [[normal]] or [[boss]] header
// belongs to that record, so saved_states further down would no longer be a top-level key.
constexpr std::string_view Head = R"(saved_states = [5]
)";

// Two overlapping records: stages 8 and 9 belong to the first.
constexpr std::string_view Normals = R"(
[[normal]]
MinState = 1
MaxState = 10
MinKnifeNumber = 5
MaxKnifeNumber = 8
MinTargetRotatingSpeed = 90
MaxTargetRotatingSpeed = 120
CoinFrequency = 0.5
minCoinNumber = 1
maxCoinNumber = 3
StaticKnifeFrequency = 0.25
minStaticKnifeNumber = 0
maxStaticKnifeNumber = 2
ObstacleFrequency = 0.0
minObstacleNumber = 0
maxObstacleNumber = 0
LerpTypes = ["EaseInOutQuad", "Liner"]

[[normal]]
MinState = 8
MaxState = 2147483647
MinKnifeNumber = 7
MaxKnifeNumber = 7
MinTargetRotatingSpeed = 150
MaxTargetRotatingSpeed = 200
CoinFrequency = 1
minCoinNumber = 2
maxCoinNumber = 4
StaticKnifeFrequency = 0
minStaticKnifeNumber = 1
maxStaticKnifeNumber = 1
ObstacleFrequency = 0.75
minObstacleNumber = 2
maxObstacleNumber = 5
LerpTypes = [12]
)";

// The comment on the second header is part of the test data: when that boss lacks its KnifeNumber,
// there is no line for the field itself, and the row finds the record's header by these words. The
// first boss has 2 + 3 + 1 = 6 objects, which leaves the rows room to go up to 16 and beyond.
constexpr std::string_view Bosses = R"(
[[boss]]
BossSprite = "boss_cheese"
BossName = "CHEESE WHEEL"
FinishedState = 5
KnifeNumber = 8
MinRotatingSpeed = 100
MaxRotatingSpeed = 150
CoinNumber = 2
StaticKnifeNumber = 3
ObstacleNumber = 1
LerpTypes = [1, "EaseOutCubic"]

[[boss]] # equal speed ends: always 120
BossSprite = "boss_anvil"
BossName = "IRON ANVIL"
FinishedState = 10
KnifeNumber = 9
MinRotatingSpeed = 120
MaxRotatingSpeed = 120
CoinNumber = 0
StaticKnifeNumber = 0
ObstacleNumber = 0
LerpTypes = ["Liner"]
)";

// The normal records come before the bosses, and edits take the first match. Boss rows therefore
// look for "\nKnifeNumber" with its line break, because the bare words also occur inside
// MinKnifeNumber, MaxKnifeNumber and the static knife keys of the normal records.
std::string Base() { return std::string(Head) + std::string(Normals) + std::string(Bosses); }

// The base document with its first `from` replaced by `to`.
std::string Edited(std::string_view from, std::string_view to) {
    // Each call edits a fresh copy of the base, so no row sees the change of an earlier one.
    // "MinState = 1", for example, changes the first normal record only.
    return content_cases::Edited(Base(), from, to);
}

// Gives each test the temporary folder of its base class; the tests that only call Parse never
// write to it.
class StageDataTest : public TempFolderTest {
protected:
    // The file name is fixed, so a table row has to be loaded before the next row is written.
    fs::path Write(std::string_view text) { return WriteFile("stages.toml", text); }
};

// Each row breaks the base in one place and gives the field to be blamed, a piece of text from the
// line to be blamed and, for some, words the message needs. The sums count the largest draw of
// each range: in normal[0] coins give 3 - 1 = 2 and static knives 2 - 1 = 1, so a
// maxObstacleNumber of 15 adds 14 and makes 17. Equal ends of 14 also draw 14, and the boss has 2
// + 3 + 12 = 17. In the coverage gap, the first record ends before 10 and the next starts at 12,
// so 10 is the first stage left out.
const BadCase BadCases[] = {
    // Ranges must be ordered, and a record must cover at least one stage.
    {"knives upside down", "MinKnifeNumber = 5", "MinKnifeNumber = 9", "normal[0].MinKnifeNumber",
     "MinKnifeNumber = 9", "MaxKnifeNumber 8"},
    {"speeds upside down", "MinTargetRotatingSpeed = 90", "MinTargetRotatingSpeed = 130",
     "normal[0].MinTargetRotatingSpeed", "MinTargetRotatingSpeed = 130", ""},
    {"coins upside down", "minCoinNumber = 1", "minCoinNumber = 4", "normal[0].minCoinNumber",
     "minCoinNumber = 4", ""},
    {"obstacles upside down", "minObstacleNumber = 2", "minObstacleNumber = 6", "normal[1].minObstacleNumber",
     "minObstacleNumber = 6", ""},
    {"record covers no stage", "MaxState = 10", "MaxState = 1", "normal[0].MinState", "MinState = 1", ""},
    {"boss speeds upside down", "MaxRotatingSpeed = 150", "MaxRotatingSpeed = 99", "boss[0].MinRotatingSpeed",
     "MinRotatingSpeed = 100", ""},
    // The target always turns, the player always has a knife.
    {"speed can be 0", "MinTargetRotatingSpeed = 90", "MinTargetRotatingSpeed = 0",
     "normal[0].MinTargetRotatingSpeed", "MinTargetRotatingSpeed = 0", ""},
    {"boss speed below 0", "MinRotatingSpeed = 100", "MinRotatingSpeed = -5", "boss[0].MinRotatingSpeed",
     "MinRotatingSpeed = -5", ""},
    {"knife count can be 0", "MinKnifeNumber = 5", "MinKnifeNumber = 0", "normal[0].MinKnifeNumber",
     "MinKnifeNumber = 0", ""},
    {"boss without knives", "\nKnifeNumber = 8", "\nKnifeNumber = -1", "boss[0].KnifeNumber",
     "KnifeNumber = -1", ""},
    // No more knives than the rim can take, or the stage cannot be won (nor, at two billion,
    // even built).
    {"16 knives from a range", "MaxKnifeNumber = 8", "MaxKnifeNumber = 17", "normal[0].MaxKnifeNumber",
     "MaxKnifeNumber = 17", "up to 16 knives"},
    {"16 knives from equal ends", "MinKnifeNumber = 7\nMaxKnifeNumber = 7",
     "MinKnifeNumber = 16\nMaxKnifeNumber = 16", "normal[1].MinKnifeNumber", "MinKnifeNumber = 16",
     "15 or less"},
    {"two billion knives", "MinKnifeNumber = 5\nMaxKnifeNumber = 8",
     "MinKnifeNumber = 2000000000\nMaxKnifeNumber = 2000000000", "normal[0].MinKnifeNumber",
     "MinKnifeNumber = 2000000000", "15 or less"},
    {"16 boss knives", "\nKnifeNumber = 9", "\nKnifeNumber = 16", "boss[1].KnifeNumber", "KnifeNumber = 16",
     "15 or less"},
    // Easing curves.
    {"no easing curve", R"(LerpTypes = ["EaseInOutQuad", "Liner"])", "LerpTypes = []", "normal[0].LerpTypes",
     "LerpTypes = []", ""},
    {"unknown curve name", R"("EaseInOutQuad", "Liner")", R"("EaseInOutQuad", "EaseSideways")",
     "normal[0].LerpTypes[1]", "EaseSideways", "EaseSideways"},
    {"misspelt curve name", R"("EaseInOutQuad", "Liner")", R"("Linear")", "normal[0].LerpTypes[0]", "Linear",
     "did you mean Liner?"},
    {"unknown curve number", "LerpTypes = [12]", "LerpTypes = [13]", "normal[1].LerpTypes[0]",
     "LerpTypes = [13]", "13"},
    {"negative curve number", R"([1, "EaseOutCubic"])", R"([-1])", "boss[0].LerpTypes[0]", "[-1]", ""},
    // At most sixteen objects; the most a range draws is max - 1, or min when the ends are equal.
    {"17 objects from ranges", "maxObstacleNumber = 0", "maxObstacleNumber = 15",
     "normal[0].maxObstacleNumber", "maxObstacleNumber = 15", "17"},
    {"17 objects from equal ends", "minObstacleNumber = 0\nmaxObstacleNumber = 0",
     "minObstacleNumber = 14\nmaxObstacleNumber = 14", "normal[0].maxObstacleNumber",
     "maxObstacleNumber = 14", "17"},
    {"17 boss objects", "\nObstacleNumber = 1", "\nObstacleNumber = 12", "boss[0].ObstacleNumber",
     "ObstacleNumber = 12", "17"},
    {"negative count", "minStaticKnifeNumber = 0", "minStaticKnifeNumber = -1",
     "normal[0].minStaticKnifeNumber", "minStaticKnifeNumber = -1", ""},
    {"negative boss count", "\nCoinNumber = 2", "\nCoinNumber = -2", "boss[0].CoinNumber", "CoinNumber = -2",
     ""},
    // Frequencies are chances.
    {"frequency above 1", "CoinFrequency = 0.5", "CoinFrequency = 1.5", "normal[0].CoinFrequency",
     "CoinFrequency = 1.5", "1.5"},
    {"frequency below 0", "ObstacleFrequency = 0.0", "ObstacleFrequency = -0.1",
     "normal[0].ObstacleFrequency", "ObstacleFrequency = -0.1", ""},
    {"frequency not a number", "StaticKnifeFrequency = 0.25", "StaticKnifeFrequency = nan",
     "normal[0].StaticKnifeFrequency", "StaticKnifeFrequency = nan", ""},
    // Every stage from 1 on has a record.
    {"gap in coverage", "MinState = 8", "MinState = 12", "normal[0].MaxState", "MaxState = 10", "stage 10 "},
    {"no record reaches the end", "MaxState = 2147483647", "MaxState = 40", "normal[1].MaxState",
     "MaxState = 40", "from 40 on"},
    {"stage 1 uncovered", "MinState = 1", "MinState = 2", "normal[0].MinState", "MinState = 2", "stage 1 "},
    {"no normal record", Normals, "", "normal", "saved_states", ""},
    // Bosses.
    {"duplicate boss", "FinishedState = 10", "FinishedState = 5 # again", "boss[1].FinishedState", "# again",
     "never be fought"},
    {"bosses out of order", "FinishedState = 10", "FinishedState = 4", "boss[1].FinishedState",
     "FinishedState = 4", "boss[0]"},
    {"boss after the stage that does not exist", "FinishedState = 10", "FinishedState = 2147483647",
     "boss[1].FinishedState", "FinishedState = 2147483647", "2147483646 or less"},
    {"no boss", Bosses, "", "boss", "saved_states", ""},
    {"boss after stage 0", "FinishedState = 5", "FinishedState = 0", "boss[0].FinishedState",
     "FinishedState = 0", ""},
    {"boss without picture", R"(BossSprite = "boss_cheese")", R"(BossSprite = "")", "boss[0].BossSprite",
     R"(BossSprite = "")", ""},
    // A picture name is a plain file name in the art folder.
    {"picture name with a folder", R"("boss_cheese")", R"("../boss_cheese")", "boss[0].BossSprite",
     "../boss_cheese", "'.'"},
    {"picture name as a path", R"("boss_cheese")", R"("art/boss_cheese")", "boss[0].BossSprite",
     "art/boss_cheese", "'/'"},
    {"picture name with its extension", R"("boss_cheese")", R"("boss_cheese.svg")", "boss[0].BossSprite",
     "boss_cheese.svg", "'.'"},
    {"picture name with a space", R"("boss_cheese")", R"("boss cheese")", "boss[0].BossSprite", "boss cheese",
     "' '"},
    {"picture name with a control byte", R"("boss_cheese")", R"("boss\u0007")", "boss[0].BossSprite",
     "boss\\u0007", "byte 0x07"},
    {"picture name beyond ASCII", R"("boss_cheese")", R"("böss")", "boss[0].BossSprite", "böss", "byte 0xc3"},
    {"picture name of 65 bytes", R"("boss_cheese")",
     R"("a2345678901234567890123456789012345678901234567890123456789012345")", "boss[0].BossSprite",
     "a23456789", "65 bytes"},
    {"boss without name", R"(BossName = "CHEESE WHEEL")", R"(BossName = "  ")", "boss[0].BossName",
     R"(BossName = "  ")", ""},
    // Save points.
    {"save point before stage 1", "saved_states = [5]", "saved_states = [5, 0]", "saved_states[1]",
     "saved_states", ""},
    // Typos and shapes must not pass silently.
    {"unknown key", "MinState = 1", "MinStat = 1", "normal[0].MinStat", "MinStat = 1",
     "did you mean MinState?"},
    {"unknown top-level key", "saved_states = [5]", "saved_state = [5]", "saved_state", "saved_state",
     "saved_states"},
    {"missing field", "MaxKnifeNumber = 8\n", "", "normal[0].MaxKnifeNumber", "[[normal]]",
     "MaxKnifeNumber ="},
    {"missing boss field", "\nKnifeNumber = 9\n", "\n", "boss[1].KnifeNumber", "# equal speed ends", ""},
    {"text for a number", "MinKnifeNumber = 5", R"(MinKnifeNumber = "5")", "normal[0].MinKnifeNumber",
     R"(MinKnifeNumber = "5")", "found text"},
    {"decimal for a whole number", "MaxKnifeNumber = 8", "MaxKnifeNumber = 8.5", "normal[0].MaxKnifeNumber",
     "MaxKnifeNumber = 8.5", ""},
    {"number for a name", R"(BossName = "CHEESE WHEEL")", "BossName = 7", "boss[0].BossName", "BossName = 7",
     ""},
    {"curves not a list", R"(LerpTypes = ["Liner"])", R"(LerpTypes = "Liner")", "boss[1].LerpTypes",
     R"(LerpTypes = "Liner")", ""},
    {"number beyond 32 bits", "MaxState = 2147483647", "MaxState = 2147483648", "normal[1].MaxState",
     "MaxState = 2147483648", ""},
    {"syntax error", "MinState = 1", "MinState = = 1", "syntax", "MinState = = 1", "column"},
};

// Goes through a real file and not only Parse, because the path in the error must be the one that
// was loaded.
TEST_F(StageDataTest, EveryBadRecordIsRefusedNamingFileLineAndField) {
    for (const BadCase& row : BadCases) {
        SCOPED_TRACE(row.name);
        // Kept in a variable because it is needed twice: once to write the file and once to check
        // the error against.
        const std::string text = Edited(row.from, row.to);
        const fs::path file = Write(text);
        const auto loaded = StageData::Load(file);
        const auto* error = std::get_if<ContentError>(&loaded);
        // A row that loads by mistake leaves the pointer null, so the file name is compared only
        // when there is an error to read it from.
        if (error) {
            EXPECT_EQ(error->File, file.string());
        }
        // Gets the edited text and not the base, since an edit that drops or adds a line moves
        // everything below it and would shift the expected line number.
        content_cases::ExpectRefused(error, text, file.string(), row);
    }
}

// Unlike the bad cases, these rows look at the finished error line as a person would read it, not
// at the separate parts of the error.
struct ShownCase {
    std::string_view name;
    std::string_view from;
    std::string_view to;
    std::string_view shown;  // the error line must hold this
};

// A control byte from the file can neither break the error line nor drive the terminal.
const ShownCase ShownCases[] = {
    {"key with a control byte", "MinState = 1", R"("Min\u0001State" = 1)", "normal[0].Min\\x01State: "},
    {"key with a line break", "MinState = 1", R"("Min\nState" = 1)", "normal[0].Min\\x0aState: "},
    {"value with an escape", R"("boss_cheese")", R"("boss\u001b[31m")", "\"boss\\x1b[31m\""},
    {"value with a tab", R"("boss_cheese")", R"("boss\tx")", "\"boss\\x09x\""},
    {"value with a delete", R"("boss_cheese")", R"("boss\u007f")", "\"boss\\x7f\""},
};

TEST_F(StageDataTest, ControlBytesInAnErrorLineAreShownEscaped) {
    for (const ShownCase& row : ShownCases) {
        SCOPED_TRACE(row.name);
        // Parse takes the text from memory, and the name given here only stands in for a path in
        // the error.
        const auto loaded = StageData::Parse(Edited(row.from, row.to), "stages.toml");
        const auto* error = std::get_if<ContentError>(&loaded);
        if (!error) {
            // Records the failure without ending the test, and the continue keeps the null pointer
            // from being used below while the other rows still run.
            ADD_FAILURE() << "loaded without complaint";
            continue;
        }
        EXPECT_NE(error->Format().find(row.shown), std::string::npos) << error->Format();
    }
}

// Bosses with FinishedState 2, 4, 6, ... after the base records; `last` replaces the final one.
std::string ManyBosses(int count, int last) {
    // The two base bosses are left out, so boss_1 has index 0 and the stages 2, 4, 6 start without
    // a clash.
    std::string text = std::string(Head) + std::string(Normals);
    for (int i = 1; i <= count; ++i) {
        // FinishedState is always two lines below BossSprite, and the test that uses this text
        // counts on that distance. Only the final boss takes its stage from the parameter: with a
        // count of 10000, boss_9999 has stage 19998, so passing 20000 keeps the order and passing
        // 17 breaks it.
        text += "\n[[boss]]\nBossSprite = \"boss_" + std::to_string(i) +
                "\"\nBossName = \"B\"\nFinishedState = " + std::to_string(i == count ? last : 2 * i) +
                "\nKnifeNumber = 3\nMinRotatingSpeed = 90\nMaxRotatingSpeed = 90\nCoinNumber = 0\n"
                "StaticKnifeNumber = 0\nObstacleNumber = 0\nLerpTypes = [\"Liner\"]\n";
    }
    return text;
}

// First proves that the long list loads when it is in order, so the refusal afterwards can only
// come from the changed last stage.
TEST_F(StageDataTest, TenThousandBossesLoadAndTheLastOneOutOfOrderIsFound) {
    constexpr int count = 10000;
    const std::string text = ManyBosses(count, 2 * count);
    const auto loaded = StageData::Parse(text, "stages.toml");
    // The message after << is evaluated only when the check fails. That matters, because asking
    // for the ContentError of a result that holds data would throw. The other tests that load
    // valid text rely on the same thing.
    ASSERT_TRUE(std::holds_alternative<StageData>(loaded)) << std::get<ContentError>(loaded).Format();
    const StageData& data = std::get<StageData>(loaded);
    ASSERT_EQ(data.bosses.size(), std::size_t{count});
    // The line list runs parallel to the bosses, one entry for each at the same index, so a later
    // message about a picture can point at its record.
    ASSERT_EQ(data.bossSpriteLines.size(), std::size_t{count});
    EXPECT_EQ(data.bosses.back().FinishedState, 2 * count);
    EXPECT_EQ(data.bossSpriteLines.back(), LineOf(text, "BossSprite = \"boss_10000\""));

    // 17 is odd while all the other stages are even, so the record is refused for its order and
    // not as a duplicate.
    const std::string late = ManyBosses(count, 17);  // a stage no other boss has
    const auto refused = StageData::Parse(late, "stages.toml");
    ASSERT_TRUE(std::holds_alternative<ContentError>(refused));
    const ContentError& error = std::get<ContentError>(refused);
    // Indices in field names count from 0, so the ten-thousandth boss is boss[9999].
    EXPECT_EQ(error.Field, "boss[9999].FinishedState");
    // BossSprite is the line LineOf can find without doubt, as its name is unique; BossName
    // follows it, and FinishedState comes after that.
    EXPECT_EQ(error.Line, LineOf(late, "BossSprite = \"boss_10000\"") + 2);  // its FinishedState
}

// The same two records, the endless one written first.
std::string SwapRecords(std::string_view records) {
    // The search starts at 1 because the text itself begins with "\n[[normal]]" at 0, which would
    // make the first half empty. Both halves begin and end with a line break, so they can be
    // joined in either order.
    const std::size_t cut = records.find("\n[[normal]]", 1);
    return std::string(records.substr(cut)) + std::string(records.substr(0, cut));
}
// The table below keeps only a view of this text, so it needs a named string that lives as long as
// the table, and it must be defined before the table so that it is filled in first.
const std::string SwappedNormals = SwapRecords(Normals);

// There is no expected field or message here, since loading without an error is all that is asked.
struct EdgeCase {
    std::string_view name;
    std::string_view from;
    std::string_view to;
};

// The counterparts of the bad cases, one step inside each limit. A knife range of 5 to 16 draws at
// most 15; obstacles up to 14 draw 13, which with 2 coins and 1 static knife makes 16; the boss
// reaches 2 + 3 + 11 = 16. A boss at stage 6 right after one at 5 is enough for the order. If a
// limit moves, the matching row in both tables has to move too.
const EdgeCase EdgeCases[] = {
    {"15 knives from a range", "MaxKnifeNumber = 8", "MaxKnifeNumber = 16"},
    {"15 knives from equal ends", "MinKnifeNumber = 7\nMaxKnifeNumber = 7",
     "MinKnifeNumber = 15\nMaxKnifeNumber = 15"},
    {"15 boss knives", "\nKnifeNumber = 9", "\nKnifeNumber = 15"},
    {"boss after the last stage", "FinishedState = 10", "FinishedState = 2147483646"},
    {"bosses far apart", "FinishedState = 10", "FinishedState = 6"},
    {"picture name of 64 bytes", R"("boss_cheese")",
     R"("Boss-_7890123456789012345678901234567890123456789012345678901234")"},
    {"picture name in single quotes", R"("boss_cheese")", "'boss_cheese'"},
    {"exactly 16 objects", "maxObstacleNumber = 0", "maxObstacleNumber = 14"},
    {"exactly 16 boss objects", "\nObstacleNumber = 1", "\nObstacleNumber = 11"},
    {"equal ends", "MinKnifeNumber = 5\nMaxKnifeNumber = 8", "MinKnifeNumber = 6\nMaxKnifeNumber = 6"},
    {"chances at both ends", "CoinFrequency = 0.5", "CoinFrequency = 0"},
    {"records in any order", Normals, SwappedNormals},
};

TEST_F(StageDataTest, RecordsAtTheEdgeOfTheRulesLoad) {
    for (const EdgeCase& row : EdgeCases) {
        SCOPED_TRACE(row.name);
        const auto loaded = StageData::Load(Write(Edited(row.from, row.to)));
        // A refused row prints its whole error line, and the loop goes on so that one run shows
        // every limit that was broken.
        if (const auto* error = std::get_if<ContentError>(&loaded)) {
            ADD_FAILURE() << error->Format();
        }
    }
}

// Uses the base unedited, so its numbers and the expected ones here have to be changed together.
TEST_F(StageDataTest, ReadsEveryField) {
    const auto loaded = StageData::Load(Write(Base()));
    ASSERT_TRUE(std::holds_alternative<StageData>(loaded)) << std::get<ContentError>(loaded).Format();
    const StageData& data = std::get<StageData>(loaded);

    EXPECT_EQ(data.savedStates, std::vector<int32_t>{5});
    ASSERT_EQ(data.normal.size(), 2u);
    // Comparing the whole record means that two fields swapped by the reader show up, as most
    // neighbouring values differ. The fractions 0.5, 0.25 and 0.75 are exact in binary, so plain
    // equality is enough for the floats.
    EXPECT_EQ(data.normal[0], (NormalStateConfig{
                                  .MinState = 1,
                                  .MaxState = 10,
                                  .MinKnifeNumber = 5,
                                  .MaxKnifeNumber = 8,
                                  .MinTargetRotatingSpeed = 90,
                                  .MaxTargetRotatingSpeed = 120,
                                  .CoinFrequency = 0.5f,
                                  .minCoinNumber = 1,
                                  .maxCoinNumber = 3,
                                  .StaticKnifeFrequency = 0.25f,
                                  .minStaticKnifeNumber = 0,
                                  .maxStaticKnifeNumber = 2,
                                  .ObstacleFrequency = 0.0f,
                                  .minObstacleNumber = 0,
                                  .maxObstacleNumber = 0,
                                  .LerpTypes = {LerpType::EaseInOutQuad, LerpType::Liner},
                              }));
    EXPECT_EQ(data.normal[1].MaxState, LastStage);
    // The document has a plain 1 here, not 1.0, so a whole number must be accepted where a
    // fraction is expected.
    EXPECT_EQ(data.normal[1].CoinFrequency, 1.0f);
    EXPECT_EQ(data.normal[1].ObstacleFrequency, 0.75f);
    // The curve is given as 12 in the text; numbers and names must end up as the same enum values.
    EXPECT_EQ(data.normal[1].LerpTypes, std::vector<LerpType>{LerpType::EaseInOutQuint});

    ASSERT_EQ(data.bosses.size(), 2u);
    // The list mixes both spellings, the number 1 and the name EaseOutCubic, and must keep their
    // order.
    EXPECT_EQ(data.bosses[0], (BossStateConfig{
                                  .BossSprite = "boss_cheese",
                                  .BossName = "CHEESE WHEEL",
                                  .FinishedState = 5,
                                  .KnifeNumber = 8,
                                  .MinRotatingSpeed = 100,
                                  .MaxRotatingSpeed = 150,
                                  .CoinNumber = 2,
                                  .StaticKnifeNumber = 3,
                                  .ObstacleNumber = 1,
                                  .LerpTypes = {LerpType::EaseInQuad, LerpType::EaseOutCubic},
                              }));
    EXPECT_EQ(data.bosses[1].FinishedState, 10);
    // Kept for messages about the pictures, which are looked for after the records are checked.
    EXPECT_EQ(data.bossSpriteLines, (std::vector<uint32_t>{LineOf(Base(), R"(BossSprite = "boss_cheese")"),
                                                           LineOf(Base(), R"(BossSprite = "boss_anvil")")}));
}

// The lookup gives the index of a record, or nothing when no record covers the stage, so callers
// must be ready for an empty result at 0 and at the very end.
TEST_F(StageDataTest, FindNormalPicksTheFirstRecordCoveringTheStage) {
    const auto loaded = StageData::Load(Write(Base()));
    ASSERT_TRUE(std::holds_alternative<StageData>(loaded)) << std::get<ContentError>(loaded).Format();
    const StageData& data = std::get<StageData>(loaded);

    EXPECT_EQ(data.FindNormal(0), std::nullopt);
    EXPECT_EQ(data.FindNormal(1), 0u);
    EXPECT_EQ(data.FindNormal(9), 0u);  // both records cover 8 and 9; the first one wins
    // The first record runs from 1 up to but not including 10, so stage 10 is the first that falls
    // to the second record, although that one starts at 8.
    EXPECT_EQ(data.FindNormal(10), 1u);
    EXPECT_EQ(data.FindNormal(LastStage - 1), 1u);
    EXPECT_EQ(data.FindNormal(LastStage), std::nullopt);  // MaxState is excluded
}

TEST_F(StageDataTest, AFileThatCannotBeReadIsReportedAtLineZero) {
    // Two ways to fail: a name that does not exist, and a folder where a file is expected.
    for (const fs::path& file : {folder / "missing.toml", folder}) {
        SCOPED_TRACE(file.string());
        const auto loaded = StageData::Load(file);
        ASSERT_TRUE(std::holds_alternative<ContentError>(loaded));
        const ContentError& error = std::get<ContentError>(loaded);
        EXPECT_EQ(error.Line, 0u);
        // Searching backwards from position 0 can only match at the very start, so this checks
        // that the message begins with the path, the line and the word file.
        EXPECT_EQ(error.Format().rfind(file.string() + ":0: file: ", 0), 0u) << error.Format();
    }
}

// Reads the real file from the source tree, so it needs no temporary folder and fails when an edit
// to the shipped stages breaks a rule.
TEST(StageDataContent, TheShippedStagesLoadCleanly) {
    const auto loaded = StageData::Load(WHIRLWOOD_SOURCE_DIR "/assets/data/stages.toml");
    ASSERT_TRUE(std::holds_alternative<StageData>(loaded)) << std::get<ContentError>(loaded).Format();
    const StageData& data = std::get<StageData>(loaded);
    EXPECT_FALSE(data.bosses.empty());
    EXPECT_FALSE(data.savedStates.empty());
    // A sample of early, middle and very late stages; the last one is the highest a record can
    // cover.
    for (int32_t stage : {1, 2, 3, 6, 50, 51, 1000, LastStage - 1}) {
        EXPECT_TRUE(data.FindNormal(stage).has_value()) << "stage " << stage;
    }
}

}  // namespace
}  // namespace VarnelGames
