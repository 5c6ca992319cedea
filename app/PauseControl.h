#pragma once
#include "engine/window/WindowSignals.h"

namespace engine {
class Engine;
class Renderer2D;
}  // namespace engine

namespace whirlwood {

// A window's pause. When the player leaves (the window loses the focus, the phone sends the app
// to the background) the game stops where it is: no frame runs, the sound holds, and the
// scene's pause overlay is drawn once over the last picture. Coming back changes nothing by
// itself, so the game never starts again under a thumb that is not ready: the next tap, key or
// pad button resumes it, and goes no further (it throws no knife, presses no button).
//
// A scripted run (a bot, a replay, a frame or time limit) never pauses: it must end by itself,
// and nobody's thumb is on it.
class PauseControl {
public:
    // `renderer` may be null (nothing to draw on).
    PauseControl(engine::Engine& engine, engine::Renderer2D* renderer, bool scripted);

    // What the window's signals mean for the pause: losing the player pauses; a resize or an
    // expose draws the paused screen again.
    void Follow(const engine::WindowSignals& signals);
    // Stops the game now; the input queued so far is dropped with it.
    void Pause();
    bool Paused() const { return paused_; }
    // While paused: drops what the window queued; a press, a tap or a key among it resumes the
    // game. Whether the game runs again.
    bool TakeInput();
    // Draws the paused screen, at the window's size now.
    void Redraw();

private:
    void Resume();
    // The overlay of the scene on screen, shown or hidden; none in a scene without one.
    void ShowOverlay(bool shown);

    engine::Engine& engine_;
    engine::Renderer2D* renderer_;
    bool scripted_;
    bool paused_ = false;
};

}  // namespace whirlwood
