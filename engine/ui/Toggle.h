#pragma once
// An on/off control: a click flips `isOn`, shows or hides its check graphic and tells the listeners.
#include "engine/ui/Selectable.h"
#include "engine/ui/UiBehaviour.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

class Toggle : public UiBehaviour<Toggle, Selectable> {
  public:
    Ref<Graphic> graphic;  // shown while on
    UiEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }

    bool HandlesPointerEvent(PointerEventKind kind) const override {
        return kind == PointerEventKind::Click || Selectable::HandlesPointerEvent(kind);
    }
    void OnPointerClick(const PointerEventData&) override {
        if (IsInteractable()) SetIsOn(!isOn_);
    }
    void Start() override { ShowGraphic(); }

  private:
    void Set(bool on, bool notify) {
        const bool changed = on != isOn_;
        isOn_ = on;
        ShowGraphic();
        if (changed && notify) onValueChanged.Invoke(on);
    }
    void ShowGraphic() {
        if (Graphic* g = graphic.get()) g->SetEnabled(isOn_);
    }
    bool isOn_ = true;
};

}  // namespace engine::ui
