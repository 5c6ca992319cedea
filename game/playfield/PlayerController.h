#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticEvent.h"

#include "game/playfield/PlayerState.h"
#include "game/run/GameState.h"

namespace VarnelGames {

// Keeps the player's state in step with the run: Prepare while a stage is prepared, Living
// while it is played. It starts at Die and stays Living to the end of a run: a lost knife or a
// finished stage does not change it. The O key during play ends the run at once (the player is
// out: Die). One per game scene; the newest instance wins.
class PlayerController : public engine::Behaviour {
    ENGINE_COMPONENT(PlayerController)
public:
    static PlayerController* Instance() { return instance.Get(); }
    // Raised with the new state after every change, before the change returns.
    static inline engine::StaticEvent<VarnelGames::PlayerState> PlayerStateChanged{
        engine::StaticEvent<VarnelGames::PlayerState>::WithNoOpHandler{}};

    VarnelGames::PlayerState PlayerState() const { return playerState; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SetPlayerState(VarnelGames::PlayerState value);
    void GameManager_GameStateChanged(GameState obj);

    static inline engine::Ref<PlayerController> instance;
    VarnelGames::PlayerState playerState = VarnelGames::PlayerState::Die;
};

}  // namespace VarnelGames
