#pragma once
#include <functional>
#include <optional>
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

    // --- adverts the game screen draws in their place ---
    // A package whose adverts have no screen of their own (the desktop's stand-ins) says here
    // what the game screen must draw for them, and hears the close button drawn with them. A
    // package that draws its own adverts (a phone's) keeps these defaults: nothing to draw, and
    // nothing to close.
    struct DrawnAdvert {
        AdvertKind kind;
        double since;        // the game time it showed at
        double rewardAfter;  // a rewarded advert: seconds it plays before its reward is due
    };
    // The banner to draw and where; empty when none shows.
    virtual std::optional<BannerPosition> BannerToDraw() const { return std::nullopt; }
    // The full-screen advert to draw; empty when none shows.
    virtual std::optional<DrawnAdvert> FullScreenToDraw() const { return std::nullopt; }
    // The drawn full-screen advert's close button: it goes, a rewarded one without its reward.
    // Nothing when none shows.
    virtual void CloseDrawnAdvert() {}
};

}  // namespace VarnelGames
