#pragma once
// Fades and gates a whole subtree: alpha multiplies down nested groups; a non-interactable group makes
// its selectables unusable; a group that does not block raycasts lets pointer hits pass through its
// subtree. `ignoreParentGroups` starts a fresh chain at this group.
#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace engine::ui {

class CanvasGroup : public Behaviour<CanvasGroup> {
  public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
    // Listed, so drawing finds the few groups that ignore their parents without walking every object.
    int registryKind() const override { return RegistryKindOf<CanvasGroup>(); }
};

// Clips the drawing and the pointer hits of its children to its own rect.
class RectMask : public Behaviour<RectMask> {};

}  // namespace engine::ui
