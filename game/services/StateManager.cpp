#include "game/services/StateManager.h"

#include "engine/core/SingleInstance.h"
#include "engine/platform/Platform.h"

namespace VarnelGames {

void StateManager::Awake() { registered = engine::ClaimFirstInstance(instance, *this); }

void StateManager::Start() {
    // The game scene builds its services before its run controller and Start runs in the order
    // behaviours woke, so this reset comes before the first stage set-up.
    if (registered) ResetState();
}

void StateManager::ResetState() {
    currentState = 0;
    highestState = engine::Platform::Prefs().GetInt(HIGHESTSTATE, 0);
    hasNewBestState = false;
}

void StateManager::AddState(int32_t amount) {
    // Wraps instead of overflowing: stage numbers this large are never reached in play.
    currentState = static_cast<int32_t>(static_cast<uint32_t>(currentState) + static_cast<uint32_t>(amount));
    StateUpdated.Raise(currentState);
    if (currentState > highestState) {
        UpdateHighState(currentState);
        hasNewBestState = true;
    } else {
        hasNewBestState = false;
    }
}

void StateManager::UpdateHighState(int32_t newHighState) {
    if (newHighState <= highestState) return;
    highestState = newHighState;
    engine::Platform::Prefs().SetInt(HIGHESTSTATE, highestState);
    HighestStateUpdated.Raise(highestState);
}

}  // namespace VarnelGames
