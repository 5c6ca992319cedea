/*
 * Holds at most one open controller. Follow feeds it SDL's device events: an arrival opens a pad
 * only while the slot is empty, and the loss of the held pad closes it before the connected
 * devices are searched again.
 */
#include "input/sdl/GamepadSlot.h"

#include <SDL.h>

namespace engine::detail {

bool GamepadSlot::Open(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return false;
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) return false;
    pad_ = pad;
    instance_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    return true;
}

bool GamepadSlot::OpenFirstConnected() {
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i) {
        if (Open(i)) return true;
    }
    return false;
}

void GamepadSlot::Close() {
    if (pad_) SDL_GameControllerClose(pad_);
    pad_ = nullptr;
    instance_.reset();
}

bool GamepadSlot::Follow(const SDL_Event& e) {
    if (e.type == SDL_CONTROLLERDEVICEADDED) return !pad_ && Open(e.cdevice.which);
    // SDL gives a device index on arrival but an instance id on removal; an empty instance_
    // matches no id.
    if (e.type == SDL_CONTROLLERDEVICEREMOVED && instance_ == e.cdevice.which) {
        Close();
        OpenFirstConnected();
        return true;
    }
    return false;
}

}  // namespace engine::detail
