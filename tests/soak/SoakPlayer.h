#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "app/Bot.h"

namespace engine {
class Engine;
}

// Plays the game for a long time the way players do, through the app's own bots: the perfect
// bot clears stages, the random bot loses runs, and from the game-over panel the player looks
// in on the leaderboard, watches an advert for coins, shares the picture or visits the shop.
// Every press is a tap at a button that shows, so nothing is reached that a player could not
// reach. It reads the trace to know where the game is (give it every line through Read) and
// counts what it saw.
class SoakPlayer {
public:
    // What the trace showed so far.
    struct Counts {
        int64_t perfectStages = 0;  // stages the perfect bot cleared
        // Stages where, with knives still to throw, no throw would stick any more: the knives
        // and obstacles on the rim left no gap wide enough. The perfect bot never throws then.
        int64_t stagesWithoutAGap = 0;
        int64_t stagesBuilt = 0;
        int64_t lostRuns = 0;
        int64_t revivesTaken = 0;
        int64_t giftsTaken = 0;
        int64_t highestStage = 0;
        std::map<std::string, int64_t> panelsShown;   // by panel name
        std::map<std::string, int64_t> advertsShown;  // by advert kind
        std::map<std::string, int64_t> scenesLoaded;  // by scene name
    };

    SoakPlayer(engine::Engine& engine, int32_t seed);

    // One line of the trace, as it is written.
    void Read(const std::string& line);

    // The perfect bot plays until it has cleared `stages` more stages, or until it meets a stage
    // where no throw would stick (which is then left to the random bot to lose); false when it
    // stops getting anywhere.
    bool ClearStages(int64_t stages);
    // The random bot plays until a run is lost and the game-over panel can be left. Every third
    // revive panel it is offered, the player watches the advert for a second chance instead of
    // skipping. False when no run is lost in good time.
    bool LoseARun();
    // From the game-over panel, the detour numbered `which` (counted round the five: the daily
    // gift when it is due, the leaderboard, an advert for coins when one is ready, the share, the
    // shop), ending where the next run starts from: the game-over panel again, or a new run after
    // the shop. False when a screen of it did not come.
    bool Detour(int64_t which);

    const Counts& Seen() const { return counts_; }

    // Game time without a cleared stage, or a lost run, after which the player is stuck.
    static constexpr double kStuckAfterSeconds = 300.0;
    // Game time the perfect bot may hold a ready knife without throwing before the stage counts
    // as one without a gap: the slowest target turns once in four seconds.
    static constexpr double kNoGapAfterSeconds = 20.0;

private:
    // Runs frames, the bot (if any) giving its input before each one, until `done` holds or
    // `seconds` of game time have passed; whether it came to hold.
    bool RunUntil(const std::function<bool()>& done, double seconds, whirlwood::Bot* bot = nullptr);
    // Lets a panel's slide, a press's feedback or a fade end; always true.
    bool Settle();
    bool PressWhenShown(const char* name, double seconds = 5.0);
    bool BackOnTheGameOverPanel();
    // A knife waits in play and none has been thrown for kNoGapAfterSeconds.
    bool NoThrowSticks() const;
    bool VisitTheShop(int64_t visit);

    engine::Engine& engine_;
    whirlwood::PerfectBot perfect_;
    whirlwood::RandomBot random_;
    whirlwood::Bot* playing_ = nullptr;
    bool takeTheNextRevive_ = false;
    // When the last knife was thrown, or play began (game time).
    double lastThrowAt_ = 0.0;
    Counts counts_;
};
