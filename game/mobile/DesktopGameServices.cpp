#include "game/mobile/DesktopGameServices.h"

#include <cctype>
#include <charconv>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"

#include "game/mobile/ScreenNotice.h"

namespace VarnelGames {

namespace {

std::string ScoreKey(std::string_view id) {
    return std::string(DesktopGameServices::kScoreKeyPrefix) + std::string(id);
}

}  // namespace

DesktopGameServices::DesktopGameServices() : self_(std::make_shared<DesktopGameServices*>(this)) {}

void DesktopGameServices::Initialise(InitialiseHandler done) {
    const bool signingIn = !initialised_;
    initialised_ = true;
    engine::Engine* e = engine::Engine::TryCurrent();
    if (!e || (!done && !signingIn)) return;
    // The sign-in is over at once, but its word comes in the next frame, as a phone's would, and
    // with it the short notice a phone's services show, so the press that signed in is seen to
    // have done something.
    std::weak_ptr<DesktopGameServices*> weak = self_;
    e->Post([weak, signingIn, done = std::move(done)] {
        std::shared_ptr<DesktopGameServices*> self = weak.lock();
        if (!self) return;
        if (signingIn) {
            (*self)->notice_ =
                &ScreenNotice::Show(kSignInNotice, {"Signed in", "Press again for the leaderboard"});
        }
        if (done) done(true);
    });
}

void DesktopGameServices::ShowLeaderboard() {
    if (!initialised_) return;
    leaderboardOpen_ = true;
    // The notice has said what it had to: it would lie over the board.
    engine::SceneObject* notice = notice_.Get();
    if (engine::Engine* e = engine::Engine::TryCurrent(); e && notice) e->DestroyNow(*notice);
}

bool DesktopGameServices::IsLeaderboardId(std::string_view id) {
    if (id.empty() || id.size() > kLongestLeaderboardId) return false;
    for (char c : id) {
        auto u = static_cast<unsigned char>(c);
        if (!std::isalnum(u) && c != '_' && c != '-' && c != '.') return false;
    }
    return true;
}

std::optional<int64_t> DesktopGameServices::BestScore(std::string_view leaderboardId) {
    if (!engine::Platform::Installed() || !IsLeaderboardId(leaderboardId)) return std::nullopt;
    std::string text = engine::Platform::Prefs().GetString(ScoreKey(leaderboardId));
    int64_t best = 0;
    const char* end = text.data() + text.size();
    auto [at, error] = std::from_chars(text.data(), end, best);
    // The text must be a number to its last character: "120x" parses as 120 but stops at 'x',
    // short of `end`, so it counts as no score.
    if (text.empty() || error != std::errc() || at != end) return std::nullopt;
    return best;
}

void DesktopGameServices::ReportScore(const std::string& leaderboardId, int64_t score) {
    if (!initialised_ || !IsLeaderboardId(leaderboardId) || !engine::Platform::Installed()) return;
    if (engine::Engine* e = engine::Engine::TryCurrent()) e->Emit("leaderboard", {{"score", score}});
    std::optional<int64_t> best = BestScore(leaderboardId);
    if (best && *best >= score) return;
    engine::Platform::Prefs().SetString(ScoreKey(leaderboardId), std::to_string(score));
}

}  // namespace VarnelGames
