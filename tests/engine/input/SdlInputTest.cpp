/*
 * Feeds hand-made SDL events to SdlInput and checks what InputService then reports and what the
 * engine passes on to its components. The fixture queues events, and BeginFrame calls the source
 * registered in SetUp, which hands them to SdlInput::Handle along with the input and the engine.
 * One Feed is therefore one input frame, and a press or release has to be asked about before the
 * next one. The last test replaces the hand-made events with a virtual joystick and lets Pump
 * collect what SDL itself produces.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInput.h"

using namespace engine;

namespace {

// Writes the notifications down as words in order of arrival, so one comparison checks their
// order, their number and that nothing extra came.
struct Notes : Behaviour<Notes> {
    std::vector<std::string> seen;
    void OnApplicationFocus(bool f) override { seen.push_back(f ? "focus" : "blur"); }
    void OnApplicationPause(bool p) override { seen.push_back(p ? "pause" : "resume"); }
};

// SDL_Event is a union, so the fields to fill depend on the type: motion events carry the held
// buttons as a mask, button events name the one that changed.
SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
        // A non-zero button means a drag with the left button held; 0 makes a plain hover.
        e.motion.state = button ? SDL_BUTTON_LMASK : 0;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.button = button;
        e.button.which = which;
    }
    return e;
}

// SDL gives finger positions as fractions of the window, 0 to 1, where mouse positions are in
// points. The touch device is the same throughout, so fingers differ by id alone.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// The modifiers stay zero here; a test that needs Shift or Alt sets keysym.mod on the result.
SDL_Event KeyEvent(Uint32 type, SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    return e;
}

// Serves window events, which need the second argument, and application events, which are told
// apart by type alone.
SDL_Event Simple(Uint32 type, Uint8 windowEvent = 0) {
    SDL_Event e{};
    e.type = type;
    e.window.event = windowEvent;
    return e;
}

struct SdlInputTest : testing::Test {
    Engine engine;
    InputService input;
    SdlInput sdl;
    std::vector<SDL_Event> pending;
    void SetUp() override {
        // The window is 100 by 200 points and 200 by 400 pixels, so mouse positions double and
        // finger fractions are multiplied by 200 and 400.
        sdl.SetSizes(100, 200, 200, 400);  // a screen of two pixels per point
        // As the window does: events are handled while the input asks its sources, at the frame's start.
        input.AddSource([this](InputService& in) {
            for (const SDL_Event& e : pending) sdl.Handle(e, &in, engine);
            // Without this the next BeginFrame would deliver the same events again.
            pending.clear();
        });
    }
    // An empty list is useful too: it moves the input on by one frame with no events.
    void Feed(std::initializer_list<SDL_Event> events) {
        pending.assign(events);
        input.BeginFrame();
    }
};

TEST_F(SdlInputTest, MouseLeftButtonIsThePointerAndATouchInDrawablePixels) {
    Feed({Mouse(SDL_MOUSEBUTTONDOWN, 30, 40)});
    EXPECT_TRUE(input.pointerDown());
    // (30, 40) in points becomes (60, 80) in pixels.
    EXPECT_EQ(input.pointerPosition(), Vec2(60, 80));
    ASSERT_EQ(input.touches().size(), 1u);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Began);
    Feed({Mouse(SDL_MOUSEMOTION, 35, 40)});
    EXPECT_TRUE(input.pointerHeld());
    // The mouse moved 5 points to the right, which is 10 pixels.
    EXPECT_EQ(input.pointerDelta(), Vec2(10, 0));
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Moved);
    Feed({Mouse(SDL_MOUSEBUTTONUP, 35, 40)});
    EXPECT_TRUE(input.pointerUp());
    // An ended touch is still listed in the frame of its release, so its phase can be read here.
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Ended);
    Feed({Mouse(SDL_MOUSEMOTION, 10, 10, 0)});  // hovering moves the pointer, touches nothing
    EXPECT_EQ(input.pointerPosition(), Vec2(20, 20));
    EXPECT_TRUE(input.touches().empty());
}

TEST_F(SdlInputTest, OtherButtonsAndMouseEventsMadeFromTouchesAreIgnored) {
    // SDL also makes mouse events from touches and marks them with SDL_TOUCH_MOUSEID. Taking them
    // as well as the finger events would count one touch twice.
    Feed({Mouse(SDL_MOUSEBUTTONDOWN, 30, 40, SDL_BUTTON_RIGHT),
          Mouse(SDL_MOUSEBUTTONDOWN, 30, 40, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)});
    EXPECT_FALSE(input.pointerDown());
    EXPECT_TRUE(input.frameEvents().empty());
}

TEST_F(SdlInputTest, FirstFingerDrivesThePointerAndEveryFingerIsATouch) {
    Feed({Finger(SDL_FINGERDOWN, 901, 0.25f, 0.5f)});
    EXPECT_TRUE(input.pointerDown());
    // 0.25 of 200 and 0.5 of 400.
    EXPECT_EQ(input.pointerPosition(), Vec2(50, 200));
    Feed({Finger(SDL_FINGERDOWN, 902, 0.75f, 0.5f)});
    // The pointer was pressed a frame ago by the first finger, and the second one landing is not a
    // new press.
    EXPECT_FALSE(input.pointerDown());
    ASSERT_EQ(input.touches().size(), 2u);
    EXPECT_NE(input.touches()[0].fingerId, input.touches()[1].fingerId);
    Feed({Finger(SDL_FINGERMOTION, 902, 0.75f, 0.25f)});
    EXPECT_EQ(input.pointerPosition(), Vec2(50, 200));  // the second finger leaves the pointer alone
    EXPECT_EQ(input.touches()[1].position, Vec2(150, 100));
    EXPECT_EQ(input.touches()[1].phase, TouchPhase::Moved);
    Feed({Finger(SDL_FINGERUP, 901, 0.25f, 0.5f)});
    EXPECT_TRUE(input.pointerUp());
    // The lifted finger stays in the list as ended for the frame above; this empty frame drops it
    // and leaves one touch.
    Feed({});
    ASSERT_EQ(input.touches().size(), 1u);
    // A new finger takes the freed slot and becomes the pointer again.
    const int secondId = input.touches()[0].fingerId;
    Feed({Finger(SDL_FINGERDOWN, 903, 0.5f, 0.5f)});
    EXPECT_TRUE(input.pointerDown());
    ASSERT_EQ(input.touches().size(), 2u);
    // The freed slot must not give the new finger the id of the one still down, or the game could
    // not tell the two apart.
    EXPECT_NE(input.touches()[1].fingerId, secondId);
    EXPECT_GT(input.touches()[1].fingerId, 0);      // finger 0 belongs to the mouse
    Feed({Finger(SDL_FINGERUP, 777, 0.5f, 0.5f)});  // unknown finger: nothing
    EXPECT_FALSE(input.pointerUp());
}

TEST_F(SdlInputTest, KeysMapToTheGameKeysAndNoneIsATap) {
    // Several SDL keys may share one game key, as Escape and the system's back key do, and a key
    // without a meaning of its own, such as the letter a, arrives as Key::Other.
    struct Case {
        SDL_Keycode sdl;
        Key key;
    } cases[] = {{SDLK_ESCAPE, Key::Back},
                 {SDLK_AC_BACK, Key::Back},
                 {SDLK_RETURN, Key::Return},
                 {SDLK_SPACE, Key::Space},
                 {SDLK_BACKSPACE, Key::Backspace},
                 {SDLK_LEFT, Key::Left},
                 {SDLK_DOWN, Key::Down},
                 {SDLK_TAB, Key::Tab},
                 {SDLK_F1, Key::F1},
                 {SDLK_F11, Key::Fullscreen},
                 {SDLK_a, Key::Other}};
    for (const Case& c : cases) {
        Feed({KeyEvent(SDL_KEYDOWN, c.sdl)});
        EXPECT_TRUE(input.keyDown(c.key)) << SDL_GetKeyName(c.sdl);
        // Space taps only where the game takes it as one; the focus presses controls by key.
        EXPECT_FALSE(input.pointerDown());
        // The release comes before the next row because neighbouring rows can mean the same key:
        // the first two both press Key::Back.
        Feed({KeyEvent(SDL_KEYUP, c.sdl)});
        EXPECT_FALSE(input.keyHeld(c.key));
    }
    // With a modifier: Shift+Tab goes back, Alt+Enter is the fullscreen key.
    for (auto [sym, mod, key] : {std::tuple{SDLK_TAB, KMOD_LSHIFT, Key::BackTab},
                                 std::tuple{SDLK_RETURN, KMOD_RALT, Key::Fullscreen}}) {
        // The same two keys without a modifier gave Tab and Return in the table above, so the
        // modifier alone makes the difference.
        SDL_Event e = KeyEvent(SDL_KEYDOWN, sym);
        e.key.keysym.mod = Uint16(mod);
        Feed({e});
        EXPECT_TRUE(input.keyDown(key)) << SDL_GetKeyName(sym);
        Feed({KeyEvent(SDL_KEYUP, sym)});
    }
    Feed({KeyEvent(SDL_KEYDOWN, SDLK_SPACE)});
    // Space is reported as a tap by tapDown, while the loop above showed that pointerDown stays
    // false for it.
    EXPECT_TRUE(input.tapDown());
    // Space was not released since the last Feed, as with a key that is really held down.
    Feed({KeyEvent(SDL_KEYDOWN, SDLK_SPACE, true)});  // auto-repeat is no new press
    EXPECT_FALSE(input.keyDown(Key::Space));
}

SDL_Event Pad(Uint32 type, Uint8 button) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.button = button;
    return e;
}

TEST_F(SdlInputTest, ControllerButtonsAreTheGameKeys) {
    // Buttons are turned into the same Key values as the keyboard's, so a caller asking for
    // Key::Space need not know which device sent it.
    struct Case {
        Uint8 button;
        Key key;
    } cases[] = {{SDL_CONTROLLER_BUTTON_A, Key::Space},         {SDL_CONTROLLER_BUTTON_B, Key::Back},
                 {SDL_CONTROLLER_BUTTON_START, Key::Pause},     {SDL_CONTROLLER_BUTTON_DPAD_UP, Key::Up},
                 {SDL_CONTROLLER_BUTTON_DPAD_DOWN, Key::Down},  {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Key::Left},
                 {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Key::Right}};
    for (const Case& c : cases) {
        Feed({Pad(SDL_CONTROLLERBUTTONDOWN, c.button)});
        EXPECT_TRUE(input.keyDown(c.key)) << int(c.button);
        EXPECT_FALSE(input.pointerDown());
        Feed({Pad(SDL_CONTROLLERBUTTONUP, c.button)});
        EXPECT_FALSE(input.keyHeld(c.key));
    }
    // Unlike an unlisted keyboard key, an unlisted controller button does not become Key::Other.
    Feed({Pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_X)});  // not one of ours
    EXPECT_FALSE(input.keyDown(Key::Other));
    Feed({KeyEvent(SDL_KEYDOWN, SDLK_p)});
    EXPECT_TRUE(input.keyDown(Key::Pause)) << "P pauses on a keyboard";
}

TEST_F(SdlInputTest, ControllersComeAndGoWithoutTrouble) {
    // No controller exists here: an added event for a bad index and a removal of an unknown one are
    // both harmless, and nothing is left open.
    SDL_Event added{};
    added.type = SDL_CONTROLLERDEVICEADDED;
    // In an added event SDL puts a device index in this field; in a removed event the same field
    // is the instance id of an opened joystick. The two numbers are not comparable.
    added.cdevice.which = 7;
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    removed.cdevice.which = 42;
    Feed({added, removed});
    EXPECT_EQ(sdl.gamepads().count(), 0);
}

TEST_F(SdlInputTest, TypedTextArrives) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // SDL delivers typed text as UTF-8 in a small fixed array. The accented letter takes two
    // bytes, so the text has to come through as bytes and not letter by letter.
    std::strcpy(e.text.text, "é!");
    Feed({e});
    EXPECT_EQ(input.textEntered(), "é!");
}

TEST_F(SdlInputTest, FocusBackgroundAndQuitReachTheEngine) {
    Notes& notes = engine.CreateObject("notes").AddComponent<Notes>();
    Feed({Simple(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST),
          Simple(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED), Simple(SDL_APP_WILLENTERBACKGROUND),
          Simple(SDL_APP_DIDENTERFOREGROUND), Simple(SDL_WINDOWEVENT, SDL_WINDOWEVENT_MOVED)});
    // Five events give four notes, as moving the window tells the components nothing. They arrive
    // in the order fed, though they share a frame.
    EXPECT_EQ(notes.seen, (std::vector<std::string>{"blur", "focus", "pause", "resume"}));
    EXPECT_FALSE(engine.quitRequested());
    // Quitting concerns the engine alone, so it is handled even when there is no input to report
    // to.
    sdl.Handle(Simple(SDL_QUIT), nullptr, engine);
    EXPECT_TRUE(engine.quitRequested());
}

TEST_F(SdlInputTest, AWindowAwayIsOnePauseHoweverManyWaysItWent) {
    Notes& notes = engine.CreateObject("notes").AddComponent<Notes>();
    // Minimised, then sent to the background, then restored while still there: away until both end.
    Feed({Simple(SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED), Simple(SDL_APP_WILLENTERBACKGROUND)});
    // Two reasons for being away now hold at once: minimised and in the background.
    EXPECT_TRUE(sdl.away());
    Feed({Simple(SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED)});
    // Restoring ended the first reason, but the background one still stands, so no resume may be
    // sent yet.
    EXPECT_TRUE(sdl.away());
    Feed({Simple(SDL_APP_DIDENTERFOREGROUND)});
    EXPECT_FALSE(sdl.away());
    Feed({Simple(SDL_WINDOWEVENT, SDL_WINDOWEVENT_HIDDEN), Simple(SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED),
          Simple(SDL_WINDOWEVENT, SDL_WINDOWEVENT_SHOWN)});
    // Showing the window ends both hidden and minimised; no separate restored event was fed.
    EXPECT_FALSE(sdl.away());
    // Two stretches away give two pairs, although four events said the window went away.
    EXPECT_EQ(notes.seen, (std::vector<std::string>{"pause", "resume", "pause", "resume"}));
}

}  // namespace

namespace {

// A controller made by SDL itself (its virtual joystick) sends its presses through SDL's own controller
// events to the game's keys: the device path a plugged-in pad takes.
TEST(SdlInputDevice, AVirtualControllersButtonsArriveAsTheGameKeys) {
    // Where SDL cannot start its controller support the test is skipped with SDL's reason, since
    // nothing about SdlInput could be learned there.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) GTEST_SKIP() << SDL_GetError();
    Engine engine;
    InputService input;
    SdlInput sdl;
    ASSERT_TRUE(sdl.StartGamepads());
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    // With this type and a full set of axes and buttons the device can pass for a game controller,
    // and the controller button numbers can be used as joystick button numbers below.
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "test pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    // This handle belongs to the test, which needs it to press virtual buttons. SdlInput has to
    // find and open the device by itself.
    SDL_Joystick* joystick = SDL_JoystickOpen(index);
    ASSERT_NE(joystick, nullptr) << SDL_GetError();
    input.AddSource([&](InputService& in) { sdl.Pump(&in, engine); });
    // The first frame pumps the event that announces the device; until then the count cannot be 1.
    input.BeginFrame();
    EXPECT_EQ(sdl.gamepads().count(), 1) << "announced and opened as a game controller";

    struct Case {
        SDL_GameControllerButton button;
        Key key;
    } cases[] = {{SDL_CONTROLLER_BUTTON_DPAD_DOWN, Key::Down},
                 {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Key::Right},
                 {SDL_CONTROLLER_BUTTON_A, Key::Space},
                 {SDL_CONTROLLER_BUTTON_B, Key::Back},
                 {SDL_CONTROLLER_BUTTON_START, Key::Pause}};
    for (const Case& c : cases) {
        SDL_JoystickSetVirtualButton(joystick, c.button, 1);
        // Setting a virtual button only stores its state. The update turns the change into SDL
        // events, which the source then pumps in BeginFrame, so the three calls must stay in this
        // order.
        SDL_JoystickUpdate();
        input.BeginFrame();
        EXPECT_TRUE(input.keyDown(c.key)) << SDL_GameControllerGetStringForButton(c.button);
        SDL_JoystickSetVirtualButton(joystick, c.button, 0);
        SDL_JoystickUpdate();
        input.BeginFrame();
        EXPECT_FALSE(input.keyHeld(c.key));
    }
    SDL_JoystickClose(joystick);
    SDL_JoystickDetachVirtual(index);
    // The removal is an event as well, so it takes one more frame before the controller is dropped
    // from the count.
    input.BeginFrame();
    EXPECT_EQ(sdl.gamepads().count(), 0) << "unplugged";
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

}  // namespace
