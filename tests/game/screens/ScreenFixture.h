#pragma once
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIRawImage.h"
#include "engine/ui/UIText.h"

#include "game/screens/UIManager.h"

#include "tests/game/playfield/PlayfieldFixture.h"

// The game screen of the scene now running, and what of it shows.
inline VarnelGames::UIManager& Screen() { return *VarnelGames::UIManager::Instance(); }

// Shown in the scene: active, with everything above it.
inline bool Shown(const engine::SceneObject* object) { return object && object->ActiveInHierarchy(); }
inline bool Shown(const engine::Component* widget) { return widget && Shown(&widget->Owner()); }
template <class T>
bool Shown(const engine::Ref<T>& ref) {
    return Shown(ref.Get());
}

inline int FrameOf(const std::string& line) { return std::stoi(GameHarness::FieldOf(line, "frame")); }

// The frames of the `panel` events that showed (or hid) the named panel.
inline std::vector<int> PanelFrames(const GameHarness& h, const std::string& name, bool visible) {
    std::vector<int> frames;
    for (const auto& line : h.Lines("panel")) {
        if (GameHarness::FieldOf(line, "name") == "\"" + name + "\"" &&
            GameHarness::FieldOf(line, "visible") == (visible ? "true" : "false"))
            frames.push_back(FrameOf(line));
    }
    return frames;
}

// Runs frames until `done` holds, at most `limit`; whether it came to hold.
template <class Done>
bool RunUntil(GameHarness& h, Done done, int limit = 600) {
    for (int i = 0; i < limit; ++i) {
        if (done()) return true;
        h.Frames(1);
    }
    return done();
}

// Loses the run now (between frames) and runs until the game-over panel shows.
inline void LoseAndShowGameOver(GameHarness& h) {
    RunCtl().GameOver();
    ASSERT_TRUE(RunUntil(h, [] { return Shown(Screen().restartBtn); }));
}
