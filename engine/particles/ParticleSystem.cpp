#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Settings.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleWorld.h"
#include "engine/render/ViewMapping.h"

#include "render/DrawList.h"

namespace engine {

namespace {

constexpr float kRadiansPerDegree = 0.017453292519943295f;
// Past the largest raster nothing can be drawn.
constexpr float kLargestPixels = 16384.0f;

// Settings may come from outside (an override): what is not a number counts as `fallback`.
float Finite(float value, float fallback = 0.0f) { return std::isfinite(value) ? value : fallback; }

Vector2 Turn(Vector2 v, float degrees) {
    float c = std::cos(degrees * kRadiansPerDegree);
    float s = std::sin(degrees * kRadiansPerDegree);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

void ParticleSystem::DeclareSettings(SettingsVisitor& v) {
    Drawable::DeclareSettings(v);
    v.Field("burstCount", burstCount);
    v.Field("startLifetimeMultiplier", startLifetimeMultiplier);
    v.Field("startLifetimeMin", startLifetimeMin);
    v.Field("startSpeedMin", startSpeedMin);
    v.Field("startSpeedMax", startSpeedMax);
    v.Field("startSizeMin", startSizeMin);
    v.Field("startSizeMax", startSizeMax);
    v.Field("endSizeScale", endSizeScale);
    v.Field("gravityModifier", gravityModifier);
    v.Field("startRotationMin", startRotationMin);
    v.Field("startRotationMax", startRotationMax);
    v.Field("angularSpeedMin", angularSpeedMin);
    v.Field("angularSpeedMax", angularSpeedMax);
    v.Field("shapeRadius", shapeRadius);
    v.Field("coneAngle", coneAngle);
    v.Field("randomSeed", randomSeed);
}

void ParticleSystem::OnAttached() {
    run_.world = Owner().GetEngine().GetModule<ParticleWorld>();
    uint32_t number = run_.world ? run_.world->Add(*this) : 0;
    // Copies of one template share a seed setting; their numbers set them apart, so two pooled
    // bursts do not fly alike, and a run gives every system the same number each time.
    uint32_t seed = static_cast<uint32_t>(randomSeed) ^ (number * 0x9E3779B9u);
    run_.random.InitState(static_cast<int32_t>(seed));
}

void ParticleSystem::OnDetached() {
    if (run_.world) run_.world->Remove(*this);
    run_.world = nullptr;
    Stop();
}

void ParticleSystem::OnActiveChanged(bool) {
    // An effect put away (its object deactivated) keeps nothing for when it comes back; a system
    // only disabled stops drawing but plays on.
    if (!Owner().ActiveInHierarchy()) Stop();
}

Vector2 ParticleSystem::ToWorld(Vector2 local, float mirrorX, float mirrorY, float turn) const {
    // Turned about z first, then out of the plane, as Euler angles apply (z, x, y).
    Vector2 turned = Turn(local, turn);
    return {turned.x * mirrorX, turned.y * mirrorY};
}

void ParticleSystem::Play() {
    Stop();
    const int count = std::clamp(burstCount, 0, kLargestBurst);
    const float longest = Finite(startLifetimeMultiplier);
    if (count == 0 || !(longest > 0.0f)) return;
    run_.particles.reserve(static_cast<size_t>(count));

    const Transform& t = GetTransform();
    const Vector3 angles = t.EulerAngles();
    // A turn out of the screen's plane, seen flat: cos 180 mirrors, cos 0 leaves alone.
    const float mirrorX = std::cos(angles.y * kRadiansPerDegree);
    const float mirrorY = std::cos(angles.x * kRadiansPerDegree);
    const Vector2 origin = t.Position().XY();
    const float shortest = std::clamp(Finite(startLifetimeMin, 1.0f), 0.0f, 1.0f);
    const float radius = std::fabs(Finite(shapeRadius));
    const float halfCone = 0.5f * std::clamp(Finite(coneAngle), 0.0f, 360.0f);
    Random& random = run_.random;

    for (int i = 0; i < count; ++i) {
        // The same seven draws per particle whatever the shape, so a change of shape does not
        // shift the rest of the sequence.
        float heading = shape == ParticleShape::Cone ? 90.0f + random.RangeFloat(-halfCone, halfCone)
                                                     : random.RangeFloat(0.0f, 360.0f);
        float reach = random.RangeFloat(0.0f, radius);
        float speed = random.RangeFloat(Finite(startSpeedMin), Finite(startSpeedMax));
        Particle p;
        p.lifetime = longest * random.RangeFloat(shortest, 1.0f);
        p.size = random.RangeFloat(Finite(startSizeMin), Finite(startSizeMax));
        p.rotation = random.RangeFloat(Finite(startRotationMin), Finite(startRotationMax));
        p.angularSpeed = random.RangeFloat(Finite(angularSpeedMin), Finite(angularSpeedMax));
        Vector2 direction = ToWorld(Turn(Vector2::Right(), heading), mirrorX, mirrorY, angles.z);
        p.position = origin + direction * reach;
        p.velocity = direction * speed;
        run_.particles.push_back(p);
    }
    run_.playing = true;
}

void ParticleSystem::Stop() {
    run_.particles.clear();  // keeps the buffer for the next play
    run_.playing = false;
}

void ParticleSystem::Simulate(float deltaTime) {
    if (!run_.playing) return;
    const float fall = kGravity * Finite(gravityModifier) * deltaTime;
    size_t kept = 0;
    for (size_t i = 0; i < run_.particles.size(); ++i) {
        Particle p = run_.particles[i];
        p.age += deltaTime;
        if (p.age >= p.lifetime) continue;
        p.velocity.y -= fall;
        p.position += p.velocity * deltaTime;
        p.rotation += p.angularSpeed * deltaTime;
        run_.particles[kept++] = p;
    }
    run_.particles.resize(kept);
    if (kept == 0) run_.playing = false;
}

void ParticleSystem::Submit(DrawList& list, const ViewMapping& mapping) const {
    if (run_.particles.empty()) return;
    const bool pictures = !sprite.Empty();
    const float ppu = mapping.PixelsPerUnit();
    const float endScale = Finite(endSizeScale, 1.0f);
    for (const Particle& p : run_.particles) {
        float life = p.lifetime > 0.0f ? p.age / p.lifetime : 1.0f;
        float pixels = p.size * (1.0f + (endScale - 1.0f) * life) * ppu;
        if (!(pixels >= 0.5f && pixels <= kLargestPixels)) continue;  // NaN too
        int side = static_cast<int>(std::lround(pixels));
        if (pictures) side = (side + kPicturePixelStep - 1) / kPicturePixelStep * kPicturePixelStep;
        DrawItem item = MakeItem(pictures ? DrawItem::Kind::Picture : DrawItem::Kind::Rect);
        item.picture = pictures ? sprite.Id() : 0;
        item.pixelWidth = side;
        item.pixelHeight = side;
        item.centre = mapping.WorldToPixel({p.position.x, p.position.y, 0.0f});
        item.angle = Transform::NormalizeAngle(p.rotation);
        Color tint = Color::Lerp(startColor, endColor, life);
        item.color = {tint.r * color.r, tint.g * color.g, tint.b * color.b, tint.a * color.a};
        list.Add(item);
    }
}

}  // namespace engine
