#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace engine {
class ParticleSystem;
class SceneObject;
class Sprite;
class UIGridLayout;
class UIImage;
class UIText;
}  // namespace engine

namespace VarnelGames {

class CharacterInfo;

// The knife shop's controller. Before its first frame it fills the grid with an entry per knife
// and shows the chosen knife large, with its name, its price and the button that fits it: Select
// for a knife the player owns, Unlock for one the balance can buy, and for one it cannot, how
// many coins are missing. Unlock
// buys the viewed knife; Select makes it the knife of play and goes back to the game, as Back
// (and the Escape key) does without choosing.
class CharacterHandler : public engine::Behaviour {
    ENGINE_COMPONENT(CharacterHandler)
public:
    // --- settings on the scene object ---
    engine::Color selectedKnifeColor = engine::Color::White();  // background of the highlighted entry

    // Makes `entry` the viewed knife: `picture` large, tinted as owned or not, its price, and
    // the button that fits it.
    void SetSelectedKnife(const engine::Sprite& picture, CharacterInfo& entry);
    // Every entry of the grid back to its own background colour.
    void SetNormalColor();
    void UnlockBtn();
    void SelectBtn();
    void BackBtn();

    // What the shop shows now, for tests and players that act through input only.
    CharacterInfo* SelectedCharInfo() const { return selectedCharInfo.Get(); }

    void Start() override;
    void Update() override;
    void DeclareSettings(engine::SettingsVisitor& v) override;

    // The builder of the scene sets these; they are the controller's own otherwise.
    struct Parts {
        engine::Ref<engine::UIImage> selectedKnife;
        engine::Ref<engine::ParticleSystem> unlockedParticle;
        engine::Ref<engine::UIGridLayout> contentGrid;
        engine::Ref<engine::UIText> totalCoinTxt;
        engine::Ref<engine::UIText> characterPriceTxt;
        engine::Ref<engine::SceneObject> characterPriceUI;
        engine::Ref<engine::SceneObject> selectBtn;
        engine::Ref<engine::SceneObject> unlockBtn;
        engine::Ref<engine::UIText> knifeNameTxt;
        engine::Ref<engine::UIText> missingCoinsTxt;  // its object hidden but for a knife out of reach
    };
    void SetParts(Parts parts);

private:
    void BuildGrid();
    void ShowBalance();
    // The purchase effect: the burst over the large knife, hidden again once it has burnt out.
    engine::FrameTask PlayUnlockedParticle();
    static void Show(const engine::Ref<engine::SceneObject>& object, bool visible);

    engine::Color lockedColor = engine::Color::Black();
    engine::Color unlockedColor = engine::Color::White();
    Parts parts_;  // its settings, by the names DeclareSettings gives them
    engine::Ref<CharacterInfo> selectedCharInfo;
    bool leaving = false;  // a load of the game has been asked for
};

}  // namespace VarnelGames
