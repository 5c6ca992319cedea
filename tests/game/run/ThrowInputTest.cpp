#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/EventTrace.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

#include "game/playfield/DynamicKnifeController.h"
#include "game/playfield/TargetController.h"
#include "game/run/GameManager.h"

#include "support/GameHarness.h"
#include "support/StageToml.h"

using VarnelGames::DynamicKnifeController;
using VarnelGames::GameManager;

namespace {

// At the moment a throw is announced, before the knife moves: the knives of the stage that are
// out and not seated in the target. Exactly one may be there, resting in the ready position.
std::string KnivesAtTheThrow(GameHarness& h) {
    GameManager& run = *GameManager::Instance();
    auto* target = h.Engine().FindFirst<VarnelGames::TargetController>();
    int out = 0;
    std::string problem;
    for (const auto& o : h.Engine().ActiveScene().Objects()) {
        if (!o->IsAlive() || !o->ActiveInHierarchy()) continue;
        auto* knife = o->GetComponent<DynamicKnifeController>();
        if (!knife || (target && o->GetTransform().Parent() == &target->GetTransform())) continue;
        ++out;
        if (!knife->IsResting()) problem += " a knife still moving was thrown;";
        if (engine::Vector2::Distance(o->GetTransform().Position().XY(), run.KnifePosition()) > 1e-4f) {
            problem += " a knife away from the ready position was thrown;";
        }
    }
    if (out != 1) {
        problem += ' ';
        problem += std::to_string(out) + " knives out;";
    }
    return problem;
}

}  // namespace

// Taps on every frame, through many stages won and lost: every knife is thrown once, only from
// the ready position, never while it slides in, flies or falls. With a slide longer than the
// second during which a new stage ignores taps, the slide alone must hold the throw back.
TEST(ThrowInput, TapsOnEveryFrameThrowEachKnifeOnceFromTheReadyPosition) {
    for (const char* delay : {"0.05", "1.5"}) {
        GameHarness h(UniformStages(4, 500));
        // In place of the harness's own trace lines: the events are counted as they come.
        std::vector<std::string> problems;
        int throws = 0;
        int stages = 0;
        int finished = 0;
        int lost = 0;
        std::vector<int> left;
        auto observe = [&](const std::string& line) {
            if (line.find("\"event\":\"stage\"") != std::string::npos) {
                ++stages;
                left.clear();
            }
            if (line.find("\"state\":\"FinishState\"") != std::string::npos) ++finished;
            if (line.find("\"state\":\"GameOver\"") != std::string::npos) ++lost;
            if (line.find("\"event\":\"throw\"") != std::string::npos) {
                ++throws;
                left.push_back(std::stoi(GameHarness::FieldOf(line, "knivesLeft")));
                // One throw per knife: the count falls by one with every throw, from 3 to 0.
                EXPECT_EQ(left.back(), 4 - static_cast<int>(left.size())) << line;
                if (std::string p = KnivesAtTheThrow(h); !p.empty()) problems.push_back(line + ':' + p);
            }
        };
        h.Engine().Trace().SetObserver(observe);
        h.Start({std::string("GameManager.knifeDelayTime=") + delay});
        for (int frame = 0; frame < 60 * 120; ++frame) {
            // A thumb on the screen every frame: on the buttons that lead back into play, and
            // anywhere during play.
            if (!h.Press("PlayBtn") && !h.Press("SkipBtn") && !h.Press("RestartBtn") &&
                !h.Press("CloseAdvertBtn"))
                h.Tap();
            h.Frames(1);
        }
        EXPECT_TRUE(problems.empty()) << "knifeDelayTime " << delay << ":" << problems.front();
        EXPECT_GE(stages, 10) << delay;
        EXPECT_GE(finished, 2) << delay;
        EXPECT_GE(lost, 2) << delay;
        EXPECT_GT(throws, 3 * stages / 2) << delay;
    }
}
