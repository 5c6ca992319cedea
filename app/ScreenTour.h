#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace whirlwood {

// Takes a freshly started game to every screen and panel a player meets, the way a player
// does: Play on the home screen, a pause as when the window loses the player, throws that stick
// and then one that fails, "No thanks" on the revive panel, the buttons of the game-over panel,
// a run played well up to its first boss, a second lost run whose Skip brings an interstitial,
// and the shop. Only taps at the buttons and throws reach the game; the window's pause is the
// app's own (PauseControl), and the banner's other edge is asked of the advert stand-in
// directly. At each screen, once it has settled, the visitor is called with its name (the names
// of Screens(), in that order); whatever it does, it must leave the game as it found it.
//
// The game needs adverts that are ready (the default stand-in) and stage records with a boss
// that a careful player reaches; a step that does not come about within its time ends the tour.
class ScreenTour {
public:
    using Visit = std::function<void(const std::string& screen)>;

    explicit ScreenTour(engine::Engine& engine) : engine_(engine) {}

    // Every screen in tour order.
    static const std::vector<std::string>& Screens();

    // Runs the tour from the game's first frame (call it right after the first scene is loaded);
    // the screens it did not reach, in tour order (empty: every one was visited).
    std::vector<std::string> Run(const Visit& visit);

    // How long the run to the first boss may take, in seconds of game time.
    static constexpr double kBossWithinSeconds = 600.0;

private:
    // Runs frames until `done` holds, at most `seconds` of game time; whether it came to hold.
    bool RunUntil(const std::function<bool()>& done, double seconds);
    void RunFor(double seconds);
    // Some widget of the loaded scenes is in the middle of an animation (a panel popping up).
    bool InMotion() const;
    // Taps the button of that name if it can be pressed now; whether it could.
    bool Press(const char* name);
    // Presses the button as soon as it can be pressed (within `seconds`), then runs the frame
    // that takes the tap.
    bool PressWhenShown(const char* name, double seconds = 5.0);
    // Plays until one knife has stuck, then throws one that fails; the run then asks for a
    // second chance or ends.
    bool LoseAKnife();
    // Throws the knife if it would stick.
    void ThrowIfItSticks();
    // Throws only what sticks, stage after stage, until a boss stage is in play.
    bool PlayToTheFirstBoss();
    // In the shop: views a knife the balance cannot buy.
    bool ViewAKnifeOutOfReach();
    bool OnePlayOn() const;

    engine::Engine& engine_;
};

}  // namespace whirlwood
