#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "game/content/GameContent.h"
#include "game/content/StageData.h"
#include "game/playfield/DynamicKnifeController.h"
#include "game/run/GameManager.h"

#include "support/GameHarness.h"
#include "support/StageToml.h"

// Every record of the shipped stages file can be won by a player who throws only when the throw
// will stick: a record that fills the rim beyond what its knives can get past is caught here,
// at its own line, before a player meets it.

namespace {

using VarnelGames::GameManager;
using VarnelGames::GameState;

const std::filesystem::path kStagesFile =
    std::filesystem::path(WHIRLWOOD_ASSETS_DIR) / "data" / "stages.toml";

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The line of each "[[header]]", in file order: record i of that kind starts at lines[i].
std::vector<int> HeaderLines(const std::string& text, const std::string& header) {
    std::vector<int> lines;
    std::istringstream in(text);
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        if (line.rfind(header, 0) == 0) lines.push_back(n);
    }
    return lines;
}

enum class Outcome { Won, Lost, OutOfTime };

// Plays the one stage the override names, with the perfect player's rule, for at most `seconds`.
Outcome PlayPerfectly(const std::string& stages, const std::string& override, int seed, int seconds) {
    GameHarness h(stages, {}, seed);
    h.Start({override});
    h.Frames(1);  // the stage is built before the first frame's Update
    for (int frame = 0; frame < seconds * 60; ++frame) {
        GameManager* run = GameManager::Instance();
        if (run->GameState() == GameState::FinishState) return Outcome::Won;
        if (run->GameState() == GameState::GameOver) return Outcome::Lost;
        if (h.Press("PlayBtn")) {
        } else if (auto* knife = run->ThrowableKnife()) {
            VarnelGames::ThrowDecision d = knife->DecideThrow();
            if (d.hitSomething && !d.fails) h.Tap();
        }
        h.Frames(1);
    }
    return Outcome::OutOfTime;
}

// The most a half-open range draws.
int Most(int32_t min, int32_t max) { return min >= max ? min : max - 1; }

std::string Range(const char* minKey, const char* maxKey, int value) {
    return std::string(minKey) + " = " + std::to_string(value) + "\n" + maxKey + " = " +
           std::to_string(value) + "\n";
}

// The hardest stage a normal record can draw, as a record of its own for every stage: its most
// knives, its fastest target and all of its objects.
std::string HardestOf(const VarnelGames::NormalStateConfig& r) {
    std::string curves;
    for (size_t i = 0; i < r.LerpTypes.size(); ++i) {
        curves += (i ? ", " : "") + std::to_string(static_cast<int>(r.LerpTypes[i]));
    }
    return "saved_states = []\n[[normal]]\nMinState = 1\nMaxState = 2147483647\n" +
           Range("MinKnifeNumber", "MaxKnifeNumber", Most(r.MinKnifeNumber, r.MaxKnifeNumber)) +
           Range("MinTargetRotatingSpeed", "MaxTargetRotatingSpeed",
                 Most(r.MinTargetRotatingSpeed, r.MaxTargetRotatingSpeed)) +
           "CoinFrequency = 1.0\n" +
           Range("minCoinNumber", "maxCoinNumber", Most(r.minCoinNumber, r.maxCoinNumber)) +
           "StaticKnifeFrequency = 1.0\n" +
           Range("minStaticKnifeNumber", "maxStaticKnifeNumber",
                 Most(r.minStaticKnifeNumber, r.maxStaticKnifeNumber)) +
           "ObstacleFrequency = 1.0\n" +
           Range("minObstacleNumber", "maxObstacleNumber", Most(r.minObstacleNumber, r.maxObstacleNumber)) +
           "LerpTypes = [" + curves + "]\n" + kFarAwayBoss;
}

const char* Describe(Outcome o) {
    return o == Outcome::Lost ? "a throw the rays called safe failed" : "not finished within the time";
}

constexpr int kSeeds[] = {1, 2, 3, 4, 5, 6};
// Generous: a stage of 15 knives at the slowest rhythm of the bot takes well under half of it.
constexpr int kSeconds = 90;

