/*
 * Checks how a stage number and stored progress lead to the record to play and the save point to
 * keep. The picker works over three lists, and the records it finds are pointers into the caller's
 * own, so those must outlive its use. A boss save point is a stage number while that boss is ahead
 * and the negated number once it is beaten. An empty result means there is nothing new to store.
 */
#include "game/run/StagePicker.h"

#include <optional>
#include <vector>

#include <gtest/gtest.h>

using VarnelGames::BossStateConfig;
using VarnelGames::NormalStateConfig;
using VarnelGames::StagePicker;

namespace {

NormalStateConfig Normal(int32_t from, int32_t to) {
    NormalStateConfig c;
    c.MinState = from;
    c.MaxState = to;
    return c;
}

BossStateConfig Boss(int32_t after, const char* name = "") {
    BossStateConfig b;
    b.FinishedState = after;
    b.BossName = name;
    return b;
}

}  // namespace

TEST(StagePicker, ThePlayedRecordIsTheFirstThatCoversTheStage) {
    const std::vector<NormalStateConfig> normals{Normal(1, 5), Normal(3, 10), Normal(10, 2147483647)};
    const std::vector<BossStateConfig> bosses{Boss(5, "first"), Boss(5, "second"), Boss(9)};
    const std::vector<int32_t> points;
    const StagePicker picker(normals, bosses, points);
    struct Row {
        int64_t stage;
        int record;  // index into normals, -1 for none
    };
    // A record covers its first stage but not its last: 5 goes to the second record because the
    // first ends at 4, while 4 lies in both and goes to the earlier one.
    for (Row row : {Row{0, -1}, Row{1, 0}, Row{4, 0}, Row{5, 1}, Row{9, 1}, Row{10, 2}, Row{2147483646, 2},
                    Row{2147483647, -1}, Row{-1, -1}}) {
        const NormalStateConfig* found = picker.FindNormal(row.stage);
        EXPECT_EQ(found, row.record < 0 ? nullptr : &normals[static_cast<size_t>(row.record)]) << row.stage;
    }
    ASSERT_NE(picker.FindBoss(5), nullptr);
    EXPECT_EQ(picker.FindBoss(5)->BossName, "first");
    EXPECT_EQ(picker.FindBoss(9), &bosses[2]);
    EXPECT_EQ(picker.FindBoss(6), nullptr);
}

TEST(StagePicker, AStoredSavePointThatCannotBePlayedFallsBackToTheLatestOneBeforeIt) {
    const std::vector<NormalStateConfig> normals{Normal(1, 12)};
    const std::vector<BossStateConfig> bosses;
    const std::vector<int32_t> points{1, 5, 10, 15};
    const StagePicker picker(normals, bosses, points);
    struct Row {
        int32_t stored;
        int32_t resumed;
    };
    // Stages 1 to 11 can be played. A playable number stays even if it is no save point, as 7
    // shows; 40 passes over 15, which no record covers, and takes 10; with no save point before
    // it, the answer is 1.
    for (Row row : {Row{7, 7}, Row{11, 11}, Row{12, 10}, Row{40, 10}, Row{9, 9}, Row{0, 1}, Row{-3, 1},
                    Row{-2147483647 - 1, 1}}) {
        EXPECT_EQ(picker.SavePoint(row.stored), row.resumed) << row.stored;
    }
    // A save point past the records' end is no fallback either.
    const std::vector<int32_t> beyond{20};
    EXPECT_EQ(StagePicker(normals, bosses, beyond).SavePoint(30), 1);
}

TEST(StagePicker, TheBossSavePointNamesABossStillAhead) {
    const std::vector<NormalStateConfig> normals{Normal(1, 100)};
    const std::vector<BossStateConfig> bosses{Boss(5), Boss(10), Boss(20)};
    const std::vector<BossStateConfig> none;
    const std::vector<int32_t> points;
    struct Row {
        const std::vector<BossStateConfig>* bosses;
        int32_t stored;
        int64_t playerStage;
        std::optional<int32_t> stores;
    };
    // A stored 7 at stage 12 matches no boss, so the first from 12 on is taken, 20. A beaten boss
    // still held goes by its own stage instead: -10 looks past 10 and gives 20, though the player
    // is only at 3.
    const Row rows[] = {
        {&bosses, 0, 1, 5},                // none set yet: the first boss
        {&none, 0, 1, std::nullopt},       // and no boss at all: nothing
        {&bosses, 10, 30, std::nullopt},   // a boss the records hold stays
        {&bosses, 7, 3, 5},                // no longer held: the first at or after the player
        {&bosses, 7, 12, 20},              //
        {&bosses, 7, 25, -20},             // past every boss: the last, as beaten
        {&bosses, -20, 3, std::nullopt},   // the last beaten, nothing added since
        {&bosses, -10, 3, 20},             // beaten, with a boss added after it since
        {&bosses, -30, 12, 20},            // beaten, and no longer held
        {&none, 7, 1, std::nullopt},       //
        {&bosses, -2147483647 - 1, 3, 5},  // negated, it does not overflow
    };
    for (const Row& row : rows) {
        EXPECT_EQ(StagePicker(normals, *row.bosses, points).BossSavePoint(row.stored, row.playerStage),
                  row.stores)
            << row.stored << " at stage " << row.playerStage;
    }
}

TEST(StagePicker, ABeatenBossGivesWayToTheNextOrIsKeptAsBeaten) {
    const std::vector<NormalStateConfig> normals{Normal(1, 100)};
    const std::vector<BossStateConfig> bosses{Boss(5), Boss(10), Boss(20)};
    const std::vector<int32_t> points;
    const StagePicker picker(normals, bosses, points);
    struct Row {
        int32_t stored;
        std::optional<int32_t> stores;
    };
    // The next boss is the first after the stored number, so 0 gives 5. With none after it the
    // number itself is negated, even 30, which no boss has.
    for (Row row : {Row{5, 10}, Row{10, 20}, Row{20, -20}, Row{30, -30}, Row{0, 5}}) {
        EXPECT_EQ(picker.BossSavePointAfterWin(row.stored), row.stores) << row.stored;
    }
    const std::vector<BossStateConfig> none;
    EXPECT_EQ(StagePicker(normals, none, points).BossSavePointAfterWin(0), std::nullopt);
}
