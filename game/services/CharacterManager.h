#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class SceneObject;
}

namespace VarnelGames {

// Holds the knives of the shop, as templates of their shop entries, and the player's choice of
// knife, which is kept on the device. One service for the whole life of the game: the first
// instance registers itself and survives scene loads, a later one removes its own object at once.
class CharacterManager : public engine::Behaviour {
    ENGINE_COMPONENT(CharacterManager)
public:
    static CharacterManager* Instance() { return instance.Get(); }

    static constexpr const char* Selected_Character_Key = "VARNEL_CURRENT_CHARACTER";

    // --- settings on the scene object ---
    // One shop entry template per knife; a template's place in the list is its sequence number.
    std::vector<engine::Ref<engine::SceneObject>> characters;

    // The sequence number of the chosen knife, read from the store at every call (0 when none is
    // stored). A stored number that names no entry of `characters` (a store from an older game
    // with more knives, an edited file) reads as 0, the knife everyone owns; the store keeps it
    // until the player chooses again.
    int32_t SelectedIndex() const;
    // Stores the choice and saves the store at once.
    void SetSelectedIndex(int32_t index);
    // The entry template of the chosen knife; null when there are no entries.
    engine::SceneObject* SelectedCharacter() const;

    // The preference key of a knife's bought flag: its name with the letters a-z in capitals, so
    // that two names differing only in case share one flag. Other bytes stay as they are.
    static std::string BoughtKey(std::string_view characterName);

    void Awake() override;
    void DeclareSettings(engine::SettingsVisitor& v) override;

private:
    static inline engine::Ref<CharacterManager> instance;
};

}  // namespace VarnelGames
