#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include "game/screens/PanelTrace.h"

namespace engine {
class SceneObject;
class UIRect;
class UIText;
}  // namespace engine

namespace VarnelGames {

// Draws the adverts that have no screen of their own (the desktop's stand-ins), as the installed
// advert package asks through its interface: the banner strip where it was asked for, and the
// full-screen advert (an interstitial, or a rewarded advert counting down to its reward) with its
// close button. It asks once a frame; a package that draws its own adverts (a phone's) asks for
// nothing, so it shows nothing.
class AdvertPanel : public engine::Behaviour {
    ENGINE_COMPONENT(AdvertPanel)
public:
    // --- settings on the scene object ---
    engine::Ref<engine::UIRect> bannerStrip;
    engine::Ref<engine::SceneObject> fullScreenAdvert;
    engine::Ref<engine::UIText> advertTitleTxt;
    engine::Ref<engine::UIText> advertTimeTxt;

    // The close button: the full-screen advert goes (a rewarded one without its reward).
    void CloseAdvertBtn();
    // The Escape key: closes the full-screen advert if one shows; whether it did.
    bool CloseByKey();
    bool FullScreenShown() const;

    // Where the banner strip lies (canvas units): its gap to the screen's edges at the bottom,
    // and at the top how far below the top edge it hangs, under the heads-up display's strip.
    static constexpr float kBannerMargin = 10.0f;
    static constexpr float kTopBannerDrop = 138.0f;

    void Update() override;
    void OnDestroy() override;
    void DeclareSettings(engine::SettingsVisitor& v) override;

private:
    // Canvas units of the safe view below the playfield's view: what a tall screen has to spare.
    static float RoomBelowView();

    void Refresh();

    PanelTrace panel{"advert"};
};

}  // namespace VarnelGames
