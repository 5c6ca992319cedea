#pragma once
#include <cstdint>
#include <functional>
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
};

}  // namespace VarnelGames
