#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/particles/Particle.h"
#include "engine/platform/Random.h"
#include "engine/render/Drawable.h"
#include "engine/render/Sprite.h"

namespace engine {

class ParticleWorld;

// Where a burst's particles start and which way they fly, in the system's own space.
enum class ParticleShape : uint8_t {
    Circle,  // every direction, from within `shapeRadius` of the centre
    Cone,    // around the system's up, `coneAngle` degrees wide, from within `shapeRadius`
};

// A burst of small pictures, or flat squares when `sprite` is empty, tinted by a colour that runs
// from `startColor` to `endColor` over each particle's life (and multiplied by `color`).
//
// Play() emits the whole burst at once from where the system stands, in world space: particles
// keep their course however the system moves afterwards. The system's angle about z turns the
// shape; its angles about x and y are a turn out of the screen's plane, which a flat system shows
// as a mirror: 180 degrees about x turns its up into down, 180 about y its right into left.
// Scale does not apply to particles.
//
// Particles move in the frame's update phase (ParticleWorld), drawn or not, and draw nothing
// else: no state changes when the frame is drawn. Every draw comes from the system's own
// generator, seeded from `randomSeed` and the order the system entered the world; never from the
// shared one. The buffer is made at Play for the whole burst and kept, so a steady frame, and a
// later Play of the same size, allocate nothing.
//
// A copy (a template's) takes the settings and none of the particles, the seed or the play.
class ParticleSystem : public Drawable {
    ENGINE_COMPONENT(ParticleSystem)
public:
    // Units per second squared, downward, at `gravityModifier` 1.
    static constexpr float kGravity = 9.81f;
    // The most particles one burst emits; a larger `burstCount` is held to it.
    static constexpr int kLargestBurst = 4096;
    // A picture particle is rasterised at its pixel size rounded up to a multiple of this, so
    // that bursts of many sizes share a few rasters.
    static constexpr int kPicturePixelStep = 8;

    // --- settings on the scene object ---
    Sprite sprite;  // empty: flat squares
    int burstCount = 10;
    // The longest a particle lives, in seconds: each lives this times a draw in
    // [startLifetimeMin, 1]. A burst is over by then, so whoever takes an effect back after a
    // play waits this long.
    float startLifetimeMultiplier = 1.0f;
    float startLifetimeMin = 1.0f;
    float startSpeedMin = 1.0f;  // world units per second, drawn in [min, max]
    float startSpeedMax = 1.0f;
    float startSizeMin = 0.1f;  // world units across, drawn in [min, max]
    float startSizeMax = 0.1f;
    float endSizeScale = 1.0f;  // size at the end of a life, against the start size
    float gravityModifier = 0.0f;
    float startRotationMin = 0.0f;  // degrees
    float startRotationMax = 0.0f;
    float angularSpeedMin = 0.0f;  // degrees per second
    float angularSpeedMax = 0.0f;
    Color startColor = Color::White();
    Color endColor = Color::White();
    ParticleShape shape = ParticleShape::Circle;
    float shapeRadius = 0.0f;
    float coneAngle = 30.0f;  // degrees, the whole opening
    int randomSeed = 0;       // read when the system enters the world

    ParticleSystem() = default;

    // Emits the burst now, in place of whatever is still flying from the last one.
    void Play();
    // Lets every particle go at once.
    void Stop();
    // From Play until the last particle of the burst has gone.
    bool IsPlaying() const { return run_.playing; }
    std::span<const Particle> Particles() const { return run_.particles; }

    // Engine use (ParticleWorld): one frame of `deltaTime` seconds.
    void Simulate(float deltaTime);

    void Submit(DrawList& list, const ViewMapping& mapping) const override;
    void DeclareSettings(SettingsVisitor& v) override;

protected:
    void OnAttached() override;
    void OnDetached() override;
    void OnActiveChanged(bool activeAndEnabled) override;

private:
    // What a play leaves behind. A copy of a system starts with none of it: the settings are
    // the template's, the burst is not.
    struct Run {
        Run() = default;
        Run(const Run&) {}
        Run& operator=(const Run&) = delete;

        std::vector<Particle> particles;
        Random random;
        ParticleWorld* world = nullptr;
        bool playing = false;
    };

    // A direction of the shape, in the system's own space, as it points in the world.
    Vector2 ToWorld(Vector2 local, float mirrorX, float mirrorY, float turn) const;

    Run run_;
};

}  // namespace engine
