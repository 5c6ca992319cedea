#include "game/playfield/Tween.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

#include "game/playfield/DynamicKnifeController.h"

using engine::Color;
using engine::Engine;
using engine::Vector2;
using VarnelGames::Tween;

namespace {

// A frame's seconds as the engine hands them to the game.
const double kFrame = static_cast<double>(static_cast<float>(Engine::kFixedDeltaTime));

int StepsOf(double seconds) {
    Tween tween(seconds);
    int steps = 0;
    while (tween.Step(kFrame) && steps < 100000) ++steps;
    return steps;
}

}  // namespace

TEST(Tween, PlaysTheFramesItsDurationHolds) {
    struct Row {
        double seconds;
        int steps;
    };
    const Row rows[] = {
        {1.0, 60},  // a float sum of sixty frames falls short of one second and plays a 61st
        {2.0, 120}, {0.05f, 3}, {0.5, 30}, {kFrame, 1},
        {0.001, 1}, {0.0, 0},   {-1.0, 0}, {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const Row& row : rows) EXPECT_EQ(StepsOf(row.seconds), row.steps) << row.seconds;
}

TEST(Tween, SumsItsFramesInDoubleAndReachesOneExactlyAtTheEnd) {
    Tween tween(1.0);
    EXPECT_EQ(tween.Progress(), 0.0f);
    double sum = 0.0;
    for (int i = 1; i <= 59; ++i) {
        ASSERT_TRUE(tween.Step(kFrame));
        sum += kFrame;
        EXPECT_EQ(tween.Elapsed(), sum) << i;
        EXPECT_EQ(tween.Progress(), static_cast<float>(sum)) << i;
        EXPECT_LT(tween.Progress(), 1.0f) << i;
    }
    ASSERT_TRUE(tween.Step(kFrame));
    EXPECT_TRUE(tween.Over());
    EXPECT_EQ(tween.Progress(), 1.0f);
    const double elapsed = tween.Elapsed();
    EXPECT_FALSE(tween.Step(kFrame));
    EXPECT_EQ(tween.Elapsed(), elapsed);  // an ended motion adds no more time
    EXPECT_EQ(Tween(0.0).Progress(), 1.0f);
}

TEST(Tween, LandsOnTheEndValueItself) {
    // Pairs where a + (b - a) * 1 misses b in float by a bit.
    const Vector2 a{-2.4f, 1.1f}, b{0.7f, -3.7f};
    EXPECT_EQ(Tween::Lerp(a, b, 1.0f), b);
    EXPECT_EQ(Tween::Lerp(a, b, 0.0f), a);
    EXPECT_EQ(Tween::Lerp(a, b, 0.5f), Vector2::Lerp(a, b, 0.5f));
    const Color from{-0.9f, 1.1f, 0.7f, 1.0f}, to{0.2f, 0.2f, 0.2f, 0.0f};
    EXPECT_EQ(Tween::Lerp(from, to, 1.0f), to);
    EXPECT_EQ(Tween::Lerp(from, to, 0.25f), Color::Lerp(from, to, 0.25f));
}

TEST(Tween, AKnifeSlideEndsInTheFrameItsTimeIsUpExactlyWhereItWasSent) {
    Engine engine;
    engine::SceneObject& o = engine.CreateObject("Knife");
    o.GetTransform().SetPosition({-2.4f, 1.1f, 0.0f});
    auto& knife = o.AddComponent<VarnelGames::DynamicKnifeController>();
    engine.RunFrame(Engine::kFixedDeltaTime);
    const Vector2 home{0.7f, -3.7f};
    knife.MoveToPosition(home, 1.0f);  // its first step is taken at once
    int frames = 0;
    while (!knife.IsResting() && frames < 200) {
        engine.RunFrame(Engine::kFixedDeltaTime);
        ++frames;
    }
    // Sixty steps of 1/60 s, the last one on `home`; the frame after, the slide is over.
    EXPECT_EQ(frames, 60);
    EXPECT_EQ(o.GetTransform().Position().XY(), home);
}
