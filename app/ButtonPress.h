#pragma once
#include <span>
#include <string_view>

#include "engine/ui/UIButton.h"

namespace engine {
class Engine;
}

namespace whirlwood {

// Pressing the game's buttons the way a person does: by a tap at the button's centre. Buttons
// are known by the name the trace gives them (their handler's name, "PlayBtn").

// The button of that name that a tap at its centre would press now: shown, interactable, and
// not covered there by another widget (an advert over the game-over panel). Null when none.
engine::UIButton* PressableButton(engine::Engine& engine, std::string_view traceName);

// PressableButton for each of `traceNames` at once, in one walk of the objects: out[i] is the
// button for traceNames[i]. `out` holds as many as `traceNames`.
void PressableButtons(engine::Engine& engine, std::span<const std::string_view> traceNames,
                      std::span<engine::UIButton*> out);

// Queues a tap at the button's centre, taking effect in the next frame.
void TapButton(engine::Engine& engine, const engine::UIButton& button);

}  // namespace whirlwood
