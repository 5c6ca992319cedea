#pragma once
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace VarnelGames {

// A short notice of the desktop stand-ins, where a phone would show the system's own sheet: a
// dark strip across the screen a little above its middle, or a slim one at the top edge, on a
// canvas of its own above every panel, within the safe area, gone after kSeconds. Its first line
// is a heading; a line too long for the strip shrinks to fit. It takes no presses, so the panel
// under it stays in use.
class ScreenNotice {
public:
    static constexpr float kSeconds = 4.0f;
    static constexpr int kLayer = engine::Canvas::kDefaultSortingLayer + 10;
    // Where the strip's middle lies, as a part of the screen's height from the bottom.
    static constexpr float kHeight = 0.55f;

    // The top strip holds two lines and fits above the game-over panel's heading.
    enum class Place { Middle, Top };

    // Shows the lines in a new notice whose objects are named `name`, `name`Strip and `name`Line.
    static engine::SceneObject& Show(const std::string& name, std::vector<std::string> lines,
                                     Place place = Place::Middle);
};

}  // namespace VarnelGames
