/*
 * The choice of knife lives in the preference store, not in a member: SetSelectedIndex writes the
 * number unchecked, and SelectedIndex checks it on each read against the list as it is then.
 */
#include "game/services/CharacterManager.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Settings.h"
#include "engine/core/SingleInstance.h"
#include "engine/platform/Platform.h"

namespace VarnelGames {

void CharacterManager::Awake() { engine::ClaimFirstInstance(instance, *this); }

void CharacterManager::DeclareSettings(engine::SettingsVisitor& v) { v.Field("characters", characters); }

int32_t CharacterManager::SelectedIndex() const {
    const int32_t stored = engine::Platform::Prefs().GetInt(Selected_Character_Key, 0);
    // With three entries, a stored 2 is returned, while 3 or -1 gives 0.
    if (stored < 0 || static_cast<std::size_t>(stored) >= characters.size()) return 0;
    return stored;
}

void CharacterManager::SetSelectedIndex(int32_t index) {
    auto& prefs = engine::Platform::Prefs();
    prefs.SetInt(Selected_Character_Key, index);
    prefs.SaveInBackground();
}

engine::SceneObject* CharacterManager::SelectedCharacter() const {
    if (characters.empty()) return nullptr;
    // The fallback 0 is a valid place only because an empty list has already been ruled out.
    return characters[static_cast<std::size_t>(SelectedIndex())].Get();
}

std::string CharacterManager::BoughtKey(std::string_view characterName) {
    std::string key(characterName);
    for (char& c : key) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return key;
}

}  // namespace VarnelGames
