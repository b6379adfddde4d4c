#pragma once
// Pointer, touches and keys as the game reads them each frame. Screen positions are pixels with the
// origin at the top-left corner, y growing downwards. Events come from the window or from a script.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Service.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position{};
    Vec2 deltaPosition{};
    TouchPhase phase = TouchPhase::Began;
};

// Tab with Shift held is BackTab; F11 and Alt+Enter are Fullscreen.
enum class Key {
    Back,
    Space,
    Return,
    Backspace,
    Left,
    Right,
    Up,
    Down,
    F1,
    Pause,
    Tab,
    BackTab,
    Fullscreen,
    Other
};

struct InputEvent {
    enum class Type {
        PointerDown,
        PointerUp,
        PointerMove,
        TouchDown,
        TouchMove,
        TouchUp,
        KeyDown,
        KeyUp,
        Text,
        Wheel  // position.y: notches, positive away from the user
    };
    Type type;
    Vec2 position{};
    int id = 0;  // finger id for touches
    Key key = Key::Other;
    std::string text;  // UTF-8, for Text
};

class InputService : public Service {
  public:
    using Source = std::function<void(InputService&)>;

    // Sources are asked for events at the start of every frame (the window's event pump, a script).
    void AddSource(Source source) { sources_.push_back(std::move(source)); }
    void Queue(InputEvent event) { queued_.push_back(std::move(event)); }
    // Told of every frame's events once they are applied (a recording of the run).
    using Observer = std::function<void(const std::vector<InputEvent>&)>;
    void SetObserver(Observer observer) { observer_ = std::move(observer); }
    // A press at the next frame start (this one, when a source queues it) and the release one frame later.
    void QueueTap(const Vec2& position);

    void BeginFrame() override;

    bool pointerDown() const { return pointerDown_; }  // went down this frame
    bool pointerUp() const { return pointerUp_; }      // went up this frame
    bool pointerHeld() const { return pointerHeld_; }
    Vec2 pointerPosition() const { return pointerPosition_; }
    Vec2 pointerDelta() const { return pointerDelta_; }
    float scrollDelta() const { return scrollDelta_; }  // wheel notches this frame
    const std::vector<Touch>& touches() const { return touches_; }
    bool keyDown(Key key) const;
    bool keyHeld(Key key) const;
    // A key press that a service has acted on (the UI's focus pressed a control): later readers no longer
    // see it go down this frame.
    void ConsumeKeyDown(Key key);
    // A tap anywhere: the pointer went down, or the tap key (Space, a controller's south button) did.
    bool tapDown() const { return pointerDown_ || keyDown(Key::Space); }
    const std::string& textEntered() const { return text_; }
    const std::vector<InputEvent>& frameEvents() const { return frameEvents_; }

  private:
    void Apply(const InputEvent& e);

    std::vector<Source> sources_;
    Observer observer_;
    std::vector<InputEvent> queued_;
    std::vector<InputEvent> frameEvents_;
    struct Delayed {
        long long frame;  // the count of frames begun at which it applies
        InputEvent event;
    };
    std::vector<Delayed> delayed_;
    bool inBeginFrame_ = false;
    long long framesBegun_ = 0;
    bool pointerDown_ = false, pointerUp_ = false, pointerHeld_ = false;
    Vec2 pointerPosition_{}, pointerDelta_{};
    float scrollDelta_ = 0;
    std::vector<Touch> touches_;
    std::vector<Key> keysDown_, keysHeld_;
    std::string text_;
};

// The running engine's input, Unity-style.
struct Input {
    static InputService* Service();
    static bool GetMouseButtonDown(int button = 0);
    static bool GetMouseButtonUp(int button = 0);
    static bool GetMouseButton(int button = 0);
    static Vec2 mousePosition();
    static int touchCount();
    static float mouseScrollDelta();
    static Touch GetTouch(int index);
    static bool GetKeyDown(Key key);
    static bool GetBackKeyDown() { return GetKeyDown(Key::Back); }
    static bool GetTapDown();
};

}  // namespace engine
