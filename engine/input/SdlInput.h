#pragma once
// Turns SDL's window events into the engine's input events and application notifications. Mouse and
// fingers both drive the primary pointer and the touches; keys and a controller's buttons are keys (its
// south button Space, its D-pad the arrows). A window that is minimised, hidden or sent to the background
// is "away": the engine gets a pause notification when it goes and another when it is back.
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
    // Minimised, hidden or in the phone's background: nothing is shown, so nothing need be drawn.
    bool away() const { return minimised_ || background_; }

  private:
    int FingerIndex(SDL_FingerID finger, bool create);
    void PressKey(Key key, bool down, InputService* input);
    void SetAway(bool minimised, bool background, Engine& engine);
    Vec2 FromWindow(float x, float y) const { return {x * scaleX_, y * scaleY_}; }

    float scaleX_ = 1, scaleY_ = 1;
    int drawableWidth_ = 540, drawableHeight_ = 960;
    std::vector<SDL_FingerID> fingers_;  // slot = finger id the game sees; 0 is left to the mouse
    int primaryFinger_ = -1;
    bool minimised_ = false, background_ = false;
    Gamepads gamepads_;
};

}  // namespace engine
