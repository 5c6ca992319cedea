#include "game/services/AdManager.h"

#include <limits>

#include "engine/core/Settings.h"
#include "engine/core/SingleInstance.h"

#include "game/mobile/MobileServices.h"
#include "game/run/GameManager.h"
#include "game/screens/UIManager.h"
#include "game/services/CoinManager.h"

namespace VarnelGames {

void AdManager::Awake() {
    bool registered = engine::ClaimFirstInstance(instance, *this);
    // Every AdManager starts the package, a duplicate that removed itself too; a second start
    // leaves the started package as it is.
    StartPackage();
    if (registered)
        SubscribeWhileEnabled<&AdManager::GameManager_GameStateChanged>(GameManager::GameStateChanged);
}

void AdManager::StartPackage() {
    Adverts& ads = MobileServices::Ads();
    if (!ads.IsRuntimeInitialised()) ads.InitialiseRuntime();
    ads.InitialiseNotifications();
}

void AdManager::DeclareSettings(engine::SettingsVisitor& v) {
    v.Field("showBannerAd", showBannerAd);
    // Read and written as its number: any number is a position, and all but Top mean Bottom.
    int position = static_cast<int>(bannerAdPosition);
    v.Field("bannerAdPosition", position);
    bannerAdPosition = static_cast<BannerAdPos>(position);
    v.Field("showInterstitialAd", showInterstitialAd);
    v.Field("gamesPerInterstitial", gamesPerInterstitial);
    v.Field("showInterstitialDelay", showInterstitialDelay);
    v.Field("rewardedCoins", rewardedCoins);
}

void AdManager::Start() {
    Adverts& ads = MobileServices::Ads();
    if (!showBannerAd || ads.AdvertsRemoved()) return;
    ads.ShowBanner(bannerAdPosition == BannerAdPos::Top ? BannerPosition::Top : BannerPosition::Bottom);
}

void AdManager::GameManager_GameStateChanged(GameState obj) {
    if (obj != GameState::GameOver) return;
    Adverts& ads = MobileServices::Ads();
    if (!showInterstitialAd || ads.AdvertsRemoved()) return;
    if (gameCount < std::numeric_limits<int32_t>::max()) ++gameCount;
    if (gameCount >= gamesPerInterstitial && ads.IsInterstitialReady()) {
        StartTask(ShowInterstitial(showInterstitialDelay));
        gameCount = 0;
    }
}

engine::FrameTask AdManager::ShowInterstitial(float delay) {
    if (delay > 0.0f) co_await engine::Seconds{delay};
    // Readiness is not asked again after the wait.
    MobileServices::Ads().ShowInterstitial();
}

bool AdManager::CanShowRewardedAd() const { return MobileServices::Ads().IsRewardedReady(); }

void AdManager::ShowRewardedVideoAd() {
    if (!CanShowRewardedAd()) {
        if (isContinueOnRevive) EndRunWaitingForAdvert();
        return;
    }
    Adverts& ads = MobileServices::Ads();
    if (rewardHandlersOn != &ads) {
        rewardHandlersOn = &ads;
        // The package outlives no session, but this service may go first: the handlers hold it
        // weakly.
        engine::Ref<AdManager> self(this);
        ads.OnRewardedCompleted([self](const std::string& network, const std::string& placement) {
            if (AdManager* manager = self.Get()) manager->giveReward(network, placement);
        });
        ads.OnRewardedClosed([self](const std::string& network, const std::string& placement) {
            if (AdManager* manager = self.Get()) manager->rewardClosed(network, placement);
        });
    }
    ads.ShowRewarded();
}

void AdManager::giveReward(const std::string&, const std::string&) {
    if (isContinueOnRevive) {
        // Only a run still waiting in Revive goes on: one that has ended since keeps its end
        // (its stage counter is already back at 0).
        GameManager* run = GameManager::Instance();
        UIManager* ui = UIManager::Instance();
        if (run && ui && run->GameState() == GameState::Revive) ui->setContinueAfterVideo();
        return;
    }
    if (GameManager* run = GameManager::Instance()) {
        run->CreateCoinsForReward(rewardedCoins, 0.2f);
    } else if (CoinManager* wallet = CoinManager::Instance()) {
        // Away from the game scene there is no shower to fly in: the coins go straight to the
        // wallet, rather than a watched advert paying nothing.
        wallet->AddCoins(rewardedCoins);
    }
}

void AdManager::rewardClosed(const std::string&, const std::string&) {
    if (isContinueOnRevive) EndRunWaitingForAdvert();
}

void AdManager::EndRunWaitingForAdvert() {
    GameManager* run = GameManager::Instance();
    if (run && run->GameState() == GameState::Revive) run->GameOver();
}

}  // namespace VarnelGames
