/*
 * Collects queued input events and turns them into the state the game reads during one frame.
 * BeginFrame clears the last frame's one-frame values, lets the sources queue, applies the queued
 * and due delayed events through Apply, then shows the list to the observer. The static Input
 * functions forward to the running engine's service and give neutral values when there is none.
 */
#include "engine/input/Input.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

void InputService::QueueTap(const Vec2& position) {
    Queue({InputEvent::Type::PointerDown, position});
    // Queued during a frame, the press lands at the next frame start; from a source, at this one.
    const long long pressFrame = inBeginFrame_ ? framesBegun_ : framesBegun_ + 1;
    // With 10 frames begun, a tap queued mid-frame presses in frame 11 and releases in 12. A
    // source queueing during frame 11 gets the same two frames, as the counter has already moved
    // on.
    delayed_.push_back({pressFrame + 1, {InputEvent::Type::PointerUp, position}});
}

void InputService::BeginFrame() {
    ++framesBegun_;
    // Held flags, held keys and the pointer position are left alone: they last until an event
    // changes them.
    pointerDown_ = pointerUp_ = false;
    pointerDelta_ = {};
    scrollDelta_ = 0;
    keysDown_.clear();
    text_.clear();
    frameEvents_.clear();
    // Finished touches go; the rest are stationary until they move.
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                  [](const Touch& t) {
                                      // An ended touch survives the frame in which it ended, so
                                      // readers get to see that phase once.
                                      return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
                                  }),
                   touches_.end());
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    inBeginFrame_ = true;
    for (auto& source : sources_) source(*this);
    inBeginFrame_ = false;
    std::vector<InputEvent> events;
    // The swap leaves queued_ empty, so whatever the observer or the game queues from here on
    // waits for the next frame.
    events.swap(queued_);
    for (auto it = delayed_.begin(); it != delayed_.end();) {
        if (it->frame <= framesBegun_) {
            events.push_back(std::move(it->event));
            it = delayed_.erase(it);
        } else {
            ++it;
        }
    }
    for (const InputEvent& e : events) Apply(e);
    frameEvents_ = std::move(events);
    if (observer_ && !frameEvents_.empty()) observer_(frameEvents_);
}

void InputService::Apply(const InputEvent& e) {
    using T = InputEvent::Type;
    switch (e.type) {
        case T::PointerDown:
            pointerDown_ = pointerHeld_ = true;
            // Deltas add up over a frame: moves from 10 to 14 and then to 20 give 4 + 6 = 10. The
            // old position is needed for this, so it is overwritten afterwards.
            pointerDelta_ += e.position - pointerPosition_;
            pointerPosition_ = e.position;
            break;
        case T::PointerUp:
            pointerUp_ = true;
            pointerHeld_ = false;
            pointerDelta_ += e.position - pointerPosition_;
            pointerPosition_ = e.position;
            break;
        case T::PointerMove:
            pointerDelta_ += e.position - pointerPosition_;
            pointerPosition_ = e.position;
            break;
        case T::TouchDown:
            touches_.push_back({e.id, e.position, {}, TouchPhase::Began});
            break;
        case T::TouchMove:
        case T::TouchUp:
            for (Touch& t : touches_) {
                if (t.fingerId != e.id) continue;
                t.deltaPosition += e.position - t.position;
                t.position = e.position;
                // Movement in the frame a touch began leaves it Began, so the start stays visible;
                // an up in that same frame replaces it with Ended.
                if (e.type == T::TouchUp)
                    t.phase = TouchPhase::Ended;
                else if (t.phase != TouchPhase::Began)
                    t.phase = TouchPhase::Moved;
            }
            break;
        case T::KeyDown:
            // This test must come before the key joins keysHeld_, or no press would register. A
            // second KeyDown without a KeyUp between them is not a new press.
            if (!keyHeld(e.key)) keysDown_.push_back(e.key);
            if (!keyHeld(e.key)) keysHeld_.push_back(e.key);
            break;
        case T::KeyUp:
            keysHeld_.erase(std::remove(keysHeld_.begin(), keysHeld_.end(), e.key), keysHeld_.end());
            break;
        case T::Text:
            text_ += e.text;
            break;
        case T::Wheel:
            scrollDelta_ += e.position.y;
            break;
    }
}

bool InputService::keyDown(Key key) const {
    return std::find(keysDown_.begin(), keysDown_.end(), key) != keysDown_.end();
}

// Only the press is removed; the key still counts as held, so a repeated KeyDown does not bring
// the press back.
void InputService::ConsumeKeyDown(Key key) {
    keysDown_.erase(std::remove(keysDown_.begin(), keysDown_.end(), key), keysDown_.end());
}

bool InputService::keyHeld(Key key) const {
    return std::find(keysHeld_.begin(), keysHeld_.end(), key) != keysHeld_.end();
}

InputService* Input::Service() {
    Engine* e = Engine::TryGet();
    return e ? e->GetService<InputService>() : nullptr;
}
bool Input::GetMouseButtonDown(int button) { return button == 0 && Service() && Service()->pointerDown(); }
bool Input::GetMouseButtonUp(int button) { return button == 0 && Service() && Service()->pointerUp(); }
bool Input::GetMouseButton(int button) { return button == 0 && Service() && Service()->pointerHeld(); }
Vec2 Input::mousePosition() { return Service() ? Service()->pointerPosition() : Vec2{}; }
float Input::mouseScrollDelta() { return Service() ? Service()->scrollDelta() : 0.0f; }
int Input::touchCount() { return Service() ? int(Service()->touches().size()) : 0; }
Touch Input::GetTouch(int index) {
    // A bad index yields a default Touch, which has finger 0 and phase Began, so callers should
    // check touchCount first.
    if (!Service() || index < 0 || index >= touchCount()) return {};
    return Service()->touches()[size_t(index)];
}
bool Input::GetKeyDown(Key key) { return Service() && Service()->keyDown(key); }
bool Input::GetTapDown() { return Service() && Service()->tapDown(); }

}  // namespace engine
