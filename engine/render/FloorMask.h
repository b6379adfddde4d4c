#pragma once
// A ground that is never drawn: a level rectangle (the unit square under its object's scale, at its
// height) below which nothing is seen from above, and through which the camera's background shows, as
// through a ground the fog has swallowed. It costs no pixels, where a real plane would shade the screen.
#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"

namespace engine {

// The unseen ground's height when there is none: nothing lies under it.
inline constexpr float kNoFloorHeight = -1e30f;

class FloorMask : public Behaviour<FloorMask> {
  public:
    float height() const { return transform().position().y; }
    // The renderer takes the first enabled one from the engine's list.
    int registryKind() const override { return RegistryKindOf<FloorMask>(); }
};

}  // namespace engine
