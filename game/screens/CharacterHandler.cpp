#include "game/screens/CharacterHandler.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Settings.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UIGridLayout.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIText.h"

#include "game/scenes/GameSetup.h"
#include "game/screens/CharacterInfo.h"
#include "game/screens/EscapeKey.h"
#include "game/services/CharacterManager.h"
#include "game/services/CoinManager.h"
#include "game/services/SoundManager.h"
#include "game/services/StateManager.h"

namespace VarnelGames {

namespace {

int32_t Balance() {
    CoinManager* wallet = CoinManager::Instance();
    return wallet ? wallet->Coins() : 0;
}

void PlayButtonSound(SoundManager::Sound SoundManager::*which) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(sound->*which, true, 1.0f);
}

}  // namespace

void CharacterHandler::SetParts(Parts parts) { parts_ = std::move(parts); }

void CharacterHandler::DeclareSettings(engine::SettingsVisitor& v) {
    v.Field("selectedKnife", parts_.selectedKnife);
    v.Field("unlockedParticle", parts_.unlockedParticle);
    v.Field("contentGrid", parts_.contentGrid);
    v.Field("totalCoinTxt", parts_.totalCoinTxt);
    v.Field("characterPriceTxt", parts_.characterPriceTxt);
    v.Field("characterPriceUI", parts_.characterPriceUI);
    v.Field("selectBtn", parts_.selectBtn);
    v.Field("unlockBtn", parts_.unlockBtn);
    v.Field("knifeNameTxt", parts_.knifeNameTxt);
    v.Field("missingCoinsTxt", parts_.missingCoinsTxt);
}

void CharacterHandler::Start() {
    BuildGrid();
    ShowBalance();
    if (parts_.unlockedParticle) parts_.unlockedParticle->Owner().SetActive(false);
    // The shop opens on the chosen knife, with its price and its button, as if it had been
    // clicked; the scene leaves the price and both buttons hidden until then.
    if (CharacterInfo* chosen = selectedCharInfo.Get(); chosen && parts_.selectedKnife) {
        SetSelectedKnife(parts_.selectedKnife->sprite, *chosen);
    }
    engine::Engine::Current().Emit("panel", {{"name", std::string("shop")}, {"visible", true}});
}

void CharacterHandler::BuildGrid() {
    CharacterManager* shop = CharacterManager::Instance();
    if (!shop || !parts_.contentGrid) return;
    engine::Engine& engine = engine::Engine::Current();
    const int32_t chosen = shop->SelectedIndex();
    for (std::size_t i = 0; i < shop->characters.size(); ++i) {
        const engine::SceneObject* original = shop->characters[i].Get();
        if (!original) continue;
        engine::SceneObject& copy = engine.Instantiate(*original, {}, {});
        copy.GetTransform().SetParent(&parts_.contentGrid->GetTransform(), false);
        CharacterInfo* info = copy.GetComponent<CharacterInfo>();
        if (!info) continue;
        info->characterSequenceNumber = static_cast<int32_t>(i);
        // The chosen knife is viewed through its grid entry, whose name is in capitals and whose
        // sequence number is its place: buying and choosing it then act on the right flag and
        // the right knife.
        if (static_cast<int32_t>(i) != chosen) continue;
        selectedCharInfo = info;
        engine::Transform& entry = copy.GetTransform();
        if (parts_.selectedKnife && entry.ChildCount() > 0) {
            if (auto* picture = entry.GetChild(0)->Owner().GetComponent<engine::UIImage>()) {
                parts_.selectedKnife->sprite = picture->sprite;
            }
        }
    }
    parts_.contentGrid->Arrange();
}

void CharacterHandler::ShowBalance() {
    if (parts_.totalCoinTxt) parts_.totalCoinTxt->text = std::to_string(Balance());
}

void CharacterHandler::Show(const engine::Ref<engine::SceneObject>& object, bool visible) {
    if (engine::SceneObject* o = object.Get()) o->SetActive(visible);
}

