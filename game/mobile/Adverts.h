#pragma once
#include <functional>
#include <string>

namespace VarnelGames {

enum class AdvertKind { Banner, Interstitial, Rewarded };
enum class BannerPosition { Top, Bottom };

// The advert side of the mobile-services package, as the game uses it. A phone build installs
// one over the platform's advert packages; the desktop stand-in serves until then. Every call
// comes on the main thread, and every notification is delivered there too, in a later frame
// than the call that caused it: a handler never runs inside ShowRewarded.
class Adverts {
public:
    // Called with the advert network and the placement of the rewarded advert concerned.
    using RewardedHandler = std::function<void(const std::string& adNetwork, const std::string& placement)>;

    virtual ~Adverts() = default;

    virtual bool IsRuntimeInitialised() const = 0;
    // Starting either a second time leaves the started package exactly as it is.
    virtual void InitialiseRuntime() = 0;
    virtual void InitialiseNotifications() = 0;

    // The banner stays until the app ends; a second call moves it.
    virtual void ShowBanner(BannerPosition position) = 0;
    // Full-screen adverts of the default network and placement. Showing one that is not ready
    // shows nothing.
    virtual bool IsInterstitialReady() const = 0;
    virtual void ShowInterstitial() = 0;
    virtual bool IsRewardedReady() const = 0;
    virtual void ShowRewarded() = 0;
    // The player bought the game free of adverts.
    virtual bool AdvertsRemoved() const = 0;

    // A rewarded advert was watched to its end: the reward is due, once.
    virtual void OnRewardedCompleted(RewardedHandler handler) = 0;
    // A rewarded advert was closed before its end: no reward.
    virtual void OnRewardedClosed(RewardedHandler handler) = 0;
};

}  // namespace VarnelGames