class ShippedStages : public ::testing::Test {
protected:
    void SetUp() override {
        text = ReadAll(kStagesFile);
        auto parsed = VarnelGames::StageData::Parse(text, kStagesFile.string());
        if (auto* error = std::get_if<VarnelGames::ContentError>(&parsed)) FAIL() << error->Format();
        data = std::get<VarnelGames::StageData>(parsed);
    }
    std::string text;
    VarnelGames::StageData data;
};

}  // namespace

TEST_F(ShippedStages, EveryNormalRecordCanBeWonByThePerfectPlayer) {
    const std::vector<int> lines = HeaderLines(text, "[[normal]]");
    ASSERT_EQ(lines.size(), data.normal.size());
    for (size_t i = 0; i < data.normal.size(); ++i) {
        const int stage = data.normal[i].MinState;
        for (int seed : kSeeds) {
            Outcome o = PlayPerfectly(text, "GameManager.testingNormalState=" + std::to_string(stage), seed,
                                      kSeconds);
            EXPECT_TRUE(o == Outcome::Won)
                << kStagesFile.string() << ":" << lines[i] << ": [[normal]] record for stage " << stage
                << ", seed " << seed << ": " << Describe(o);
        }
    }
}

TEST_F(ShippedStages, EveryNormalRecordAtItsHardestCanBeWonByThePerfectPlayer) {
    const std::vector<int> lines = HeaderLines(text, "[[normal]]");
    ASSERT_EQ(lines.size(), data.normal.size());
    for (size_t i = 0; i < data.normal.size(); ++i) {
        const int stage = data.normal[i].MinState;
        for (int seed : kSeeds) {
            Outcome o =
                PlayPerfectly(HardestOf(data.normal[i]), "GameManager.testingNormalState=1", seed, kSeconds);
            EXPECT_TRUE(o == Outcome::Won)
                << kStagesFile.string() << ":" << lines[i] << ": [[normal]] record for stage " << stage
                << " at its hardest (every upper end), seed " << seed << ": " << Describe(o);
        }
    }
}

TEST_F(ShippedStages, EveryBossCanBeBeatenByThePerfectPlayer) {
    const std::vector<int> lines = HeaderLines(text, "[[boss]]");
    ASSERT_EQ(lines.size(), data.bosses.size());
    for (size_t i = 0; i < data.bosses.size(); ++i) {
        const auto& boss = data.bosses[i];
        for (int seed : kSeeds) {
            Outcome o = PlayPerfectly(
                text, "GameManager.testingBossState=" + std::to_string(boss.FinishedState), seed, kSeconds);
            EXPECT_TRUE(o == Outcome::Won) << kStagesFile.string() << ":" << lines[i] << ": boss \""
                                           << boss.BossName << "\", seed " << seed << ": " << Describe(o);
        }
    }
}

// The game as shipped: stage 1 is gentle, and the first fifty stages grow harder as they go.
TEST_F(ShippedStages, TheFirstFiftyStagesGrowHarder) {
    ASSERT_GE(data.bosses.size(), 8u);
    auto at = [&](int stage) { return data.normal[*data.FindNormal(stage)]; };
    const auto first = at(1);
    EXPECT_LE(first.MaxKnifeNumber - 1, 7);
    EXPECT_LE(first.MaxTargetRotatingSpeed - 1, 130);
    EXPECT_EQ(first.StaticKnifeFrequency, 0.0f);
    EXPECT_EQ(first.ObstacleFrequency, 0.0f);
    for (int stage = 2; stage <= 50; ++stage) {
        const auto before = at(stage - 1), now = at(stage);
        EXPECT_GE(now.MinKnifeNumber, before.MinKnifeNumber) << stage;
        EXPECT_GE(now.MinTargetRotatingSpeed, before.MinTargetRotatingSpeed) << stage;
    }
    EXPECT_GT(at(50).MinKnifeNumber, first.MinKnifeNumber);
    EXPECT_GT(at(50).MinTargetRotatingSpeed, first.MinTargetRotatingSpeed + 50);
    EXPECT_GT(at(50).StaticKnifeFrequency, 0.5f);
    EXPECT_GT(at(50).ObstacleFrequency, 0.5f);
    for (size_t i = 1; i < data.bosses.size(); ++i) {
        EXPECT_GT(data.bosses[i].FinishedState, data.bosses[i - 1].FinishedState);
        EXPECT_NE(data.bosses[i].BossSprite, data.bosses[i - 1].BossSprite);
    }
    EXPECT_FALSE(data.savedStates.empty());
}
