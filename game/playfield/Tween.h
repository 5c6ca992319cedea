#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace VarnelGames {

// The clock of one motion that plays over a set number of seconds, one step a frame: the
// playfield's turns, bounces and slides and the screens' fades all keep time with it. A step
// plays while the seconds summed so far fall short of the duration; it adds the frame's seconds
// first, so the first step already shows one frame of the motion and the last lands on the end.
// The seconds are summed in double: sixty frames of 1/60 s reach one second exactly, where a float
// sum falls short of it and plays a frame more. A duration of 0, below 0 or NaN plays no step.
class Tween {
public:
    explicit Tween(double seconds) : seconds_(seconds) {}

    // One frame of `frameSeconds`: false, changing nothing, once the motion is over; otherwise
    // the frame is added and Progress() tells how far it has come.
    bool Step(double frameSeconds);
    // One step of the current engine's frame.
    bool Step();

    bool Over() const { return !(elapsed_ < seconds_); }
    double Elapsed() const { return elapsed_; }
    double Seconds() const { return seconds_; }
    // The share of the duration gone by, within [0, 1]: 0 before the first step of a motion with
    // time to play, 1 exactly from the step that reaches the duration on (and for no time at all).
    float Progress() const;

    // From a (progress 0) to b: b itself at progress 1, not a sum that may miss it by a bit.
    static engine::Vector2 Lerp(engine::Vector2 a, engine::Vector2 b, float progress);
    static engine::Color Lerp(engine::Color a, engine::Color b, float progress);

private:
    double seconds_;
    double elapsed_ = 0.0;
};

}  // namespace VarnelGames
