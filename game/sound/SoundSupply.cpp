#include "game/sound/SoundSupply.h"

#include <condition_variable>
#include <mutex>
#include <utility>

#include "engine/jobs/JobPool.h"

namespace VarnelGames {

struct SoundSupply::State {
    std::mutex lock;
    std::condition_variable made;
    std::function<GameSounds()> make;  // emptied once taken by whoever makes the sounds
    bool done = false;
    GameSounds sounds;

    // Makes the sounds if no one has begun to; false when someone has.
    bool MakeIfFirst() {
        std::function<GameSounds()> job;
        {
            std::lock_guard<std::mutex> hold(lock);
            if (!make) return false;
            job = std::move(make);
            make = nullptr;
        }
        GameSounds result = job();
        {
            std::lock_guard<std::mutex> hold(lock);
            sounds = std::move(result);
            done = true;
        }
        made.notify_all();
        return true;
    }
};

SoundSupply::SoundSupply(GameSounds made) : state_(std::make_shared<State>()) {
    state_->sounds = std::move(made);
    state_->done = true;
}

SoundSupply::SoundSupply(std::function<GameSounds()> make) : state_(std::make_shared<State>()) {
    state_->make = std::move(make);
}

// A job still making the sounds holds the state: the supply may go before it ends.
SoundSupply::~SoundSupply() = default;

void SoundSupply::Begin() {
    {
        std::lock_guard<std::mutex> hold(state_->lock);
        if (!state_->make) return;
    }
    engine::JobPool::Shared().Post([state = state_] { state->MakeIfFirst(); });
}

bool SoundSupply::Ready() const {
    std::lock_guard<std::mutex> hold(state_->lock);
    return state_->done;
}

const GameSounds& SoundSupply::Get() {
    if (!state_->MakeIfFirst()) {
        std::unique_lock<std::mutex> hold(state_->lock);
        state_->made.wait(hold, [this] { return state_->done; });
    }
    return state_->sounds;
}

}  // namespace VarnelGames
