#pragma once

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

namespace VarnelGames {

class UIManager;

// Builds the game scene's screen from code: one canvas holding the heads-up display, the
// full-screen cover, the menu panel (home screen and game-over panel) with its settings and
// services button groups, the revive panel, and on top the stand-in panels of the desktop's
// adverts and leaderboard. It only places widgets and hands them to the game screen
// (UIManager), binding every button to its handler; what they do is the screen's business.
class GameScreenBuilder {
public:
    // The screen of a freshly made scene "Gameplay"; its knife icon column is
    // UIManager::knifeCountUI.
    static UIManager& Build(engine::Engine& engine);
    // The template of one knife icon of the heads-up display (a picture in a rect), made once
    // and kept across scene loads.
    static engine::SceneObject& MakeKnifeIconTemplate(engine::Engine& engine);

    // Where the restart button's reload waits, so its click is heard first.
    static constexpr float kRestartDelay = 0.2f;
    // The animator states of the two button groups.
    static constexpr const char* kServicesShow = "ServicesBtns_Show";
    static constexpr const char* kServicesHide = "ServicesBtns_Hide";
    static constexpr const char* kSettingsShow = "SettingBtns_Show";
    static constexpr const char* kSettingsHide = "SettingBtns_Hide";
};

}  // namespace VarnelGames
