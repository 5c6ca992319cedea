#pragma once

namespace engine {
class Engine;
}

namespace VarnelGames {

// What both scenes of the game stand on: the main camera over the 9 x 16 units of the view and
// the background picture behind everything else, which also fills the bars beside the view.
struct SceneBackdrop {
    static void Build(engine::Engine& engine);
};

}  // namespace VarnelGames
