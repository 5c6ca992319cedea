#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

#include "game/mobile/GameServices.h"

namespace VarnelGames {

// Game services on a desktop: the sign-in is local and succeeds at once, and the leaderboard is
// kept in the preference store, the best score of each leaderboard under a key of its own
// (kScoreKeyPrefix + the leaderboard's name, in lower case, so it never meets one of the
// game's keys or a knife's name). The leaderboard screen is a panel the game screen draws
// while LeaderboardOpen() is true. Every score taken is in the trace as `leaderboard`. The first
// sign-in shows a short notice, objects named kSignInNotice, gone when the board opens.
class DesktopGameServices : public GameServices {
public:
    static constexpr const char* kScoreKeyPrefix = "mobile.leaderboard.";
    static constexpr size_t kLongestLeaderboardId = 64;
    static constexpr const char* kSignInNotice = "SignInNotice";

    DesktopGameServices();
    DesktopGameServices(const DesktopGameServices&) = delete;
    DesktopGameServices& operator=(const DesktopGameServices&) = delete;

    bool IsInitialised() const override { return initialised_; }
    void Initialise(InitialiseHandler done = {}) override;
    void ShowLeaderboard() override;
    void ReportScore(const std::string& leaderboardId, int64_t score) override;
    bool LeaderboardToDraw() const override { return leaderboardOpen_; }
    std::optional<int64_t> BestScoreToDraw(const std::string& leaderboardId) const override {
        return BestScore(leaderboardId);
    }
    void CloseDrawnLeaderboard() override { CloseLeaderboard(); }

    bool LeaderboardOpen() const { return leaderboardOpen_; }
    // The leaderboard panel's close button.
    void CloseLeaderboard() { leaderboardOpen_ = false; }
    // The best score kept for a leaderboard; empty when it has none (or its stored text is no
    // number).
    static std::optional<int64_t> BestScore(std::string_view leaderboardId);
    // Letters, digits, '_', '-' and '.', at most kLongestLeaderboardId of them.
    static bool IsLeaderboardId(std::string_view id);

private:
    bool initialised_ = false;
    bool leaderboardOpen_ = false;
    std::shared_ptr<DesktopGameServices*> self_;
    engine::Ref<engine::SceneObject> notice_;
};

}  // namespace VarnelGames
