/*
 * Turns the run's state changes into the player's own state and reads the O key each frame to end
 * the run during play. Every change goes through SetPlayerState(), which drops a repeated value,
 * stores the new one, emits it and raises the event last, so a handler that asks PlayerState()
 * already gets the new value.
 */
#include "game/playfield/PlayerController.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SingleInstance.h"
#include "engine/input/Input.h"

#include "game/run/GameManager.h"

namespace VarnelGames {

using engine::Engine;

void PlayerController::Awake() {
    engine::ClaimNewestInstance(instance, *this);
    SubscribeWhileEnabled<&PlayerController::GameManager_GameStateChanged>(GameManager::GameStateChanged);
}

void PlayerController::OnDestroy() { engine::ReleaseInstance(instance, *this); }

void PlayerController::SetPlayerState(VarnelGames::PlayerState value) {
    if (value == playerState) return;
    playerState = value;
    Engine::Current().Emit("player", {{"state", std::string(PlayerStateName(value))}});
    PlayerStateChanged.Raise(value);
}

void PlayerController::GameManager_GameStateChanged(GameState obj) {
    if (obj == GameState::Prepare) {
        SetPlayerState(VarnelGames::PlayerState::Prepare);
    } else if (obj == GameState::Playing) {
        SetPlayerState(VarnelGames::PlayerState::Living);
    }
}

void PlayerController::Update() {
    GameManager* run = GameManager::Instance();
    if (!run || run->GameState() != GameState::Playing) return;
    if (!Engine::Current().GetInput().GetKeyDown("o")) return;
    // Die comes first: its handlers run while the run's state is still Playing, before GameOver()
    // changes it.
    SetPlayerState(VarnelGames::PlayerState::Die);
    run->GameOver();
}

}  // namespace VarnelGames
