#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include "game/run/GameState.h"

namespace VarnelGames {

class Adverts;

// Decides when the game shows adverts, all of which the mobile-services package supplies: a
// banner from the start, an interstitial after every few lost runs, and the rewarded adverts
// the player asks for, to continue a lost run or to earn coins. It starts the package when the
// game starts. One service for the whole life of the game; the first instance wins.
class AdManager : public engine::Behaviour {
    ENGINE_COMPONENT(AdManager)
public:
    enum class BannerAdPos : int32_t { Top = 0, Bottom = 1 };

    static AdManager* Instance() { return instance.Get(); }

    // --- settings on the scene object ---
    bool showBannerAd = true;
    // Any value but Top puts the banner at the bottom.
    BannerAdPos bannerAdPosition = BannerAdPos::Bottom;
    bool showInterstitialAd = true;
    int32_t gamesPerInterstitial = 3;    // lost runs counted before an interstitial is due
    float showInterstitialDelay = 2.0f;  // seconds between the lost run and the interstitial
    int32_t rewardedCoins = 50;          // coins for a rewarded advert watched for coins

    // What the next completed rewarded advert is for: true to continue the lost run, false to
    // earn coins. The game screen sets it before each ShowRewardedVideoAd.
    bool isContinueOnRevive = false;

    // Whether the package has a rewarded advert ready; the same question twice.
    bool CanShowRewardedAd() const;
    bool IsRewardedVideoAdReady() const { return CanShowRewardedAd(); }
    // Shows a rewarded advert when one is ready. Asked to continue a lost run with none ready,
    // it ends the run (GameOver) rather than leave it waiting in Revive with no panel; the same
    // happens when such an advert is closed before its end.
    void ShowRewardedVideoAd();

    // Lost runs counted since the last interstitial; memory only, 0 at every start of the app.
    static int32_t GameCount() { return gameCount; }
    // Process-wide counts go back to a fresh start; for a new run of the app inside one process.
    static void ResetProcessState() { gameCount = 0; }

    void Awake() override;
    void Start() override;
    void DeclareSettings(engine::SettingsVisitor& v) override;

private:
    void GameManager_GameStateChanged(GameState obj);
    engine::FrameTask ShowInterstitial(float delay = 0.0f);
    void giveReward(const std::string& adNetwork, const std::string& placement);
    void rewardClosed(const std::string& adNetwork, const std::string& placement);
    // The run waits in Revive for the advert that was to continue it, which will not come.
    void EndRunWaitingForAdvert();
    static void StartPackage();

    static inline engine::Ref<AdManager> instance;
    static inline int32_t gameCount = 0;

    // The package the handlers are registered with: once per package.
    const Adverts* rewardHandlersOn = nullptr;
};

}  // namespace VarnelGames
