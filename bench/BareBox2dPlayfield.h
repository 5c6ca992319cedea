#pragma once
#include <cmath>
#include <vector>

#include <box2d/box2d.h>

// The playfield of a frame of play with sixteen knives stuck, in Box2D alone: the target's disc
// (a static body), sixteen kinematic knives carried round its rim and the knife waiting below.
// Each step the carried bodies are put where the turned target holds them, the world steps, and
// the throw's three upward rays (left edge, right edge, centre of the waiting knife) are cast,
// as a player deciding whether to throw casts them every frame. The floor under the engine's
// headless frame: what is left is Box2D's own work.
class BareBox2dPlayfield {
public:
    static constexpr int kKnives = 16;
    static constexpr float kTargetX = 0.0f;
    static constexpr float kTargetY = 2.5f;
    static constexpr float kTargetRadius = 2.0f;
    static constexpr float kKnifeWidth = 0.5f;
    static constexpr float kKnifeHeight = 2.25f;
    static constexpr float kWaitingY = -4.5f;
    static constexpr float kRayLength = 10.0f;
    static constexpr float kTurnPerStep = 0.0523599f;  // 3 degrees

    BareBox2dPlayfield() : world_(b2Vec2(0.0f, -9.81f)) {
        b2BodyDef targetDef;
        targetDef.type = b2_staticBody;
        targetDef.position.Set(kTargetX, kTargetY);
        target_ = world_.CreateBody(&targetDef);
        b2CircleShape disc;
        disc.m_radius = kTargetRadius;
        target_->CreateFixture(&disc, 1.0f);
        b2PolygonShape blade;
        blade.SetAsBox(0.5f * kKnifeWidth, 0.5f * kKnifeHeight);
        for (int i = 0; i < kKnives; ++i) {
            b2BodyDef def;
            def.type = b2_kinematicBody;
            b2Body* knife = world_.CreateBody(&def);
            knife->CreateFixture(&blade, 1.0f);
            knives_.push_back(knife);
        }
        b2BodyDef waitingDef;
        waitingDef.type = b2_kinematicBody;
        waitingDef.position.Set(0.0f, kWaitingY);
        waiting_ = world_.CreateBody(&waitingDef);
        waitingFixture_ = waiting_->CreateFixture(&blade, 1.0f);
        Carry();
    }

    // One fixed step and one throw decision; whether the throw would meet a knife.
    bool Step() {
        angle_ += kTurnPerStep;
        Carry();
        world_.Step(1.0f / 60.0f, 8, 3);
        bool meets = false;
        const float xs[] = {-0.5f * kKnifeWidth, 0.5f * kKnifeWidth, 0.0f};
        for (float x : xs) {
            FirstHit hit(waitingFixture_);
            world_.RayCast(&hit, b2Vec2(x, kWaitingY), b2Vec2(x, kWaitingY + kRayLength));
            meets = meets || (hit.fixture && hit.fixture->GetBody() != target_);
        }
        return meets;
    }

    int Bodies() const { return world_.GetBodyCount(); }

private:
    struct FirstHit : b2RayCastCallback {
        explicit FirstHit(const b2Fixture* own) : own(own) {}
        float ReportFixture(b2Fixture* f, const b2Vec2&, const b2Vec2&, float fraction) override {
            if (f == own || f->IsSensor()) return -1.0f;
            fixture = f;
            return fraction;
        }
        const b2Fixture* own;
        b2Fixture* fixture = nullptr;
    };

    // Every knife where the turned target holds it: on the rim, the blade toward the centre.
    void Carry() {
        target_->SetTransform(b2Vec2(kTargetX, kTargetY), angle_);
        for (int i = 0; i < kKnives; ++i) {
            float a = angle_ + static_cast<float>(i) * (6.2831853f / kKnives);
            float r = kTargetRadius + 0.25f * kKnifeHeight;
            knives_[static_cast<size_t>(i)]->SetTransform(
                b2Vec2(kTargetX + r * std::sin(a), kTargetY - r * std::cos(a)), a);
        }
    }

    b2World world_;
    b2Body* target_ = nullptr;
    std::vector<b2Body*> knives_;
    b2Body* waiting_ = nullptr;
    b2Fixture* waitingFixture_ = nullptr;
    float angle_ = 0.0f;
};
