/*
 * Checks the local game services inside a running game session: sign-in, best scores per
 * leaderboard and the leaderboard panel. The fixture starts a harness and runs one frame, then
 * reaches the services through the global access point. Scores count only after Initialise; they
 * are then traced, and the best one is kept as text in the preference store, where BestScore reads
 * it back without needing an instance.
 */
#include "game/mobile/DesktopGameServices.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/mobile/MobileServices.h"

#include "support/GameHarness.h"
#include "support/StageToml.h"

using VarnelGames::DesktopGameServices;

namespace {

constexpr const char* kBoard = "leaderboard_score";

class LocalGameServices : public ::testing::Test {
protected:
    void SetUp() override {
        h.Start();
        h.Frames(1);
    }
    DesktopGameServices& Games() {
        // Looked up anew on every call, so no reference to an older instance is held. The cast to
        // a reference throws if another implementation is installed, which fails the test at once.
        return dynamic_cast<DesktopGameServices&>(VarnelGames::MobileServices::Games());
    }

    GameHarness h{UniformStages(3, 90)};
};

}  // namespace

TEST_F(LocalGameServices, AScoreBeforeSignInIsDroppedAndTheSignInIsHeardInTheNextFrame) {
    EXPECT_FALSE(Games().IsInitialised());
    Games().ReportScore(kBoard, 20);
    Games().ShowLeaderboard();
    EXPECT_FALSE(Games().LeaderboardOpen());
    EXPECT_FALSE(DesktopGameServices::BestScore(kBoard).has_value());
    EXPECT_TRUE(h.Lines("leaderboard").empty());

    // The callback captures this vector by reference, so the frame that delivers the answer must
    // run while it is in scope.
    std::vector<bool> heard;
    Games().Initialise([&heard](bool signedIn) { heard.push_back(signedIn); });
    EXPECT_TRUE(Games().IsInitialised());
    EXPECT_TRUE(heard.empty());
    h.Frames(1);
    EXPECT_EQ(heard, (std::vector<bool>{true}));
    h.Frames(5);
    EXPECT_EQ(heard.size(), 1u);
    Games().Initialise();  // again, with no one to tell
    // Runs the frame in which an answer would be delivered, to show that a sign-in without a
    // callback gets through it.
    h.Frames(1);
    EXPECT_TRUE(Games().IsInitialised());
}

TEST_F(LocalGameServices, EachLeaderboardKeepsItsBestScoreInTheStoreUnderItsOwnKey) {
    Games().Initialise();
    // The best goes 5, 5, 9, 9000000000000000000 and stays there at -4. The large value does not
    // fit 32 bits, so the score must stay 64-bit all the way to the store and back.
    for (int64_t score :
         {int64_t{5}, int64_t{3}, int64_t{9}, int64_t{9'000'000'000'000'000'000}, int64_t{-4}})
        Games().ReportScore(kBoard, score);
    Games().ReportScore("other", 2);
    // Every accepted score is traced in order, even one that does not beat the best; only the
    // stored value is selective.
    EXPECT_EQ(h.Field("leaderboard", "score"),
              (std::vector<std::string>{"5", "3", "9", "9000000000000000000", "-4", "2"}));
    EXPECT_EQ(DesktopGameServices::BestScore(kBoard), 9'000'000'000'000'000'000);
    EXPECT_EQ(DesktopGameServices::BestScore("other"), 2);
    // Lower case and a prefix: no game key and no knife name in capitals is ever one of these.
    EXPECT_EQ(h.Prefs().GetString("mobile.leaderboard.leaderboard_score"), "9000000000000000000");
}

TEST_F(LocalGameServices, ALeaderboardNameThatIsNoPlainNameIsRefused) {
    Games().Initialise();
    // Refused are an empty name, a space, an equals sign, a line break, 65 characters and bytes
    // outside ASCII. Such a score is neither stored nor traced; 64 characters, tried below, is the
    // longest name accepted.
    for (const std::string& id :
         {std::string(""), std::string("has space"), std::string("a=b"), std::string("line\nbreak"),
          std::string(65, 'x'), std::string("\xc3\x85")}) {
        Games().ReportScore(id, 1);
        EXPECT_FALSE(DesktopGameServices::BestScore(id).has_value()) << id;
    }
    EXPECT_TRUE(h.Lines("leaderboard").empty());
    Games().ReportScore(std::string(64, 'x'), 1);
    EXPECT_EQ(DesktopGameServices::BestScore(std::string(64, 'x')), 1);
}

TEST_F(LocalGameServices, AStoredBestThatIsNoNumberIsReplacedByTheNextScore) {
    // The whole text must be a number. Were the leading 12 accepted, the score of 1 below would
    // not beat it and the best would stay 12.
    h.Prefs().SetString("mobile.leaderboard.leaderboard_score", "12abc");
    EXPECT_FALSE(DesktopGameServices::BestScore(kBoard).has_value());
    Games().Initialise();
    Games().ReportScore(kBoard, 1);
    EXPECT_EQ(DesktopGameServices::BestScore(kBoard), 1);
}

TEST_F(LocalGameServices, TheLeaderboardPanelOpensAfterSignInAndCloses) {
    Games().Initialise();
    // The same call before sign-in leaves the panel shut, so Initialise has to come first.
    Games().ShowLeaderboard();
    EXPECT_TRUE(Games().LeaderboardOpen());
    Games().CloseLeaderboard();
    EXPECT_FALSE(Games().LeaderboardOpen());
}
