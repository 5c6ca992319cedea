#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/Random.h"

namespace whirlwood {

// A player that acts only through input a person could give (taps, keys), so that a recording
// of its run replays exactly. It looks at the game after a frame and queues its taps for the
// next one.
class Bot {
public:
    virtual ~Bot() = default;
    void BeforeFrame(engine::Engine& engine);

    // "perfect" or "random"; empty for an unknown name.
    static std::unique_ptr<Bot> Create(const std::string& name, int32_t seed);

protected:
    // Whether to throw the knife that rests in the ready position now.
    virtual bool WantsThrow() = 0;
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
