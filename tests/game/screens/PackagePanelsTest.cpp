/*
 * Puts two hand-written service packages in place of the desktop's and watches how the advert and
 * leaderboard panels follow them. Test and panel meet in the package's public fields: the test
 * sets what is to be drawn, the panel reads it through the ToDraw methods, and a press on a close
 * button comes back as a close call that changes the same fields. Each package is installed after
 * StartPlaying, and a frame has to run after a change before the widgets are looked at.
 */
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/ui/UIRect.h"
#include "engine/ui/UIText.h"

#include "game/mobile/Adverts.h"
#include "game/mobile/GameServices.h"
#include "game/mobile/MobileServices.h"
#include "game/screens/AdvertPanel.h"
#include "game/screens/LeaderboardPanel.h"

#include "tests/game/screens/ScreenFixture.h"

using VarnelGames::AdvertKind;
using VarnelGames::AdvertPanel;
using VarnelGames::Adverts;
using VarnelGames::BannerPosition;
using VarnelGames::GameServices;
using VarnelGames::LeaderboardPanel;
using VarnelGames::MobileServices;

// The panels draw for whatever package is installed, through the interfaces of game/mobile/
// alone: these packages are not the desktop's stand-ins, and the panels must still draw what
// they ask for (or nothing, for a package that draws its own).
namespace {

// An advert package with no screen of its own, or (drawsItself) one that draws its adverts
// itself and so keeps the interface's defaults.
class OtherAdverts : public Adverts {
public:
    explicit OtherAdverts(bool drawsItself) : drawsItself_(drawsItself) {}

    bool IsRuntimeInitialised() const override { return true; }
    void InitialiseRuntime() override {}
    void InitialiseNotifications() override {}
    void ShowBanner(BannerPosition position) override { banner = position; }
    // Full-screen adverts are never ready and their Show calls do nothing, so one appears only
    // when a test fills in `full`.
    bool IsInterstitialReady() const override { return false; }
    void ShowInterstitial() override {}
    bool IsRewardedReady() const override { return false; }
    void ShowRewarded() override {}
    bool AdvertsRemoved() const override { return false; }
    void OnRewardedCompleted(RewardedHandler) override {}
    void OnRewardedClosed(RewardedHandler) override {}

    // The qualified call runs the interface's own default and not an override, so with
    // drawsItself_ set whatever a test puts in `banner` goes unreported.
    std::optional<BannerPosition> BannerToDraw() const override {
        return drawsItself_ ? Adverts::BannerToDraw() : banner;
    }
    std::optional<DrawnAdvert> FullScreenToDraw() const override {
        return drawsItself_ ? Adverts::FullScreenToDraw() : full;
    }
    // Clears the full-screen advert only; `banner` is left alone, which is why the strip still
    // shows after the close.
    void CloseDrawnAdvert() override {
        ++closes;
        full.reset();
    }

    std::optional<BannerPosition> banner;
    std::optional<DrawnAdvert> full;
    int closes = 0;

private:
    bool drawsItself_;
};

// Game services whose leaderboard has no screen of its own, keeping one best score.
class OtherGameServices : public GameServices {
public:
    bool IsInitialised() const override { return true; }
    void Initialise(InitialiseHandler) override {}
    void ShowLeaderboard() override { open = true; }
    void ReportScore(const std::string&, int64_t) override {}

    bool LeaderboardToDraw() const override { return open; }
    std::optional<int64_t> BestScoreToDraw(const std::string& leaderboardId) const override {
        asked = leaderboardId;
        return best;
    }
    void CloseDrawnLeaderboard() override { open = false; }

    bool open = false;
    std::optional<int64_t> best;
    // Mutable because the const query above notes the id it was asked for.
    mutable std::string asked;
};

// Ownership passes to MobileServices. The reference is taken before the move and stays good for as
// long as the package lives, since moving a unique_ptr does not move the object it holds.
OtherAdverts& InstallOtherAdverts(bool drawsItself) {
    auto package = std::make_unique<OtherAdverts>(drawsItself);
    OtherAdverts& kept = *package;
    MobileServices::InstallAdverts(std::move(package));
    return kept;
}

}  // namespace