void CharacterHandler::SetSelectedKnife(const engine::Sprite& picture, CharacterInfo& entry) {
    selectedCharInfo = &entry;
    const bool owned = entry.IsUnlocked();
    if (parts_.selectedKnife) {
        parts_.selectedKnife->sprite = picture;
        parts_.selectedKnife->color = owned ? unlockedColor : lockedColor;
    }
    Show(parts_.characterPriceUI, true);
    if (parts_.characterPriceTxt) parts_.characterPriceTxt->text = std::to_string(entry.characterPrice);
    const int32_t balance = Balance();
    Show(parts_.unlockBtn, !owned && entry.characterPrice <= balance);
    Show(parts_.selectBtn, owned);
    if (parts_.knifeNameTxt) parts_.knifeNameTxt->text = entry.characterName;
    if (engine::UIText* missing = parts_.missingCoinsTxt.Get()) {
        const bool outOfReach = !owned && entry.characterPrice > balance;
        missing->Owner().SetActive(outOfReach);
        if (outOfReach) {
            // In 64 bits: a price near the top of int32 less a negative balance would overflow.
            const int64_t coins = int64_t{entry.characterPrice} - int64_t{balance};
            missing->text =
                std::to_string(coins) + (coins == 1 ? " more coin to unlock" : " more coins to unlock");
        }
    }
}

void CharacterHandler::SetNormalColor() {
    if (!parts_.contentGrid) return;
    for (CharacterInfo* entry : parts_.contentGrid->Owner().GetComponentsInChildren<CharacterInfo>()) {
        entry->SetNormalColor();
    }
}

void CharacterHandler::UnlockBtn() {
    CharacterInfo* entry = selectedCharInfo.Get();
    if (!entry || !entry->Unlock()) return;
    PlayButtonSound(&SoundManager::unlock);
    StartTask(PlayUnlockedParticle());
    if (parts_.selectedKnife) SetSelectedKnife(parts_.selectedKnife->sprite, *entry);
    entry->UpdateKnifeImg();
    // A knife whose name differs from this one only in case was bought with it.
    if (parts_.contentGrid) {
        for (CharacterInfo* other : parts_.contentGrid->Owner().GetComponentsInChildren<CharacterInfo>()) {
            other->UpdateKnifeImg();
        }
    }
    ShowBalance();
}

void CharacterHandler::SelectBtn() {
    PlayButtonSound(&SoundManager::button);
    if (CharacterManager* shop = CharacterManager::Instance(); shop && selectedCharInfo) {
        shop->SetSelectedIndex(selectedCharInfo->characterSequenceNumber);
    }
    BackBtn();
}

void CharacterHandler::BackBtn() {
    PlayButtonSound(&SoundManager::button);
    // The shop opens from the menu panel only, where the next stage to play is the one play
    // resumes at (a first start's, or a lost run's save point). Nothing was played here, so the
    // game goes back to that stage: a load that found the stage counter standing would move on
    // to the next stage, and every visit to the shop would skip one.
    if (StateManager* stages = StateManager::Instance()) stages->ResetState();
    engine::Engine& engine = engine::Engine::Current();
    if (!leaving) {
        leaving = true;
        engine.Emit("panel", {{"name", std::string("shop")}, {"visible", false}});
    }
    engine.LoadScene(kGameplayScene);
}

void CharacterHandler::Update() {
    // On a desktop, Escape (or a gamepad's B) leaves the shop as Back does.
    if (EscapeKey::BackAsked(engine::Engine::Current().GetInput())) BackBtn();
}

engine::FrameTask CharacterHandler::PlayUnlockedParticle() {
    engine::ParticleSystem* particle = parts_.unlockedParticle.Get();
    if (!particle) co_return;
    // Over the large knife, wherever the layout has put it on this screen.
    engine::Camera* camera = engine::Camera::Main();
    const engine::UIRect* knife =
        parts_.selectedKnife ? parts_.selectedKnife->Owner().GetComponent<engine::UIRect>() : nullptr;
    if (camera && knife) {
        const engine::Vector2 view = knife->ViewRect().Centre();
        const engine::Vector3 world = camera->ViewportToWorldPoint({view.x, view.y, 0.0f});
        particle->GetTransform().SetPosition({world.x, world.y, 0.0f});
    }
    particle->Owner().SetActive(true);
    particle->Play();
    const float wait = particle->startLifetimeMultiplier;
    engine::Ref<engine::ParticleSystem> burst = particle;
    co_await engine::Seconds{wait >= 0.0f ? wait : 0.0f};  // NaN too
    if (engine::ParticleSystem* done = burst.Get()) done->Owner().SetActive(false);
}

}  // namespace VarnelGames
