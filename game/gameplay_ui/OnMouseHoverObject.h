#pragma once
// Keeps a touch on a UI control from also counting as a gameplay tap: while the pointer is over the
// control, the character ignores taps.
#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace tapway {

class OnMouseHoverObject : public engine::Behaviour<OnMouseHoverObject>, public engine::ui::PointerHandler {
  public:
    bool HandlesPointerEvent(engine::ui::PointerEventKind kind) const override {
        return kind == engine::ui::PointerEventKind::Enter || kind == engine::ui::PointerEventKind::Exit;
    }
    void OnPointerEnter(const engine::ui::PointerEventData& e) override;
    void OnPointerExit(const engine::ui::PointerEventData& e) override;
};

}  // namespace tapway
