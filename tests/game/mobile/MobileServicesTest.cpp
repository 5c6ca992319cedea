#include "game/mobile/MobileServices.h"

#include <gtest/gtest.h>

#include "game/mobile/DesktopAdverts.h"
#include "game/mobile/DesktopGameServices.h"

#include "support/GameHarness.h"
#include "support/StageToml.h"

using VarnelGames::AdvertMode;
using VarnelGames::DesktopAdverts;
using VarnelGames::MobileServices;

TEST(MobileServices, EachSessionStartsWithFreshStandInsAndLeavesTheDefaultsBehind) {
    const VarnelGames::Adverts* first = nullptr;
    {
        GameHarness h(UniformStages(3, 90));
        h.Start();
        h.Frames(1);
        auto& ads = dynamic_cast<DesktopAdverts&>(MobileServices::Ads());
        EXPECT_EQ(ads.Mode(), AdvertMode::Ready);
        EXPECT_TRUE(ads.BannerShown());
        // Signing in here gives the check after the block something to catch: a sign-in that
        // outlived the session.
        MobileServices::Games().Initialise();
        // Kept only to compare addresses; the object must not be used through it once the block
        // ends.
        first = &ads;
    }
    // Between sessions: the headless defaults, with nothing of the last session in them.
    auto& ads = dynamic_cast<DesktopAdverts&>(MobileServices::Ads());
    EXPECT_NE(&ads, first);
    EXPECT_FALSE(ads.BannerShown());
    EXPECT_FALSE(ads.IsRuntimeInitialised());
    EXPECT_FALSE(MobileServices::Games().IsInitialised());
    MobileServices::InstallDesktop(AdvertMode::Close, false);
    EXPECT_EQ(dynamic_cast<DesktopAdverts&>(MobileServices::Ads()).Mode(), AdvertMode::Close);
    MobileServices::Reset();
    EXPECT_EQ(dynamic_cast<DesktopAdverts&>(MobileServices::Ads()).Mode(), AdvertMode::Ready);
}
