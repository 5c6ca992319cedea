#pragma once
#include <cstdint>
#include <optional>

typedef struct _SDL_GameController SDL_GameController;
union SDL_Event;

namespace engine::detail {

// The one gamepad the game listens to: the first connected. It is opened when it connects (SDL
// reports the pads already there as connecting at start-up); when it goes, the next connected
// pad, if any, takes its place. Needs SDL's game controller subsystem; without it there is
// simply no pad.
class GamepadSlot {
public:
    GamepadSlot() = default;
    ~GamepadSlot() { Close(); }
    GamepadSlot(const GamepadSlot&) = delete;
    GamepadSlot& operator=(const GamepadSlot&) = delete;

    // Follows a connection or a disconnection; whether the pad in use changed.
    bool Follow(const SDL_Event& event);
    // The joystick instance of the pad in use.
    std::optional<int32_t> InstanceId() const { return instance_; }
    void Close();

private:
    bool OpenFirstConnected();
    bool Open(int deviceIndex);

    SDL_GameController* pad_ = nullptr;
    std::optional<int32_t> instance_;
};

}  // namespace engine::detail
