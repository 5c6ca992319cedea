#include "game/scenes/SceneBackdrop.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

#include "game/scenes/Layout.h"

namespace VarnelGames {

void SceneBackdrop::Build(engine::Engine& engine) {
    engine::SceneObject& cameraObject = engine.CreateObject("Main Camera");
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.orthographicSize = Layout::kCameraSize;
    camera.backgroundColor = Layout::kBackground;
    // A wide window shows the same wood beside the view, dimmed so that the play area still
    // reads as the place where the game is; a tall phone or a tablet shows it as it is, the
    // whole screen being the game's.
    camera.letterboxPicture = engine::Sprite("background", {9.0f, 16.0f});
    camera.letterboxTint = Layout::kLetterboxTint;
    engine.CreateObject("Background")
        .AddComponent<engine::SpriteRenderer>(engine::Sprite("background", {9.0f, 16.0f}),
                                              Layout::kBackgroundOrder);
}

}  // namespace VarnelGames
