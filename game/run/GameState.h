#pragma once
#include <cstdint>
#include <string_view>

namespace VarnelGames {

// The run state that every moving part of the game follows.
enum class GameState : int32_t {
    Prepare = 0,      // the stage is being built; taps throw nothing
    Playing = 1,      // the target turns; a tap throws the waiting knife
    Revive = 2,       // a lost run waits for the player to take or refuse a second chance
    GameOver = 3,     // the run is lost; also the controller's value until its first preparation
    FinishState = 4,  // every knife has stuck; the target breaks and the next stage loads
};

constexpr std::string_view GameStateName(GameState s) {
    switch (s) {
        case GameState::Prepare:
            return "Prepare";
        case GameState::Playing:
            return "Playing";
        case GameState::Revive:
            return "Revive";
        case GameState::GameOver:
            return "GameOver";
        case GameState::FinishState:
            return "FinishState";
    }
    return "?";
}

}  // namespace VarnelGames
