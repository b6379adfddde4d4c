#pragma once
// Pointer events delivered by the UI service to components on the object under the pointer.
//
// A component receives them by also deriving from PointerHandler and saying which kinds it handles.
// Down, up, click and drag events go to the first object, from the hit object up through its parents,
// with a component that handles that kind; enter and exit go to every object whose subtree the pointer
// enters or leaves. A click is a press and a release over the same click handler with no drag between.
#include "engine/core/Math.h"

namespace engine {
class Object;
}

namespace engine::ui {

enum class PointerEventKind { Down, Up, Click, Enter, Exit, BeginDrag, Drag, EndDrag };

struct PointerEventData {
    Vec2 position{};           // screen pixels, origin top-left, y down
    Vec2 delta{};              // pixels moved since the last event
    Vec2 pressPosition{};      // where the press began
    Object* target = nullptr;  // the object hit; valid during the call only
};

class PointerHandler {
  public:
    virtual ~PointerHandler() = default;
    virtual bool HandlesPointerEvent(PointerEventKind kind) const = 0;
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
    virtual void OnPointerEnter(const PointerEventData&) {}
    virtual void OnPointerExit(const PointerEventData&) {}
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnEndDrag(const PointerEventData&) {}
};

}  // namespace engine::ui
