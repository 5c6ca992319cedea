#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/math/Vector2.h"

namespace VarnelGames {

// The places on the target's rim where a stage's coins, stuck knives and obstacles go: sixteen
// slots, a sixteenth of a turn apart, taken where the target stands when the stage is prepared.
// Each slot takes one object; a placed object's slot is no longer free.
class RimSlots {
public:
    // Where an object goes and how it is turned (degrees about z, its up axis pointing away
    // from the centre), and its direction from the centre for the trace: counter-clockwise from
    // the right, in degrees within [0, 360), to a thousandth (22.5, not 22.4999981).
    struct Placement {
        engine::Vector2 position;
        float turn = 0.0f;
        double traceAngle = 0.0;
    };

    // Frees the sixteen slots of a target at `centre` with `radius`, turned `angle` degrees.
    void Take(engine::Vector2 centre, float radius, float angle);
    // No slot at all: a stage without a target.
    void Clear() { free_.clear(); }
    const std::vector<engine::Vector2>& Free() const { return free_; }
    // Where the target stood, and how it was turned, when the slots were taken.
    engine::Vector2 Centre() const { return centre_; }
    float Angle() const { return angle_; }

    // The counts the free slots can take, in placing order (coins, then stuck knives, then
    // obstacles): none of a kind that has no template, none below 0, and no more than are left.
    struct Counts {
        int32_t coins = 0;
        int32_t staticKnives = 0;
        int32_t obstacles = 0;
        bool operator==(const Counts&) const = default;
    };
    Counts Fit(Counts wanted, bool hasCoin, bool hasStaticKnife, bool hasObstacle) const;

    // Takes free slot `index` (below Free().size()) for an object on a target that now stands
    // at `centre`, turned `angle` degrees. The slots were taken before the target turned: a
    // target turned since carries them along, so that no two objects meet on the rim.
    Placement Place(size_t index, engine::Vector2 centre, float angle);

private:
    std::vector<engine::Vector2> free_;
    engine::Vector2 centre_;
    float angle_ = 0.0f;
};

}  // namespace VarnelGames
