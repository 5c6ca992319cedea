/*
 * Keeps the state of pretend adverts against the engine's game clock: showing one records its kind
 * and start time in showing_, which is what the drawing side is handed. A rewarded advert is
 * followed by a check that posts itself again until enough game time has passed, then clears
 * showing_ and calls the stored handlers; an interstitial has no such check and waits for Close.
 * serial_ ties each check to the advert it was posted for.
 */
#include "game/mobile/DesktopAdverts.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace VarnelGames {

namespace {

// Game time is counted in whole frames of 1/60 s; a due time is reached within a rounding.
constexpr double kTimeSlack = 1e-9;

const char* KindName(AdvertKind kind) {
    switch (kind) {
        case AdvertKind::Banner:
            return "banner";
        case AdvertKind::Interstitial:
            return "interstitial";
        case AdvertKind::Rewarded:
            return "rewarded";
    }
    return "banner";
}

void Trace(AdvertKind kind, const char* action) {
    // With no current engine the event is dropped, so ShowBanner can still record its state.
    if (engine::Engine* e = engine::Engine::TryCurrent())
        e->Emit("advert", {{"kind", KindName(kind)}, {"action", action}});
}

}  // namespace

DesktopAdverts::DesktopAdverts(AdvertMode mode, bool advertsRemoved)
    : mode_(mode), advertsRemoved_(advertsRemoved), self_(std::make_shared<DesktopAdverts*>(this)) {}

void DesktopAdverts::ShowBanner(BannerPosition position) {
    // With no advert to be had there is no banner either.
    if (mode_ == AdvertMode::Never) return;
    bannerShown_ = true;
    bannerAt_ = position;
    Trace(AdvertKind::Banner, "show");
}

bool DesktopAdverts::FullScreenReady() const {
    // Asking for an engine here lets the two Show methods call Engine::Current() right after this
    // check.
    return mode_ != AdvertMode::Never && !showing_ && engine::Engine::TryCurrent() != nullptr;
}

bool DesktopAdverts::IsInterstitialReady() const { return FullScreenReady(); }

bool DesktopAdverts::IsRewardedReady() const { return FullScreenReady(); }

void DesktopAdverts::ShowInterstitial() {
    if (!IsInterstitialReady()) return;
    // Interstitials count too: otherwise a check left over from a closed rewarded advert would
    // match this one and end it with a reward.
    ++serial_;
    showing_ = Showing{AdvertKind::Interstitial, engine::Engine::Current().GameTime()};
    Trace(AdvertKind::Interstitial, "show");
}

void DesktopAdverts::ShowRewarded() {
    if (!IsRewardedReady()) return;
    uint64_t serial = ++serial_;
    showing_ = Showing{AdvertKind::Rewarded, engine::Engine::Current().GameTime()};
    // Fixed at the start, because the check reads this and not mode_, which SetMode may change
    // meanwhile.
    closedEarly_ = mode_ == AdvertMode::Close;
    Trace(AdvertKind::Rewarded, "show");
    WatchRewarded(serial);
}

void DesktopAdverts::WatchRewarded(uint64_t serial) {
    std::weak_ptr<DesktopAdverts*> weak = self_;
    engine::Engine::Current().Post([weak, serial] {
        auto self = weak.lock();
        if (!self) return;
        DesktopAdverts& ads = **self;
        // Closed already, or another advert has come since: this check has nothing to watch.
        if (!ads.showing_ || ads.serial_ != serial) return;
        double played = engine::Engine::Current().GameTime() - ads.showing_->since;
        // Sixty frames of 1/60 s may add up to a hair under 1.0; the slack lets that frame count
        // instead of the next.
        if (ads.closedEarly_ && played + kTimeSlack >= kClosedAfterSeconds) {
            ads.EndRewarded(false);
        } else if (!ads.closedEarly_ && played + kTimeSlack >= kRewardedSeconds) {
            ads.EndRewarded(true);
        } else {
            ads.WatchRewarded(serial);
        }
    });
}

void DesktopAdverts::EndRewarded(bool completed) {
    // Cleared before delivery, so a handler finds the next advert ready and may show it at once.
    showing_.reset();
    Trace(AdvertKind::Rewarded, completed ? "complete" : "close");
    // A copy: a handler may add another.
    Deliver(completed ? completed_ : closed_);
}

void DesktopAdverts::Deliver(const std::vector<RewardedHandler>& handlers) {
    std::vector<RewardedHandler> now = handlers;
    for (const auto& handler : now) {
        // Calling an empty std::function would throw.
        if (handler) handler(kNetwork, kPlacement);
    }
}

void DesktopAdverts::Close() {
    if (!showing_) return;
    AdvertKind kind = showing_->kind;
    // This also stops the pending check, so a closed rewarded advert never delivers its completion
    // as well.
    showing_.reset();
    Trace(kind, "close");
    if (kind != AdvertKind::Rewarded) return;
    // The close button is pressed inside a frame's handlers; the game hears of it in the next.
    std::weak_ptr<DesktopAdverts*> weak = self_;
    if (engine::Engine* e = engine::Engine::TryCurrent()) {
        e->Post([weak] {
            if (auto self = weak.lock()) Deliver((*self)->closed_);
        });
    }
}

std::optional<BannerPosition> DesktopAdverts::BannerToDraw() const {
    if (!bannerShown_) return std::nullopt;
    return bannerAt_;
}

std::optional<Adverts::DrawnAdvert> DesktopAdverts::FullScreenToDraw() const {
    if (!showing_) return std::nullopt;
    const bool rewarded = showing_->kind == AdvertKind::Rewarded;
    // A rewarded advert reports its full 2 s even when closedEarly_ will end it after 1 s; 0 marks
    // an interstitial, which has no set length.
    return DrawnAdvert{showing_->kind, showing_->since, rewarded ? kRewardedSeconds : 0.0};
}

void DesktopAdverts::OnRewardedCompleted(RewardedHandler handler) {
    completed_.push_back(std::move(handler));
}

void DesktopAdverts::OnRewardedClosed(RewardedHandler handler) { closed_.push_back(std::move(handler)); }

}  // namespace VarnelGames
