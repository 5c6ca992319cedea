#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticEvent.h"

namespace VarnelGames {

// Keeps the stage numbers: the stage of the current sequence of runs and the highest stage ever
// reached, which is stored on the device. One service for the whole life of the game.
class StateManager : public engine::Behaviour {
    ENGINE_COMPONENT(StateManager)
public:
    static StateManager* Instance() { return instance.Get(); }

    // Raised with the new CurrentState after every AddState.
    static inline engine::StaticEvent<int32_t> StateUpdated{engine::StaticEvent<int32_t>::WithNoOpHandler{}};
    // Raised with the new HighestState whenever it rises.
    static inline engine::StaticEvent<int32_t> HighestStateUpdated{
        engine::StaticEvent<int32_t>::WithNoOpHandler{}};

    int32_t CurrentState() const { return currentState; }
    int32_t HighestState() const { return highestState; }
    bool HasNewBestState() const { return hasNewBestState; }

    // A new sequence of runs: the stage returns to 0 and the record is read again.
    void ResetState();
    void AddState(int32_t amount);
    void UpdateHighState(int32_t newHighState);

    void Awake() override;
    void Start() override;

private:
    static constexpr const char* HIGHESTSTATE = "HIGHESTSTATE";
    static inline engine::Ref<StateManager> instance;

    int32_t currentState = 0;
    int32_t highestState = 0;
    bool hasNewBestState = false;
    bool registered = false;
};

}  // namespace VarnelGames
