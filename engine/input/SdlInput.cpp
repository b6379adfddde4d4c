/*
 * Translates SDL events into the engine's input events and its quit, focus and pause notices. Pump
 * drains SDL's queue through Handle, which brings positions to drawable pixels using the sizes
 * from SetSizes. Mouse and touch are each reported both ways: the left button also acts as a
 * touch, and one primary finger also drives the pointer. Keyboard and controller buttons meet in
 * PressKey.
 */
#include "engine/input/SdlInput.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"

namespace engine {
namespace {

// FingerIndex numbers real fingers from 1, so the mouse's touch can't collide with one.
constexpr int kMouseFinger = 0;

Key KeyOf(const SDL_Keysym& keysym) {
    switch (keysym.sym) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Back;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return (keysym.mod & KMOD_ALT) ? Key::Fullscreen : Key::Return;
        case SDLK_TAB:
            return (keysym.mod & KMOD_SHIFT) ? Key::BackTab : Key::Tab;
        case SDLK_F11:
            return Key::Fullscreen;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_F1:
            return Key::F1;
        case SDLK_p:
        case SDLK_PAUSE:
            return Key::Pause;
        default:
            return Key::Other;
    }
}

}  // namespace

void SdlInput::SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
    // A zero size would divide by zero below, so the last good sizes stay in force.
    if (windowWidth <= 0 || windowHeight <= 0 || drawableWidth <= 0 || drawableHeight <= 0) return;
    // A window 800 wide with a drawable 1600 wide gives a scale of 2.
    scaleX_ = float(drawableWidth) / float(windowWidth);
    scaleY_ = float(drawableHeight) / float(windowHeight);
    drawableWidth_ = drawableWidth;
    drawableHeight_ = drawableHeight;
}

// Maps SDL's finger ids to small numbers, slot index plus one, or -1 for an unknown finger when
// create is false. If fingers 1 and 2 are down and 1 lifts, the next finger becomes 1 while the
// other remains 2.
int SdlInput::FingerIndex(SDL_FingerID finger, bool create) {
    for (size_t i = 0; i < fingers_.size(); ++i)
        if (fingers_[i] == finger) return int(i) + 1;
    if (!create) return -1;
    // The lowest free slot, as phones number their touches.
    for (size_t i = 0; i < fingers_.size(); ++i)
        if (fingers_[i] == -1) {
            fingers_[i] = finger;
            return int(i) + 1;
        }
    fingers_.push_back(finger);
    return int(fingers_.size());
}

void SdlInput::PressKey(Key key, bool down, InputService* input) {
    if (!input) return;
    InputEvent ev{down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp};
    ev.key = key;
    input->Queue(ev);
}

void SdlInput::SetAway(bool minimised, bool background, Engine& engine) {
    // The state is compared before and after the flags change, so overlapping events that leave it
    // as it was don't notify the engine again.
    const bool wasAway = away();
    minimised_ = minimised;
    background_ = background;
    if (away() != wasAway) engine.NotifyPause(away());
}

void SdlInput::Handle(const SDL_Event& e, InputService* input, Engine& engine) {
    using T = InputEvent::Type;
    // Without an input service the events are dropped, but quit, focus and pause are still
    // handled.
    auto queue = [input](InputEvent ev) {
        if (input) input->Queue(std::move(ev));
    };
    switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            engine.Quit();
            break;
        // The window's own focus events come as well; each notification is sent once.
        case SDL_APP_WILLENTERBACKGROUND:
            // Each caller changes one flag and passes the other back as it stands, so coming to
            // the foreground does not cancel a minimised window.
            SetAway(minimised_, true, engine);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            SetAway(minimised_, false, engine);
            break;
        case SDL_MOUSEWHEEL:
            queue({T::Wheel, {0, float(e.wheel.y)}});
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    engine.NotifyFocus(false);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    engine.NotifyFocus(true);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    SetAway(true, background_, engine);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SHOWN:
                    SetAway(false, background_, engine);
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // SDL can also report a touch as a mouse event; taking both would count the same press
            // twice. Buttons other than the left one are ignored.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            const Vec2 p = FromWindow(float(e.button.x), float(e.button.y));
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            queue({down ? T::PointerDown : T::PointerUp, p});
            queue({down ? T::TouchDown : T::TouchUp, p, kMouseFinger});
            break;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            const Vec2 p = FromWindow(float(e.motion.x), float(e.motion.y));
            queue({T::PointerMove, p});
            // Moving with no button held is only hovering: the pointer follows, but no touch is
            // down to move.
            if (e.motion.state & SDL_BUTTON_LMASK) queue({T::TouchMove, p, kMouseFinger});
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // The reverse case: touches that SDL makes from the mouse were already handled as
            // mouse events.
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            // SDL gives finger positions as fractions of the window, so 0.5 across a drawable 1080
            // wide is pixel 540.
            const Vec2 p{e.tfinger.x * float(drawableWidth_), e.tfinger.y * float(drawableHeight_)};
            // Only a finger going down may claim a slot; a motion or release of an unknown finger
            // is dropped.
            const int id = FingerIndex(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id < 0) break;
            if (e.type == SDL_FINGERDOWN) {
                queue({T::TouchDown, p, id});
                // The first finger down drives the pointer until it lifts. Fingers still down are
                // not promoted then; the next one to go down takes over.
                if (primaryFinger_ < 0) {
                    primaryFinger_ = id;
                    queue({T::PointerDown, p});
                }
            } else if (e.type == SDL_FINGERMOTION) {
                queue({T::TouchMove, p, id});
                if (id == primaryFinger_) queue({T::PointerMove, p});
            } else {
                queue({T::TouchUp, p, id});
                if (id == primaryFinger_) {
                    primaryFinger_ = -1;
                    queue({T::PointerUp, p});
                }
                // The slot is marked free and not erased, because erasing it would renumber the
                // fingers after it.
                fingers_[size_t(id - 1)] = -1;
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat from a held key is no new press.
            if (e.key.repeat) break;
            PressKey(KeyOf(e.key.keysym), e.type == SDL_KEYDOWN, input);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            gamepads_.Open(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            gamepads_.Close(e.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const Key key = Gamepads::KeyOf(e.cbutton.button);
            // Unmapped buttons queue nothing, whereas unmapped keyboard keys are queued as
            // Key::Other.
            if (key != Key::Other) PressKey(key, e.type == SDL_CONTROLLERBUTTONDOWN, input);
            break;
        }
        case SDL_TEXTINPUT: {
            InputEvent ev{T::Text};
            // Copies the characters out of the SDL event, whose storage Pump reuses for the next
            // one.
            ev.text = e.text.text;
            queue(std::move(ev));
            break;
        }
        default:
            break;
    }
}

void SdlInput::Pump(InputService* input, Engine& engine) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e, input, engine);
}

}  // namespace engine
