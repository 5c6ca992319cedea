#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/Random.h"

namespace engine {
class Engine;
class UIButton;
}  // namespace engine

namespace whirlwood {

// A player that acts only through input a person could give (taps, keys), so that a recording
// of its run replays exactly. It looks at the game after a frame and queues its taps for the
// next one. On every screen it presses what a person in a hurry presses, by a tap at the
// button's centre, and only while the button shows and can be pressed:
// - Play on the home screen;
// - Skip on the revive panel (it never watches an advert for a second chance);
// - Restart a second after the game-over panel shows;
// - the close button of an interstitial advert a second after it shows (a rewarded advert is
//   watched to its end);
// and during play it throws when its WantsThrow says so.
class Bot {
public:
    virtual ~Bot() = default;
    void BeforeFrame(engine::Engine& engine);

    // "perfect" or "random"; empty for an unknown name.
    static std::unique_ptr<Bot> Create(const std::string& name, int32_t seed);

    // How long the bot looks at the game-over panel, or at an interstitial, before it presses.
    static constexpr double kPressAfterSeconds = 1.0;

protected:
    // Whether to throw the knife that rests in the ready position now.
    virtual bool WantsThrow() = 0;

private:
    // A button that has shown since `since` (game time); the bot waits on it.
    struct Waiting {
        std::string name;
        double since = 0.0;
    };
    // Presses the button (shown when not null) once it has shown for kPressAfterSeconds; whether it shows.
    bool PressAfterWait(engine::Engine& engine, engine::UIButton* button, const char* name);

    std::optional<Waiting> waiting_;
};

// Throws only when the three rays of the throw say the knife will stick.
class PerfectBot : public Bot {
protected:
    bool WantsThrow() override;
};

// Throws at random moments, drawn from its own generator (never the game's).
class RandomBot : public Bot {
public:
    explicit RandomBot(int32_t seed) { random_.InitState(seed); }

protected:
    bool WantsThrow() override;

private:
    engine::Random random_;
};

}  // namespace whirlwood
