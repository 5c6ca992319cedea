#pragma once
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"

#include "game/playfield/DynamicKnifeController.h"
#include "game/scenes/GameSetup.h"
#include "game/screens/CharacterHandler.h"
#include "game/screens/CharacterInfo.h"
#include "game/services/CharacterManager.h"
#include "game/services/CoinManager.h"

#include "support/GameHarness.h"
#include "support/KnifeToml.h"

namespace engine {
class Engine;
}

// A visit to the knife shop of the real game, headless: the game scene starts, the shop is
// loaded as the game screen's shop button loads it, and the player acts through taps at the
// buttons' places.
namespace shop {

// Four knives: a free one with a picture of its own, one for 50 coins, one whose name differs
// from it only in case (they share a bought flag), and one for 150.
inline const std::string kKnives = std::string("\n") + KnifeToml("Plain", "knife_5", 0, true) + "\n" +
                                   KnifeToml("Red Fang", "knife_2", 50, false) + "\n" +
                                   KnifeToml("red FANG", "knife_3", 80, false) + "\n" +
                                   KnifeToml("Shadow", "knife_4", 150, false);

inline void Open(GameHarness& h) {
    h.Engine().LoadScene(VarnelGames::kCharacterScene);
    h.Frames(2);
}

// Starts the game with `coins` in the wallet and opens the shop.
inline void StartAndOpen(GameHarness& h, int coins = 0) {
    h.Prefs().SetInt(VarnelGames::CoinManager::PPK_COINS, coins);
    h.Start();
    h.Frames(1);
    Open(h);
}

inline VarnelGames::CharacterHandler& Handler() {
    auto* handler = engine::Engine::Current().FindFirst<VarnelGames::CharacterHandler>();
    EXPECT_NE(handler, nullptr) << "not in the shop";
    return *handler;
}

// The buttons of the loaded scenes that the trace calls `name`, in the order of the scene.
inline std::vector<engine::UIButton*> Buttons(const std::string& name) {
    std::vector<engine::UIButton*> found;
    for (const auto& o : engine::Engine::Current().ActiveScene().Objects()) {
        if (!o->IsAlive()) continue;
        if (auto* b = o->GetComponent<engine::UIButton>(); b && b->traceName == name) found.push_back(b);
    }
    return found;
}

inline engine::UIButton* Button(const std::string& name) {
    auto found = Buttons(name);
    return found.empty() ? nullptr : found.front();
}

// Shown where a player could press it.
inline bool Showing(const std::string& name) {
    engine::UIButton* b = Button(name);
    return b && b->IsInteractableNow();
}

// The grid's entries, in the grid's order.
inline std::vector<VarnelGames::CharacterInfo*> Entries() {
    std::vector<VarnelGames::CharacterInfo*> entries;
    for (engine::UIButton* b : Buttons("HandleOnClick")) {
        entries.push_back(b->Owner().GetComponent<VarnelGames::CharacterInfo>());
    }
    return entries;
}

// A tap at the middle of `button` as it lies now, taking effect in the next frame.
inline void TapAt(GameHarness& h, const engine::UIButton& button) {
    h.Engine().GetInput().Queue({engine::InputEvent::Kind::Tap, button.ViewCentre(), ""});
    h.Frames(1);
}

inline void TapButton(GameHarness& h, const std::string& name) {
    engine::UIButton* b = Button(name);
    ASSERT_NE(b, nullptr) << name;
    ASSERT_TRUE(b->IsInteractableNow()) << name << " cannot be pressed";
    TapAt(h, *b);
}

inline void TapEntry(GameHarness& h, size_t index) {
    auto entries = Entries();
    ASSERT_LT(index, entries.size());
    TapAt(h, *entries[index]->Owner().GetComponent<engine::UIButton>());
}

inline engine::UIImage& Background(VarnelGames::CharacterInfo& entry) {
    return *entry.Owner().GetComponent<engine::UIImage>();
}
inline engine::UIImage& Picture(VarnelGames::CharacterInfo& entry) {
    return *entry.GetTransform().GetChild(0)->Owner().GetComponent<engine::UIImage>();
}

// The viewed knife, large in its frame.
inline engine::UIImage& LargeKnife() {
    for (const auto& o : engine::Engine::Current().ActiveScene().Objects()) {
        if (o->IsAlive() && o->Name() == "SelectedKnife") return *o->GetComponent<engine::UIImage>();
    }
    ADD_FAILURE() << "no large knife";
    std::abort();
}

// The text of the traced label `name`, as the scene holds it now.
inline std::string Label(const std::string& name) {
    for (const auto& o : engine::Engine::Current().ActiveScene().Objects()) {
        if (!o->IsAlive()) continue;
        if (auto* t = o->GetComponent<engine::UIText>(); t && t->traceName == name) return t->text;
    }
    return "<no label " + name + ">";
}

// The picture every knife of the stage now in play shows (its supply, thrown or not); empty when
// they differ or there are none.
inline std::string StageKnifePicture() {
    std::string picture;
    int knives = 0;
    for (const auto& o : engine::Engine::Current().ActiveScene().Objects()) {
        if (!o->IsAlive() || !o->GetComponent<VarnelGames::DynamicKnifeController>()) continue;
        const std::string& name = o->GetComponent<engine::SpriteRenderer>()->sprite.Name();
        if (knives++ > 0 && name != picture) return "";
        picture = name;
    }
    return picture;
}

}  // namespace shop
