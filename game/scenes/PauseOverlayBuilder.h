#pragma once

namespace engine {
class Engine;
}

namespace VarnelGames {

class PauseOverlay;

// Adds the pause overlay to the scene being built: a canvas of its own, on a sorting layer above
// every other canvas of the game, hidden until the game pauses.
PauseOverlay& BuildPauseOverlay(engine::Engine& engine);

// The canvas layer it draws on.
inline constexpr int kPauseSortingLayer = 200;

}  // namespace VarnelGames
