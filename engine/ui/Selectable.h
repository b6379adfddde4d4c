#pragma once
// Base of the controls (button, toggle, input field): an interactable flag, a state (normal, hovered,
// pressed, disabled) and a colour tint per state on a target graphic, faded in real time.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace engine::ui {

struct ColorBlock {
    Vec4 normalColor{1, 1, 1, 1};
    Vec4 highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Vec4 pressedColor{0.78f, 0.78f, 0.78f, 1};
    Vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;  // seconds of real time
};

class Selectable : public Component, public PointerHandler {
  public:
    enum class State { Normal, Highlighted, Pressed, Disabled };

    bool interactable = true;
    // Reached by the keyboard and controller focus; a control with a key of its own (pause) opts out.
    bool navigable = true;
    // The control the focus goes to first when a screen shows (the screen's main action).
    bool takesFirstFocus = false;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;  // the graphic on the same object when left empty

    // Interactable, enabled, and no enclosing canvas group forbids it.
    bool IsInteractable() const;
    State CurrentState() const;
    bool isPressed() const { return pressed_; }

    bool HandlesPointerEvent(PointerEventKind kind) const override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerEnter(const PointerEventData& e) override;
    void OnPointerExit(const PointerEventData& e) override;

    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;

    // Tint now, without fading (also done every frame after the updates).
    void ApplyTintNow();

  protected:
    Selectable() = default;
    Selectable(const Selectable& o)
        : Component(o),
          PointerHandler(),
          interactable(o.interactable),
          navigable(o.navigable),
          takesFirstFocus(o.takesFirstFocus),
          colors(o.colors),
          targetGraphic(o.targetGraphic) {}

  private:
    Vec4 TargetTint() const;

    bool pressed_ = false;
    bool hovered_ = false;
    bool tintStarted_ = false;
    Vec4 tintFrom_{1, 1, 1, 1};
    Vec4 tintTo_{1, 1, 1, 1};
    Vec4 tintNow_{1, 1, 1, 1};
    float fadeElapsed_ = 0;
};

}  // namespace engine::ui
