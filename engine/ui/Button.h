#pragma once
// A control that runs its onClick listeners when pressed and released over it while interactable.
#include "engine/ui/Selectable.h"
#include "engine/ui/UiBehaviour.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

class Button : public UiBehaviour<Button, Selectable> {
  public:
    UiEvent<> onClick;

    bool HandlesPointerEvent(PointerEventKind kind) const override {
        return kind == PointerEventKind::Click || Selectable::HandlesPointerEvent(kind);
    }
    void OnPointerClick(const PointerEventData&) override {
        if (IsInteractable()) onClick.Invoke();
    }
    // Clicks from code (keyboard, tests), with the same interactable check.
    void Press() {
        if (IsInteractable()) onClick.Invoke();
    }
};

}  // namespace engine::ui
