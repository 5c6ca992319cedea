/*
 * Checks the parts of the screen that are refreshed frame by frame: the gift button with its
 * countdown, and the sound and music switches. A change made between frames reaches these widgets
 * with the next frame, so the tests run at least one frame before they read the new look. The
 * countdown follows the wall clock, which the harness can move forward without running frames. The
 * label's text is made by TimeLeftText, which is tested on its own first.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/UIAnimator.h"

#include "game/run/GameManager.h"
#include "game/scenes/GameScreenBuilder.h"
#include "game/screens/TimeLeftText.h"
#include "game/services/CoinManager.h"
#include "game/services/DailyRewardManager.h"
#include "game/services/SoundManager.h"

#include "tests/game/screens/ScreenFixture.h"

using VarnelGames::DailyRewardManager;
using VarnelGames::RewardTicks;

TEST(GiftLabel, HoursMinutesAndSecondsWithoutLeadingZeros) {
    using std::chrono::hours;
    using std::chrono::minutes;
    using std::chrono::seconds;
    struct Row {
        RewardTicks left;
        const char* text;
    };
    // Each part is cut, not rounded: 59.999 seconds still read 59. From 49 h 10 min two whole days
    // (48 h) drop out, which leaves "1:10:0". A time just past due reads as zeros, without a minus
    // sign.
    for (const Row& row :
         {Row{hours(1) + minutes(5) + seconds(9), "1:5:9"}, Row{hours(5) + minutes(3) + seconds(9), "5:3:9"},
          Row{seconds(42), "0:0:42"},
          Row{hours(23) + minutes(59) + seconds(59) + std::chrono::milliseconds(999), "23:59:59"},
          Row{hours(49) + minutes(10), "1:10:0"},  // whole days are left out
          Row{RewardTicks(-5), "0:0:0"}}) {
        EXPECT_EQ(VarnelGames::TimeLeftText(row.left), row.text);
    }
}

TEST(GiftButton, ReadsTheTimeLeftUntilAGiftIsDueThenGiftAndCanBePressed) {
    GameHarness h(ThreeKnifeStages());
    // The interval is 1 h 5 min 10 s, so half a second after a reset the seconds have gone from 10
    // to 9, and no part of the label is zero.
    h.Start({"DailyRewardManager.rewardHours=1", "DailyRewardManager.rewardMinutes=5",
             "DailyRewardManager.rewardSeconds=10"});
    h.Frames(1);
    auto& s = Screen();
    // A first start: the gift is due.
    EXPECT_EQ(s.dailyRewardText->text, "Gift");
    EXPECT_TRUE(s.dailyRewardBtn->interactable);
    // Starts the wait afresh without paying a gift, which turns a due button into a waiting one.
    DailyRewardManager::Instance()->ResetNextRewardTime();
    h.Frames(30);  // 1 h 5 min 9.5 s left
    EXPECT_EQ(s.dailyRewardText->text, "1:5:9");
    EXPECT_FALSE(s.dailyRewardBtn->interactable);
    // It counts down while the menu panel is hidden too.
    h.PressPlay();
    h.Frames(60);
    // Sixty more frames leave 1 h 5 min 8.5 s, and the half second is cut off.
    EXPECT_EQ(s.dailyRewardText->text, "1:5:8");
    // 1 h 5 min 9 s is 3600 + 300 + 9 = 3909 seconds, given here in microseconds. With 3908.5
    // seconds left, the jump goes half a second past the due time.
    h.Clock().AdvanceWallClock(int64_t{3909} * 1000000);
    h.Frames(1);
    EXPECT_EQ(s.dailyRewardText->text, "Gift");
    EXPECT_TRUE(s.dailyRewardBtn->interactable);
}

// Two presses in one frame, before the refresh has made the button unpressable: one gift.
TEST(GiftButton, APressGivesOneGiftAndTheMenuStepsAsideWhileItsCoinsFlyIn) {
    GameHarness h(ThreeKnifeStages());
    StartPlaying(h);
    LoseAndShowGameOver(h);
    const int pressed = static_cast<int>(h.Engine().FrameCount());
    ASSERT_TRUE(h.Press("DailyRewardBtn"));
    // The second press is accepted as well, since the button is still pressable until the next
    // frame; it is the giving of the gift that has to refuse it.
    ASSERT_TRUE(h.Press("DailyRewardBtn"));
    h.Frames(1);
    ASSERT_EQ(h.Lines("gift").size(), 1u);
    // The amount is not fixed by a setting here, so it is read from the trace and used for the
    // checks below.
    const int coins = std::stoi(h.Field("gift", "coins").front());
    EXPECT_FALSE(Shown(Screen().gameOverUI));
    EXPECT_FALSE(DailyRewardManager::Instance()->CanRewardNow());
    // Long enough for the coins to be paid one by one and for the menu to come back, both of which
    // are checked next.
    h.Frames(200);
    EXPECT_EQ(VarnelGames::CoinManager::Instance()->Coins(), coins);
    // The first coin half a second after the press, one a frame after it.
    const auto paid = h.Lines("coins");
    // Each traced payment is a single coin, so there are as many lines as coins.
    ASSERT_EQ(paid.size(), static_cast<size_t>(coins));
    EXPECT_EQ(FrameOf(paid.front()), pressed + 30);
    EXPECT_TRUE(Shown(Screen().gameOverUI));
    EXPECT_FALSE(h.Press("DailyRewardBtn"));  // shown, but not due
}

TEST(Switches, TheFacesFollowTheSoundAndMusicSwitchesFromTheNextFrame) {
    GameHarness h(ThreeKnifeStages());
    h.Start();
    h.Frames(1);
    auto& s = Screen();
    // Pointers to members let the same steps run for sound and for music: the function that flips
    // the switch, and the two faces of which one is active at a time.
    struct Switch {
        void (VarnelGames::UIManager::*toggle)();
        engine::Ref<engine::SceneObject> VarnelGames::UIManager::*on;
        engine::Ref<engine::SceneObject> VarnelGames::UIManager::*off;
    };
    for (const Switch& sw : {Switch{&VarnelGames::UIManager::ToggleSound, &VarnelGames::UIManager::soundOnBtn,
                                    &VarnelGames::UIManager::soundOffBtn},
                             Switch{&VarnelGames::UIManager::ToggleMusic, &VarnelGames::UIManager::musicOnBtn,
                                    &VarnelGames::UIManager::musicOffBtn}}) {
        // ActiveSelf() asks for the face's own flag, so it can be checked here although the
        // settings group has not been slid into view.
        EXPECT_TRUE((s.*sw.on)->ActiveSelf());
        EXPECT_FALSE((s.*sw.off)->ActiveSelf());
        (s.*sw.toggle)();
        EXPECT_TRUE((s.*sw.on)->ActiveSelf());  // not before the next frame's refresh
        h.Frames(1);
        EXPECT_FALSE((s.*sw.on)->ActiveSelf());
        EXPECT_TRUE((s.*sw.off)->ActiveSelf());
        (s.*sw.toggle)();
        h.Frames(1);
        EXPECT_TRUE((s.*sw.on)->ActiveSelf());
        EXPECT_FALSE((s.*sw.off)->ActiveSelf());
    }
}

// The gear slides the services out and the settings in; Back the other way. The switches are
// pressed where they show.
TEST(Switches, TheSettingsGroupSlidesInAndItsSwitchesArePressedWhereTheyShow) {
    // Press() works only on what can be reached on the screen, so it serves here to tell which of
    // the two groups is in view.
    GameHarness h(ThreeKnifeStages());
    h.Start();
    h.Frames(1);
    auto& s = Screen();
    EXPECT_FALSE(h.Press("ToggleSound"));  // out of sight
    ASSERT_TRUE(h.Press("SettingBtn"));
    h.Frames(1);
    // The animators change state in the frame of the press, but the groups still need time to
    // move; the 20 frames that follow let the slide finish.
    EXPECT_EQ(s.servicesAnim->CurrentState(), VarnelGames::GameScreenBuilder::kServicesHide);
    EXPECT_EQ(s.settingAnim->CurrentState(), VarnelGames::GameScreenBuilder::kSettingsShow);
    h.Frames(20);
    // The gear has left with the services group, so it cannot be pressed again until Back returns
    // it.
    EXPECT_FALSE(h.Press("SettingBtn"));
    ASSERT_TRUE(h.Press("ToggleSound"));
    h.Frames(1);
    EXPECT_TRUE(VarnelGames::SoundManager::Instance()->IsMuted());
    EXPECT_TRUE(s.soundOffBtn->ActiveSelf());
    ASSERT_TRUE(h.Press("ToggleMusic"));
    h.Frames(1);
    EXPECT_TRUE(VarnelGames::SoundManager::Instance()->IsMusicOff());
    ASSERT_TRUE(h.Press("BackBtn"));
    h.Frames(20);
    EXPECT_EQ(s.settingAnim->CurrentState(), VarnelGames::GameScreenBuilder::kSettingsHide);
    // Both groups are back where they began: the switch is out of reach and the gear can be
    // pressed again.
    EXPECT_FALSE(h.Press("ToggleSound"));
    EXPECT_TRUE(h.Press("SettingBtn"));
}
