#pragma once
// The game controllers plugged in now. SDL announces each one (also those present at start-up) with a
// device-added event; they are opened then and closed when unplugged.
#include <SDL.h>

#include <vector>

#include "engine/input/Input.h"

namespace engine {

class Gamepads {
  public:
    Gamepads() = default;
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;
    ~Gamepads();

    // Starts SDL's controller support; without it no controller events arrive. False if SDL refuses.
    bool Start();
    void Open(int deviceIndex);
    void Close(SDL_JoystickID instance);
    int count() const { return int(pads_.size()); }

    // The game key a controller button stands for: the south button taps or presses (Space), the east
    // button goes back, Start pauses, the D-pad moves the focus as the arrows do. Key::Other for the rest.
    static Key KeyOf(Uint8 button);

  private:
    std::vector<SDL_GameController*> pads_;
    bool started_ = false;
};

}  // namespace engine
