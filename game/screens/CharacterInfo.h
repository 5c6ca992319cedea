#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace engine {
class UIImage;
}

namespace VarnelGames {

class CharacterHandler;

// One knife of the shop: an entry of its grid. Its object carries the entry's background image
// and button, and its first child the knife's picture. The name, in capitals, is the key under
// which the device keeps whether the knife was bought.
class CharacterInfo : public engine::Behaviour {
    ENGINE_COMPONENT(CharacterInfo)
public:
    // --- settings on the scene object ---
    int32_t characterSequenceNumber = 0;  // its place in CharacterManager::characters
    std::string characterName;            // in capitals once the entry is created
    int32_t characterPrice = 0;           // coins
    bool isFree = false;                  // owned without buying

    // Free, or bought: the store holds exactly 1 under the name in capitals.
    bool IsUnlocked() const;
    // Buys the knife when it is not owned yet and the balance covers its price: the bought flag is
    // stored, the price taken off the balance, and both saved in one save. True when the knife is owned
    // afterwards; a purchase the balance cannot cover changes nothing and answers false.
    bool Unlock();
    // The knife's picture in the grid: white (its own colours) when owned, black when not.
    void UpdateKnifeImg();
    // The background back to the colour it had when the entry started.
    void SetNormalColor();
    // Bound to the entry's button: shows this knife large in the shop and highlights the entry.
    void HandleOnClick();

    void Awake() override;
    void Start() override;
    void DeclareSettings(engine::SettingsVisitor& v) override;

private:
    engine::Ref<CharacterHandler> charHandler;
    engine::Ref<engine::UIImage> knifeImg;
    engine::Ref<engine::UIImage> buttonImg;
    engine::Color originalColor = engine::Color::White();
};

}  // namespace VarnelGames