TEST(PackagePanels, AnAdvertPackageWithNoScreenOfItsOwnGetsWhatItAsksForDrawnAndHearsTheClose) {
    struct Row {
        BannerPosition at;
        float anchorY;
    };
    for (const Row& row : {Row{BannerPosition::Top, 1.0f}, Row{BannerPosition::Bottom, 0.0f}}) {
        GameHarness h(ThreeKnifeStages());
        StartPlaying(h);
        OtherAdverts& ads = InstallOtherAdverts(false);
        ads.banner = row.at;
        // A reward after 5 s, not the stand-in's 2: the count comes from the package.
        ads.full = Adverts::DrawnAdvert{AdvertKind::Rewarded, h.Engine().GameTime(), 5.0};
        h.Frames(1);
        AdvertPanel& panel = *h.Engine().FindFirst<AdvertPanel>();
        ASSERT_TRUE(Shown(panel.bannerStrip)) << row.anchorY;
        EXPECT_EQ(panel.bannerStrip->anchorMin.y, row.anchorY);
        ASSERT_TRUE(Shown(panel.fullScreenAdvert));
        EXPECT_EQ(panel.advertTitleTxt->text, "REWARDED ADVERT");
        EXPECT_EQ(panel.advertTimeTxt->text, "Reward in 5 s");
        // Sixty frames are about a second of game time. The count rounds up: just under 5 s left,
        // a frame after the start, still reads 5, and just under 4 s left reads 4.
        h.Frames(60);
        EXPECT_EQ(panel.advertTimeTxt->text, "Reward in 4 s");
        EXPECT_TRUE(panel.FullScreenShown());

        ASSERT_TRUE(h.Press("CloseAdvertBtn"));
        h.Frames(1);
        EXPECT_EQ(ads.closes, 1);
        EXPECT_FALSE(Shown(panel.fullScreenAdvert));
        EXPECT_TRUE(Shown(panel.bannerStrip));
    }
}

TEST(PackagePanels, AnAdvertPackageThatDrawsItsOwnAdvertsGetsNothingDrawn) {
    GameHarness h(ThreeKnifeStages());
    StartPlaying(h);
    OtherAdverts& ads = InstallOtherAdverts(true);
    // Both fields are filled, so an empty screen shows that the panel went by the defaults, not
    // that there was nothing to draw.
    ads.banner = BannerPosition::Top;
    ads.full = Adverts::DrawnAdvert{AdvertKind::Interstitial, h.Engine().GameTime(), 0.0};
    h.Frames(1);
    AdvertPanel& panel = *h.Engine().FindFirst<AdvertPanel>();
    EXPECT_FALSE(Shown(panel.bannerStrip));
    EXPECT_FALSE(Shown(panel.fullScreenAdvert));
    // With no advert up the panel does not take the key, and the package hears no close.
    EXPECT_FALSE(panel.CloseByKey());
    EXPECT_EQ(ads.closes, 0);
}

TEST(PackagePanels, GameServicesWithNoLeaderboardScreenGetTheirBoardAndItsScoreDrawnAndHearTheClose) {
    struct Row {
        std::optional<int64_t> best;
        const char* line;
    };
    // 42 gives a score line with the hint hidden; nullopt gives the other line with the hint
    // shown.
    for (const Row& row : {Row{42, "BEST STATE: 42"}, Row{std::nullopt, "No score yet"}}) {
        GameHarness h(ThreeKnifeStages());
        StartPlaying(h);
        auto package = std::make_unique<OtherGameServices>();
        OtherGameServices& games = *package;
        MobileServices::InstallGameServices(std::move(package));
        h.Frames(1);
        LeaderboardPanel& panel = *h.Engine().FindFirst<LeaderboardPanel>();
        EXPECT_FALSE(Shown(panel.leaderboardUI)) << row.line;

        games.best = row.best;
        games.ShowLeaderboard();
        h.Frames(1);
        ASSERT_TRUE(Shown(panel.leaderboardUI)) << row.line;
        // The id noted by the query has to be the panel's own, so asking for another board's score
        // would fail here.
        EXPECT_EQ(games.asked, panel.leaderboardId);
        EXPECT_EQ(panel.leaderboardScoreTxt->text, row.line);
        EXPECT_EQ(Shown(panel.emptyHint), !row.best.has_value()) << row.line;

        ASSERT_TRUE(h.Press("CloseLeaderboardBtn"));
        h.Frames(1);
        EXPECT_FALSE(games.open) << row.line;
        EXPECT_FALSE(Shown(panel.leaderboardUI)) << row.line;
    }
}
