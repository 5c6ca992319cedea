#include "game/screens/CharacterInfo.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Settings.h"
#include "engine/platform/Platform.h"
#include "engine/ui/UIImage.h"

#include "game/screens/CharacterHandler.h"
#include "game/services/CharacterManager.h"
#include "game/services/CoinManager.h"

namespace VarnelGames {

void CharacterInfo::Awake() { characterName = CharacterManager::BoughtKey(characterName); }

void CharacterInfo::DeclareSettings(engine::SettingsVisitor& v) {
    v.Field("characterSequenceNumber", characterSequenceNumber);
    v.Field("characterName", characterName);
    v.Field("characterPrice", characterPrice);
    v.Field("isFree", isFree);
}

void CharacterInfo::Start() {
    charHandler = engine::Engine::Current().FindFirst<CharacterHandler>();
    engine::Transform& self = GetTransform();
    if (self.ChildCount() > 0) knifeImg = self.GetChild(0)->Owner().GetComponent<engine::UIImage>();
    buttonImg = GetComponent<engine::UIImage>();
    // Must be read before the highlight below is applied; otherwise the chosen entry would keep
    // the highlight as its normal colour and SetNormalColor could not take it off.
    if (buttonImg) originalColor = buttonImg->color;
    UpdateKnifeImg();
    CharacterManager* shop = CharacterManager::Instance();
    if (shop && charHandler && buttonImg && characterSequenceNumber == shop->SelectedIndex()) {
        buttonImg->color = charHandler->selectedKnifeColor;
    }
}

// The key is taken in capitals here too, so that an entry that never started (a template)
// answers for the same flag as its copies.
bool CharacterInfo::IsUnlocked() const {
    return isFree || engine::Platform::Prefs().GetInt(CharacterManager::BoughtKey(characterName), 0) == 1;
}

bool CharacterInfo::Unlock() {
    if (IsUnlocked()) return true;
    CoinManager* wallet = CoinManager::Instance();
    // A negative price would pay the player; the content never has one, and it is not sold.
    if (!wallet || characterPrice < 0 || wallet->Coins() < characterPrice) return false;
    auto& prefs = engine::Platform::Prefs();
    // The flag and the spent price land in one save: a kill between two saves would leave the
    // knife owned and the coins unspent.
    prefs.SetInt(CharacterManager::BoughtKey(characterName), 1);
    wallet->RemoveCoins(characterPrice);
    prefs.SaveInBackground();
    return true;
}

void CharacterInfo::UpdateKnifeImg() {
    if (knifeImg) knifeImg->color = IsUnlocked() ? engine::Color::White() : engine::Color::Black();
}

void CharacterInfo::SetNormalColor() {
    if (buttonImg) buttonImg->color = originalColor;
}

void CharacterInfo::HandleOnClick() {
    if (!charHandler) return;
    if (knifeImg) charHandler->SetSelectedKnife(knifeImg->sprite, *this);
    // This resets every entry of the grid, including this one, so the highlight has to be set
    // after it.
    charHandler->SetNormalColor();
    if (buttonImg) buttonImg->color = charHandler->selectedKnifeColor;
}

}  // namespace VarnelGames
