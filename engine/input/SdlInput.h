#pragma once
// Turns SDL's window events into the engine's input events and application notifications. Mouse and
// fingers both drive the primary pointer and the touches; Space (and a controller's south button) is a
// key and a tap at the centre.
#include <SDL.h>

#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Gamepads.h"

namespace engine {

class Engine;
class InputService;

class SdlInput {
  public:
    // Window coordinates to drawable pixels (they differ on high-density screens).
    void SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
    // Handles one event; `input` may be null (events are then dropped, notifications still go out).
    void Handle(const SDL_Event& event, InputService* input, Engine& engine);
    // Polls every pending SDL event.
    void Pump(InputService* input, Engine& engine);
    // Game controllers: their events are only sent once this has run.
    bool StartGamepads() { return gamepads_.Start(); }
    const Gamepads& gamepads() const { return gamepads_; }

  private:
    int FingerIndex(SDL_FingerID finger, bool create);
    void PressKey(Key key, bool down, InputService* input);
    Vec2 FromWindow(float x, float y) const { return {x * scaleX_, y * scaleY_}; }

    float scaleX_ = 1, scaleY_ = 1;
    int drawableWidth_ = 540, drawableHeight_ = 960;
    std::vector<SDL_FingerID> fingers_;  // slot = finger id the game sees; 0 is left to the mouse
    int primaryFinger_ = -1;
    Gamepads gamepads_;
};

}  // namespace engine
