#pragma once
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace VarnelGames {

// Where things stand in the game scene, in world units. The camera shows 9 × 16 units; the
// knife waits on the bottom edge and the target's lowest point is 7.4 units above it, well
// within the 10 units a throw's rays reach.
struct Layout {
    static constexpr float kCameraSize = 8.0f;  // half the view's height
    static constexpr engine::Vector2 kTargetPosition{0.0f, 2.5f};
    static constexpr float kTargetRadius = 2.0f;
    static constexpr engine::Vector2 kTargetPictureSize{4.4f, 4.4f};
    static constexpr engine::Vector2 kKnifeSize{0.5f, 2.25f};
    static constexpr engine::Vector2 kPieceSize{2.2f, 2.2f};
    // Objects on the rim, placed with their centre on it and their up axis outward. Coins and
    // obstacles sit on the wood rather than in it: their picture and collider are moved outward.
    static constexpr engine::Vector2 kCoinSize{0.7f, 0.7f};
    static constexpr float kCoinLift = 0.3f;
    static constexpr engine::Vector2 kObstacleSize{0.8f, 0.8f};
    static constexpr float kObstacleLift = 0.35f;
    static constexpr engine::Color kBackground{0.09f, 0.07f, 0.08f, 1.0f};
    static constexpr engine::Color kLetterboxTint{0.55f, 0.55f, 0.55f, 1.0f};

    static constexpr int kBackgroundOrder = -100;
    static constexpr int kKnifeOrder = 5;
    static constexpr int kRimObjectOrder = 6;  // behind the wood: what is in it does not show
    static constexpr int kTargetOrder = 10;
    static constexpr int kPieceOrder = 11;
    static constexpr int kEffectOrder = 20;  // bursts over the target, its pieces and knives
};

}  // namespace VarnelGames
