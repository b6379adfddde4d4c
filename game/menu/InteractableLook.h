#pragma once
// Shows one look while a button can be pressed and another while it cannot (a world or level lock).
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

namespace tapway {

class InteractableLook : public engine::Behaviour<InteractableLook> {
  public:
    engine::Ref<engine::ui::Button> button;
    engine::Ref<engine::Object> whenUsable;
    engine::Ref<engine::Object> whenLocked;

    void LateUpdate() override {
        const bool usable = button && button->interactable;
        if (whenUsable && whenUsable->activeSelf() != usable) whenUsable->SetActive(usable);
        if (whenLocked && whenLocked->activeSelf() == usable) whenLocked->SetActive(!usable);
    }
};

}  // namespace tapway
