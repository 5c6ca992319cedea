/*
 * Checks how a particle system emits a burst, ages and moves it, copies its settings, stops and
 * draws. Most tests build a ParticleScene, set the system's public fields and call Play, which
 * creates the whole burst at once, so the fields that shape a burst are set before it. They then
 * step the engine by fixed frames and read Particles(). Two tests involve drawing: one compares a
 * drawn run with an undrawn one, the other reads pixels back from a headless canvas.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/particles/ParticleWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer2D.h"

#include "tests/engine/render/HeadlessCanvas.h"

using namespace engine;

namespace {

// An engine with the particle world and one system on an object at `at`.
struct ParticleScene {
    // The angles are Euler angles in degrees.
    explicit ParticleScene(Vector3 at = {}, Vector3 angles = {}) {
        ParticleWorld::Install(engine);
        SceneObject& o = engine.CreateObject("Burst");
        o.GetTransform().SetPosition(at);
        o.GetTransform().SetEulerAngles(angles);
        system = &o.AddComponent<ParticleSystem>();
    }
    // A fixed step is 1/60 s, so 60 frames make one second.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame(Engine::kFixedDeltaTime);
    }
    Engine engine;
    // Points at a component held by the engine's object, so it is good only as long as this scene.
    ParticleSystem* system = nullptr;
};

}  // namespace

TEST(ParticleSystem, ABurstLivesItsLifetimeMultiplierAndNoLonger) {
    ParticleScene s;
    s.system->burstCount = 12;
    s.system->startLifetimeMultiplier = 0.5f;
    s.system->Play();
    EXPECT_TRUE(s.system->IsPlaying());
    EXPECT_EQ(s.system->Particles().size(), 12u);
    // Half a second is 30 frames. The checks stand at 29 and 31 because the summed steps may come
    // out a hair to either side of 0.5 at frame 30 itself.
    s.Frames(29);  // 0.483 s
    EXPECT_TRUE(s.system->IsPlaying());
    EXPECT_EQ(s.system->Particles().size(), 12u);
    s.Frames(2);  // 0.517 s
    EXPECT_FALSE(s.system->IsPlaying());
    EXPECT_TRUE(s.system->Particles().empty());
}

TEST(ParticleSystem, LifetimesAreDrawnBetweenTheShortestShareAndTheMultiplier) {
    ParticleScene s;
    s.system->burstCount = 200;
    s.system->startLifetimeMultiplier = 2.0f;
    // This is a share of the multiplier, not a time: 0.25 * 2.0 gives a shortest life of 0.5 s.
    // The draws then span 1.5 s, and 200 of them are all but sure to reach the last 0.1 s at
    // either end, which is what the 0.6 and 1.9 below ask for.
    s.system->startLifetimeMin = 0.25f;
    s.system->Play();
    float shortest = 10.0f;
    float longest = 0.0f;
    for (const Particle& p : s.system->Particles()) {
        shortest = std::min(shortest, p.lifetime);
        longest = std::max(longest, p.lifetime);
    }
    EXPECT_GE(shortest, 0.5f);
    EXPECT_LT(shortest, 0.6f);
    EXPECT_LE(longest, 2.0f);
    EXPECT_GT(longest, 1.9f);
}

TEST(ParticleSystem, GravityPullsDownAtItsModifierTimesG) {
    ParticleScene s;
    s.system->burstCount = 1;
    // Equal bounds leave nothing to chance, and at zero speed gravity is the only thing that moves
    // the particle.
    s.system->startSpeedMin = s.system->startSpeedMax = 0.0f;
    s.system->gravityModifier = 2.0f;
    // Long enough to outlast the 60 frames, or there would be no particle left to measure.
    s.system->startLifetimeMultiplier = 5.0f;
    s.system->Play();
    s.Frames(60);
    ASSERT_EQ(s.system->Particles().size(), 1u);
    const Particle& p = s.system->Particles()[0];
    EXPECT_NEAR(p.velocity.y, -2.0f * 9.81f, 1e-3f);
    EXPECT_NEAR(p.velocity.x, 0.0f, 1e-6f);
    // Velocity first, then position, each frame: 1/2 g t^2 plus half a frame's worth.
    EXPECT_NEAR(p.position.y, -9.81f * (1.0f + 1.0f / 60.0f), 1e-3f);
}

TEST(ParticleSystem, TheShapeTurnsWithTheSystemAndATurnOutOfThePlaneMirrorsIt) {
    struct Row {
        Vector3 angles;
        int signX;  // every particle's direction: -1, 0 (either) or +1
        int signY;
        const char* why;
    };
    // Where two angles are given, the turn about z acts first. For {0, 180, 270}, 270 about z
    // takes up to right, and 180 about y then mirrors that to left. For {180, 0, 90}, 90 about z
    // takes up to left, which 180 about x leaves as it is. The opposite order would give right in
    // both rows.
    for (Row row : {Row{{0, 0, 0}, 0, +1, "a cone sprays up"},
                    Row{{180, 0, 0}, 0, -1, "180 about x turns up into down"},
                    Row{{0, 0, 90}, -1, 0, "90 about z turns up into left"},
                    Row{{180, 0, 90}, -1, 0, "mirrored in y, then turned: still left"},
                    Row{{0, 180, 0}, 0, +1, "180 about y mirrors x only"},
                    Row{{0, 180, 270}, -1, 0, "mirrored in x, turned right: left"}}) {
        ParticleScene s({1.0f, 2.0f, 0.0f}, row.angles);
        s.system->shape = ParticleShape::Cone;
        s.system->coneAngle = 60.0f;
        s.system->burstCount = 50;
        s.system->startSpeedMin = 2.0f;
        s.system->startSpeedMax = 4.0f;
        s.system->Play();
        for (const Particle& p : s.system->Particles()) {
            EXPECT_EQ(p.position, (Vector2{1.0f, 2.0f})) << row.why;
            // A sign of 0 means the cone spreads to both sides of that axis, so nothing is asked
            // of it. Along the cone's own axis, even a particle 60 degrees off it at the lowest
            // speed has 2 * cos 60 = 1, well clear of the 0.5 asked for.
            if (row.signX != 0) {
                EXPECT_GT(p.velocity.x * static_cast<float>(row.signX), 0.5f) << row.why;
            }
            if (row.signY != 0) {
                EXPECT_GT(p.velocity.y * static_cast<float>(row.signY), 0.5f) << row.why;
            }
        }
    }
}

TEST(ParticleSystem, ACircleSpraysEveryWayFromWithinItsRadius) {
    ParticleScene s;
    s.system->burstCount = 400;
    s.system->shapeRadius = 0.5f;
    s.system->Play();
    int quarters[4] = {};
    for (const Particle& p : s.system->Particles()) {
        // The object stands at the origin, so the magnitude is the distance from the circle's
        // centre; the small extra allows for rounding.
        EXPECT_LE(p.position.Magnitude(), 0.5f + 1e-5f);
        // Right adds 1 and up adds 2, so a particle flying left and up is counted in quarter 2. An
        // even spread puts about 100 of the 400 in each, and the bound of 60 leaves room for
        // chance.
        quarters[(p.velocity.x > 0 ? 1 : 0) + (p.velocity.y > 0 ? 2 : 0)]++;
    }
    for (int q : quarters) EXPECT_GT(q, 60);
}

TEST(ParticleSystem, ACopyTakesTheSettingsButNeitherTheBurstNorTheSeed) {
    ParticleScene s;
    SceneObject& original = s.engine.CreateTemplate("BurstTemplate");
    auto& made = original.AddComponent<ParticleSystem>();
    made.burstCount = 7;
    made.startSpeedMin = 1.0f;
    made.startSpeedMax = 3.0f;
    made.endColor = Color::Clear();
    SceneObject& a = s.engine.Instantiate(original, {}, {});
    SceneObject& b = s.engine.Instantiate(original, {}, {});
    auto* pa = a.GetComponent<ParticleSystem>();
    auto* pb = b.GetComponent<ParticleSystem>();
    EXPECT_EQ(pa->burstCount, 7);
    EXPECT_EQ(pa->endColor, Color::Clear());
    EXPECT_FALSE(pa->IsPlaying());
    // Both copies have the same settings and play one after the other with no frame between, so
    // only different seeds can set their first velocities apart.
    pa->Play();
    pb->Play();
    ASSERT_EQ(pa->Particles().size(), 7u);
    ASSERT_EQ(pb->Particles().size(), 7u);
    // Two pooled bursts do not fly alike.
    EXPECT_NE(pa->Particles()[0].velocity, pb->Particles()[0].velocity);
    // A copy of a playing system starts quiet.
    SceneObject& c = s.engine.Instantiate(a, {}, {});
    // The system copied here was still playing, as no frame has run since its Play.
    EXPECT_FALSE(c.GetComponent<ParticleSystem>()->IsPlaying());
    EXPECT_TRUE(c.GetComponent<ParticleSystem>()->Particles().empty());
}

TEST(ParticleSystem, PuttingTheObjectAwayStopsTheBurstAndDisablingOnlyHidesIt) {
    ParticleScene s;
    s.system->startLifetimeMultiplier = 1.0f;
    s.system->Play();
    // A disabled system goes on ageing its particles: 6 frames of 1/60 s make the 0.1 s checked
    // below.
    s.system->SetEnabled(false);
    s.Frames(6);
    ASSERT_TRUE(s.system->IsPlaying());
    EXPECT_NEAR(s.system->Particles()[0].age, 0.1f, 1e-5f);
    // Enabled again first, so that the stop which follows can come only from the object being put
    // away.
    s.system->SetEnabled(true);
    s.system->Owner().SetActive(false);
    EXPECT_FALSE(s.system->IsPlaying());
    EXPECT_TRUE(s.system->Particles().empty());
}

TEST(ParticleSystem, SettingsFromOutsideThatAreNoNumbersEmitNothingOrCountAsZero) {
    ParticleScene s;
    s.system->startLifetimeMultiplier = std::numeric_limits<float>::quiet_NaN();
    s.system->Play();
    EXPECT_FALSE(s.system->IsPlaying());
    s.system->startLifetimeMultiplier = 1.0f;
    s.system->burstCount = 1 << 30;
    s.system->startSpeedMax = std::numeric_limits<float>::infinity();
    s.system->Play();
    // A count beyond the limit is cut down to it rather than refused, and an infinite top speed
    // must still give finite velocities.
    EXPECT_EQ(s.system->Particles().size(), static_cast<size_t>(ParticleSystem::kLargestBurst));
    for (const Particle& p : s.system->Particles()) EXPECT_TRUE(std::isfinite(p.velocity.y));
}

namespace {

// One run of a burst, drawn every frame or never; the state after each frame.
std::vector<std::vector<Particle>> RunBurst(bool draw) {
    Engine engine;
    ParticleWorld::Install(engine);
    // The camera and renderer exist only in the drawn run, so that any effect they have on the
    // simulation shows up as a difference between the two.
    if (draw) {
        engine.CreateObject("camera").AddComponent<Camera>();
        Renderer2D::Install(engine, RenderTarget::Headless(90, 160));
    }
    engine.SetDrawing(draw);
    std::vector<ParticleSystem*> systems;
    for (int i = 0; i < 3; ++i) {
        SceneObject& o = engine.CreateObject("Burst");
        o.GetTransform().SetPosition({static_cast<float>(i), 0.0f, 0.0f});
        auto& p = o.AddComponent<ParticleSystem>();
        p.burstCount = 20;
        p.startSpeedMin = 1.0f;
        p.startSpeedMax = 5.0f;
        p.startLifetimeMin = 0.3f;
        p.gravityModifier = 1.0f;
        p.angularSpeedMax = 360.0f;
        systems.push_back(&p);
    }
    std::vector<std::vector<Particle>> states;
    for (int frame = 0; frame < 70; ++frame) {
        // Bursts start at frames 0, 20, 40 and 60, in systems 0, 1, 2 and then 0 again, so they
        // overlap in different phases of life.
        if (frame % 20 == 0) systems[static_cast<size_t>(frame / 20) % 3]->Play();
        engine.RunFrame(Engine::kFixedDeltaTime);
        std::vector<Particle> now;
        // The particles are copied, system by system in a fixed order, so the states outlive the
        // engine and can be compared item by item.
        for (auto* p : systems) now.insert(now.end(), p->Particles().begin(), p->Particles().end());
        states.push_back(std::move(now));
    }
    return states;
}

}  // namespace

TEST(ParticleSystem, DrawingEveryFrameOrNeverMovesTheParticlesAlike) {
    auto drawn = RunBurst(true);
    auto undrawn = RunBurst(false);
    ASSERT_EQ(drawn.size(), undrawn.size());
    // The comparison is exact, so both runs must also draw the same random numbers, not merely
    // similar ones.
    for (size_t i = 0; i < drawn.size(); ++i) EXPECT_EQ(drawn[i], undrawn[i]) << "frame " << i;
    // Two runs that emitted nothing would be equal too; at frame 5 the first burst is in the air.
    EXPECT_FALSE(drawn[5].empty());
}

TEST(ParticleSystem, FlatSquaresDrawInTheirColourOverLife) {
    HeadlessCanvas canvas;
    ParticleWorld::Install(canvas.engine);
    canvas.camera->orthographicSize = 5.0f;  // 128 pixels to the unit
    SceneObject& o = canvas.engine.CreateObject("Burst");
    auto& p = o.AddComponent<ParticleSystem>();
    p.burstCount = 1;
    p.startSpeedMin = p.startSpeedMax = 0.0f;
    p.startSizeMin = p.startSizeMax = 0.5f;
    p.startLifetimeMultiplier = 1.0f;
    p.startColor = {1.0f, 0.0f, 0.0f, 1.0f};
    p.endColor = {0.0f, 0.0f, 1.0f, 1.0f};
    p.Play();
    canvas.Draw();
    // One frame into a life of 60, the colour is 59/60 red and 1/60 blue: 255 * 59/60 is about
    // 251, and 255/60 about 4.
    EXPECT_TRUE(Near(canvas.AtWorld({0.0f, 0.0f}), Rgba{251, 0, 4, 255}, 4)) << canvas.AtWorld({0.0f, 0.0f});
    // Half a unit at 128 pixels to the unit is 64 pixels a side.
    EXPECT_EQ(canvas.CountNotBackground(), 64 * 64);
    for (int i = 0; i < 29; ++i) canvas.engine.RunFrame(Engine::kFixedDeltaTime);
    canvas.Draw();  // half its life: half way from red to blue
    EXPECT_TRUE(Near(canvas.AtWorld({0.0f, 0.0f}), Rgba{125, 0, 130, 255}, 4))
        << canvas.AtWorld({0.0f, 0.0f});
}
