/*
 * Forwards each pointer callback to the event of the same kind and derives what the trigger
 * handles from how many listeners that event has when asked. For is the one mapping from kind to
 * event, so the handling test and callers that pick an event by kind agree. Adding a first
 * listener is therefore enough to make the trigger take that kind, with no separate registration.
 */
#pragma once
// Hooks game code onto pointer events of any rect: add listeners to the kinds you need. Only kinds
// with listeners are taken, so a trigger for pointer-down does not swallow drags meant for a parent.
#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

class EventTrigger : public Behaviour<EventTrigger>, public PointerHandler {
  public:
    UiEvent<const PointerEventData&> onPointerDown, onPointerUp, onPointerClick, onPointerEnter,
        onPointerExit, onBeginDrag, onDrag, onEndDrag;

    UiEvent<const PointerEventData&>& For(PointerEventKind kind);
    const UiEvent<const PointerEventData&>& For(PointerEventKind kind) const;

    bool HandlesPointerEvent(PointerEventKind kind) const override { return For(kind).listenerCount() > 0; }
    void OnPointerDown(const PointerEventData& e) override { onPointerDown.Invoke(e); }
    void OnPointerUp(const PointerEventData& e) override { onPointerUp.Invoke(e); }
    void OnPointerClick(const PointerEventData& e) override { onPointerClick.Invoke(e); }
    void OnPointerEnter(const PointerEventData& e) override { onPointerEnter.Invoke(e); }
    void OnPointerExit(const PointerEventData& e) override { onPointerExit.Invoke(e); }
    void OnBeginDrag(const PointerEventData& e) override { onBeginDrag.Invoke(e); }
    void OnDrag(const PointerEventData& e) override { onDrag.Invoke(e); }
    void OnEndDrag(const PointerEventData& e) override { onEndDrag.Invoke(e); }
};

// The cast to const selects the overload below; without it this would call itself forever.
// Removing const from the result is valid because the call began on a non-const trigger.
inline UiEvent<const PointerEventData&>& EventTrigger::For(PointerEventKind kind) {
    return const_cast<UiEvent<const PointerEventData&>&>(static_cast<const EventTrigger*>(this)->For(kind));
}

inline const UiEvent<const PointerEventData&>& EventTrigger::For(PointerEventKind kind) const {
    switch (kind) {
        case PointerEventKind::Down:
            return onPointerDown;
        case PointerEventKind::Up:
            return onPointerUp;
        case PointerEventKind::Click:
            return onPointerClick;
        case PointerEventKind::Enter:
            return onPointerEnter;
        case PointerEventKind::Exit:
            return onPointerExit;
        case PointerEventKind::BeginDrag:
            return onBeginDrag;
        case PointerEventKind::Drag:
            return onDrag;
        // EndDrag leaves the switch for the final return, which gives every path a value. A new
        // kind needs its own case, or HandlesPointerEvent would count onEndDrag's listeners for
        // it.
        case PointerEventKind::EndDrag:
            break;
    }
    return onEndDrag;
}

}  // namespace engine::ui
