#pragma once
// Scenery that stands between the camera and the runner fades, so nothing beside the road hides the runner
// at a corner: each piece of scenery carries a FadingScenery, and the camera a SceneryFader that sets how
// much of each shows from where it stands. A faded piece draws with a material of its own, blended; a clear
// one goes back to the shared opaque one.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"

namespace tapway::looks {

class FadingScenery : public engine::Behaviour<FadingScenery> {
  public:
    // The upright cylinder that holds the piece's mesh in the world (about its pivot, turned only about the
    // vertical, as scenery is).
    struct Extent {
        engine::Vec3 base{0};  // the axis's foot
        float height = 0, radius = 0;
    };
    Extent WorldExtent() const;
    // 1: drawn as it is; less: blended that much over what is behind it.
    void SetOpacity(float opacity);
    float opacity() const { return opacity_; }

    int registryKind() const override { return engine::RegistryKindOf<FadingScenery>(); }

  private:
    engine::MaterialPtr shared_, faded_;
    float opacity_ = 1;
};

class SceneryFader : public engine::Behaviour<SceneryFader> {
  public:
    engine::Ref<engine::Transform> runner;
    float runnerBelow = 0.5f, runnerAbove = 0.6f;  // the runner's feet and head top from its pivot
    float runnerRadius = 0.3f;
    float fadedOpacity = 0.25f;
    float fadeBand = 0.6f;  // clear by this much more and the piece shows whole; between, it fades in part

    void LateUpdate() override;

    // How far the cylinder stands clear, across the line of sight, of what an eye at `eye` sees of the
    // upright segment from `feet` to `head` (negative: it hides part of it, widened by `margin`); anything
    // beyond the segment or over or under the lines of sight is clear.
    static float Clearance(const engine::Vec3& eye, const engine::Vec3& feet, const engine::Vec3& head,
                           float margin, const FadingScenery::Extent& piece);
    float OpacityFor(const engine::Vec3& eye, const engine::Vec3& pivot,
                     const FadingScenery::Extent& piece) const;
};

}  // namespace tapway::looks
