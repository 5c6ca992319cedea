#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace VarnelGames {

// The game-services side of the mobile-services package: the player's sign-in and the
// leaderboards. Every call comes on the main thread; a completion is delivered there too, in a
// later frame than the call.
class GameServices {
public:
    using InitialiseHandler = std::function<void(bool signedIn)>;

    virtual ~GameServices() = default;

    virtual bool IsInitialised() const = 0;
    // Signs the player in; `done`, when given, hears whether it worked.
    virtual void Initialise(InitialiseHandler done = {}) = 0;
    // Opens the leaderboard screen; nothing before sign-in.
    virtual void ShowLeaderboard() = 0;
    // Reports a score, with no word back. Before sign-in the report is dropped, as the phone's
    // own services drop it.
    virtual void ReportScore(const std::string& leaderboardId, int64_t score) = 0;

    // --- a leaderboard the game screen draws in its place ---
    // Services whose leaderboard has no screen of its own (the desktop's stand-in) keep it open
    // here for the game screen to draw, with the best score they keep, and hear the close button
    // drawn with it. Services that draw their own leaderboard (a phone's) keep these defaults:
    // never open, no score, nothing to close.
    virtual bool LeaderboardToDraw() const { return false; }
    // The best score the drawn board shows for a leaderboard; empty when it has none.
    virtual std::optional<int64_t> BestScoreToDraw(const std::string& /*leaderboardId*/) const {
        return std::nullopt;
    }
    virtual void CloseDrawnLeaderboard() {}
};

}  // namespace VarnelGames
