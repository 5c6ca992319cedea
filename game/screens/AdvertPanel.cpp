#include "game/screens/AdvertPanel.h"

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Settings.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIText.h"

#include "game/mobile/MobileServices.h"

namespace VarnelGames {

void AdvertPanel::DeclareSettings(engine::SettingsVisitor& v) {
    v.Field("bannerStrip", bannerStrip);
    v.Field("fullScreenAdvert", fullScreenAdvert);
    v.Field("advertTitleTxt", advertTitleTxt);
    v.Field("advertTimeTxt", advertTimeTxt);
}

void AdvertPanel::Update() { Refresh(); }

float AdvertPanel::RoomBelowView() {
    const engine::UIEventSystem& ui = engine::UIEventSystem::Of(engine::Engine::Current());
    const engine::ViewMapping mapping = ui.CurrentMapping();
    const engine::CanvasMetrics metrics = ui.CurrentMetrics();
    if (!(metrics.scale > 0.0f)) return 0.0f;
    const float below = metrics.safePixels.YMax() - static_cast<float>(mapping.viewY + mapping.viewHeight);
    return below > 0.0f ? below / metrics.scale : 0.0f;
}

// The panel goes with the scene; the next scene's shows what is still up.
void AdvertPanel::OnDestroy() { panel.See(false); }

void AdvertPanel::Refresh() {
    const Adverts& ads = MobileServices::Ads();
    if (engine::UIRect* strip = bannerStrip.Get()) {
        const auto banner = ads.BannerToDraw();
        strip->Owner().SetActive(banner.has_value());
        // A small strip clear of the play: at the top under the heads-up display, at the bottom
        // centred under the view where a tall screen leaves room below the waiting knife, else
        // off to the side of it.
        if (banner == BannerPosition::Top) {
            strip->anchorMin = strip->anchorMax = strip->pivot = {0.5f, 1.0f};
            strip->anchoredPosition = {0.0f, -kTopBannerDrop};
        } else if (RoomBelowView() >= strip->sizeDelta.y + 2.0f * kBannerMargin) {
            strip->anchorMin = strip->anchorMax = strip->pivot = {0.5f, 0.0f};
            strip->anchoredPosition = {0.0f, kBannerMargin};
        } else {
            strip->anchorMin = strip->anchorMax = strip->pivot = {1.0f, 0.0f};
            strip->anchoredPosition = {-kBannerMargin, kBannerMargin};
        }
    }
    const auto showing = ads.FullScreenToDraw();
    if (engine::SceneObject* full = fullScreenAdvert.Get()) full->SetActive(showing.has_value());
    if (showing) {
        const bool rewarded = showing->kind == AdvertKind::Rewarded;
        if (engine::UIText* title = advertTitleTxt.Get()) {
            const char* line = rewarded ? "REWARDED ADVERT" : "ADVERT";
            if (title->text != line) title->text = line;
        }
        // A rewarded advert counts down to its reward; an interstitial waits to be closed.
        if (engine::UIText* time = advertTimeTxt.Get()) {
            time->Owner().SetActive(rewarded);
            if (rewarded) {
                const double left =
                    showing->rewardAfter - (engine::Engine::Current().GameTime() - showing->since);
                const int seconds = static_cast<int>(std::ceil(left > 0.0 ? left - 1e-9 : 0.0));
                std::string line = "Reward in " + std::to_string(seconds > 0 ? seconds : 0) + " s";
                if (time->text != line) time->text = std::move(line);
            }
        }
    }
    panel.See(showing.has_value() && fullScreenAdvert && fullScreenAdvert->ActiveInHierarchy());
}

bool AdvertPanel::FullScreenShown() const { return MobileServices::Ads().FullScreenToDraw().has_value(); }

void AdvertPanel::CloseAdvertBtn() {
    MobileServices::Ads().CloseDrawnAdvert();
    Refresh();
}

bool AdvertPanel::CloseByKey() {
    if (!FullScreenShown()) return false;
    CloseAdvertBtn();
    return true;
}

}  // namespace VarnelGames
