#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "game/mobile/AdvertMode.h"
#include "game/mobile/Adverts.h"

namespace VarnelGames {

// Adverts on a desktop, which has no advert network: every advert is a stand-in that keeps what
// the screen would show (the banner's place, the full-screen advert on screen and since when),
// so that the game screen can draw it, and behaves as the mode asks. Timing follows game time,
// frame by frame, so a headless run is the same at every run. Every show, completion and close
// is in the trace as `advert`.
//
// A full-screen advert stays on screen until it goes: an interstitial until the player closes
// it (Close), a rewarded advert until it has played kRewardedSeconds (then its completion is
// delivered and it goes) or until it is closed before that (in `close` mode the player does so
// after kClosedAfterSeconds). One full-screen advert at a time: while one is up, no other is
// ready.
class DesktopAdverts : public Adverts {
public:
    static constexpr double kRewardedSeconds = 2.0;
    static constexpr double kClosedAfterSeconds = 1.0;
    static constexpr const char* kNetwork = "Desktop";
    static constexpr const char* kPlacement = "Default";

    struct Showing {
        AdvertKind kind;
        double since;  // game time it showed at
    };

    explicit DesktopAdverts(AdvertMode mode = AdvertMode::Ready, bool advertsRemoved = false);
    // Posted checks find it through self_: it stays where it was made.
    DesktopAdverts(const DesktopAdverts&) = delete;
    DesktopAdverts& operator=(const DesktopAdverts&) = delete;

    bool IsRuntimeInitialised() const override { return runtimeInitialised_; }
    void InitialiseRuntime() override { runtimeInitialised_ = true; }
    void InitialiseNotifications() override { notificationsInitialised_ = true; }
    void ShowBanner(BannerPosition position) override;
    bool IsInterstitialReady() const override;
    void ShowInterstitial() override;
    bool IsRewardedReady() const override;
    void ShowRewarded() override;
    bool AdvertsRemoved() const override { return advertsRemoved_; }
    void OnRewardedCompleted(RewardedHandler handler) override;
    void OnRewardedClosed(RewardedHandler handler) override;
    std::optional<BannerPosition> BannerToDraw() const override;
    std::optional<DrawnAdvert> FullScreenToDraw() const override;
    void CloseDrawnAdvert() override { Close(); }

    // --- what the screen draws ---
    // The full-screen advert on screen now, if any.
    std::optional<Showing> ShowingNow() const { return showing_; }
    // The close button of the full-screen advert: an interstitial goes; a rewarded advert goes
    // without its reward, and the close is delivered in the next frame. Nothing when none shows.
    void Close();
    bool BannerShown() const { return bannerShown_; }
    BannerPosition BannerAt() const { return bannerAt_; }

    bool NotificationsInitialised() const { return notificationsInitialised_; }
    AdvertMode Mode() const { return mode_; }
    // From now on; an advert on screen plays on as it began.
    void SetMode(AdvertMode mode) { mode_ = mode; }
    void SetAdvertsRemoved(bool removed) { advertsRemoved_ = removed; }
    size_t HandlerCount() const { return completed_.size() + closed_.size(); }

private:
    bool FullScreenReady() const;
    // Looks at the rewarded advert `serial` once a frame until it completes or is closed.
    void WatchRewarded(uint64_t serial);
    void EndRewarded(bool completed);
    static void Deliver(const std::vector<RewardedHandler>& handlers);

    AdvertMode mode_;
    bool advertsRemoved_;
    bool runtimeInitialised_ = false;
    bool notificationsInitialised_ = false;
    bool bannerShown_ = false;
    BannerPosition bannerAt_ = BannerPosition::Bottom;
    std::optional<Showing> showing_;
    bool closedEarly_ = false;  // the rewarded advert on screen is closed before its end
    uint64_t serial_ = 0;       // counts the full-screen adverts shown
    std::vector<RewardedHandler> completed_;
    std::vector<RewardedHandler> closed_;
    // Posted checks hold it weakly: once this stand-in is gone they find nothing to do.
    std::shared_ptr<DesktopAdverts*> self_;
};

}  // namespace VarnelGames
