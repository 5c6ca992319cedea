#pragma once
#include "engine/core/Behaviour.h"

#include "game/run/GameState.h"

namespace VarnelGames {

// Saves the player's progress when a stage ends and when a run is lost, so that a crash never
// costs more than the stage being played. The save is taken in the frame after the state
// change, once the run controller has written its save points and records, and goes to the
// disk without holding up the frame (PreferenceStore::SaveInBackground).
class ProgressSaver : public engine::Behaviour {
    ENGINE_COMPONENT(ProgressSaver)
public:
    void Awake() override;

private:
    void GameManager_GameStateChanged(GameState obj);
    engine::FrameTask SavingProgress();
};

}  // namespace VarnelGames
