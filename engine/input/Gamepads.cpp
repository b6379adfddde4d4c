/*
 * Keeps the list of open SDL controller handles and turns their buttons into game keys. Start
 * brings up SDL's controller support, after which Open adds a handle for a new device and Close
 * removes it again. Open takes a device index but Close takes an instance id, as SDL's added and
 * removed events carry them.
 */
#include "engine/input/Gamepads.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

Gamepads::~Gamepads() {
    // Handles are closed while the subsystem is still up, since quitting it first would leave them
    // dangling.
    for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool Gamepads::Start() {
    if (started_) return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        log::Warning("Game controllers unavailable: ", SDL_GetError());
        return false;
    }
    started_ = true;
    return true;
}

void Gamepads::Open(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    // A device index shifts as devices come and go, while the instance id lasts for the whole
    // connection, so duplicates are found by id.
    const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    for (SDL_GameController* pad : pads_)
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == instance) return;
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) {
        log::Warning("Could not open a game controller: ", SDL_GetError());
        return;
    }
    const char* name = SDL_GameControllerName(pad);
    log::Info("Game controller connected: ", name ? name : "unnamed");
    pads_.push_back(pad);
}

void Gamepads::Close(SDL_JoystickID instance) {
    auto it = std::find_if(pads_.begin(), pads_.end(), [instance](SDL_GameController* pad) {
        return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == instance;
    });
    if (it == pads_.end()) return;
    SDL_GameControllerClose(*it);
    pads_.erase(it);
    log::Info("Game controller disconnected");
}

Key Gamepads::KeyOf(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return Key::Space;
        case SDL_CONTROLLER_BUTTON_B:
            return Key::Back;
        case SDL_CONTROLLER_BUTTON_START:
            return Key::Pause;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return Key::Up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return Key::Down;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return Key::Left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return Key::Right;
        // SdlInput drops buttons that end up here instead of queueing them.
        default:
            return Key::Other;
    }
}

}  // namespace engine
