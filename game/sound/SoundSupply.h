#pragma once
#include <functional>
#include <memory>

#include "game/sound/SoundSynth.h"

namespace VarnelGames {

// The game's sounds, made once a run and handed to whoever needs them. Made at once (headless
// runs, tests), or later: a window starts their making on the job pool once its first frame is
// shown, so the start spends no core on them, and whatever needs a sound before they are made
// waits for them; if their making has not begun by then, it is done there and then. Either way
// the same sounds, so a run plays and traces the same.
class SoundSupply {
public:
    explicit SoundSupply(GameSounds made);
    explicit SoundSupply(std::function<GameSounds()> make);
    ~SoundSupply();
    SoundSupply(const SoundSupply&) = delete;
    SoundSupply& operator=(const SoundSupply&) = delete;

    // Hands the making to the process's job pool, unless it has begun. Idempotent.
    void Begin();
    // The sounds are made: Get returns at once.
    bool Ready() const;
    // The sounds, made here if their making has not begun, else waited for.
    const GameSounds& Get();

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace VarnelGames
