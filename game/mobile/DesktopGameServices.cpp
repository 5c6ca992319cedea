/*
 * Signs the player in with a local flag and keeps each leaderboard's best score as decimal text in
 * the preferences. Initialise has to run first: until then ShowLeaderboard and ReportScore do
 * nothing, while BestScore reads the store regardless. A reported score is announced as an event,
 * then weighed against what BestScore reads back, and written only when it is higher or no
 * readable score is stored.
 */
#include "game/mobile/DesktopGameServices.h"

#include <cctype>
#include <charconv>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"

namespace VarnelGames {

namespace {

std::string ScoreKey(std::string_view id) {
    return std::string(DesktopGameServices::kScoreKeyPrefix) + std::string(id);
}

}  // namespace

DesktopGameServices::DesktopGameServices() : self_(std::make_shared<DesktopGameServices*>(this)) {}

void DesktopGameServices::Initialise(InitialiseHandler done) {
    initialised_ = true;
    engine::Engine* e = engine::Engine::TryCurrent();
    if (!done || !e) return;
    // The sign-in is over at once, but its word comes in the next frame, as a phone's would.
    std::weak_ptr<DesktopGameServices*> weak = self_;
    // The task holds only a weak pointer, so if this object is gone before the task runs, lock()
    // gives null and `done` is not called.
    e->Post([weak, done = std::move(done)] {
        if (weak.lock()) done(true);
    });
}

void DesktopGameServices::ShowLeaderboard() {
    if (initialised_) leaderboardOpen_ = true;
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
