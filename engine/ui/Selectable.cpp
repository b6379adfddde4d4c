/*
 * Turns pointer events and enclosing canvas groups into one of four states and fades a graphic's
 * tint toward that state's colour. The pointer handlers only set or clear two flags; the state is
 * worked out afresh whenever it is asked for. LateUpdate then compares the wanted colour with the
 * goal of the running fade, so no handler has to start a fade itself.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"

namespace engine::ui {

// The walk goes from this object up to the root, so the nearest groups decide first. A group with
// ignoreParentGroups ends it with true, and a blocking group further up then has no effect.
bool Selectable::IsInteractable() const {
    if (!interactable || !isActiveAndEnabled()) return false;
    for (const Transform* t = &transform(); t; t = t->parent()) {
        for (CanvasGroup* g : t->gameObject().GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            if (!g->interactable) return false;
            if (g->ignoreParentGroups) return true;
        }
    }
    return true;
}

// The order of the tests is the precedence: a control both hovered and held is Pressed, and it
// stays Pressed when the pointer slides off, until Up arrives.
Selectable::State Selectable::CurrentState() const {
    if (!IsInteractable()) return State::Disabled;
    if (pressed_) return State::Pressed;
    if (hovered_) return State::Highlighted;
    return State::Normal;
}

bool Selectable::HandlesPointerEvent(PointerEventKind kind) const {
    return kind == PointerEventKind::Down || kind == PointerEventKind::Up ||
           kind == PointerEventKind::Enter || kind == PointerEventKind::Exit;
}

void Selectable::OnPointerDown(const PointerEventData&) {
    if (IsInteractable()) pressed_ = true;
}
void Selectable::OnPointerUp(const PointerEventData&) { pressed_ = false; }
void Selectable::OnPointerEnter(const PointerEventData&) { hovered_ = true; }
void Selectable::OnPointerExit(const PointerEventData&) { hovered_ = false; }

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

// Without this, a control disabled while held would come back pressed if the matching Up never
// reached it.
void Selectable::OnDisable() { pressed_ = hovered_ = false; }

Vec4 Selectable::TargetTint() const {
    Vec4 c = colors.normalColor;
    switch (CurrentState()) {
        case State::Normal:
            break;
        case State::Highlighted:
            c = colors.highlightedColor;
            break;
        case State::Pressed:
            c = colors.pressedColor;
            break;
        case State::Disabled:
            c = colors.disabledColor;
            break;
    }
    // The multiplier scales alpha too; 0.78 times 2 gives 1.56, which is cut to 1.
    return glm::clamp(c * colors.colorMultiplier, Vec4(0), Vec4(1));
}

void Selectable::ApplyTintNow() {
    tintFrom_ = tintTo_ = tintNow_ = TargetTint();
    // Marks the fade as finished, so the next LateUpdate keeps this tint.
    fadeElapsed_ = colors.fadeDuration;
    tintStarted_ = true;
    if (Graphic* g = targetGraphic.get()) g->tint = tintNow_;
}

void Selectable::LateUpdate() {
    const Vec4 target = TargetTint();
    if (!tintStarted_) {
        ApplyTintNow();
        return;
    }
    // A new fade starts from the tint on screen, not from the old state's colour, so a change in
    // mid-fade does not jump.
    if (target != tintTo_) {
        tintFrom_ = tintNow_;
        tintTo_ = target;
        fadeElapsed_ = 0;
    }
    fadeElapsed_ += Time::unscaledDeltaTime();
    const float t = colors.fadeDuration > 0 ? std::min(1.0f, fadeElapsed_ / colors.fadeDuration) : 1.0f;
    tintNow_ = t >= 1 ? tintTo_ : tintFrom_ + (tintTo_ - tintFrom_) * t;
    if (Graphic* g = targetGraphic.get()) g->tint = tintNow_;
}

}  // namespace engine::ui
