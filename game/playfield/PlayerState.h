#pragma once
#include <cstdint>
#include <string_view>

namespace VarnelGames {

// Whether the player is in a run: being prepared, playing it, or out of it.
enum class PlayerState : int32_t {
    Prepare = 0,
    Living = 1,
    Die = 2,
};

constexpr std::string_view PlayerStateName(PlayerState s) {
    switch (s) {
        case PlayerState::Prepare:
            return "Prepare";
        case PlayerState::Living:
            return "Living";
        case PlayerState::Die:
            return "Die";
    }
    return "?";
}

}  // namespace VarnelGames
