#pragma once
// Carries the camera's follow, look and rest points after the runner's position but never its heading, so
// a turn does not swing the view and an arrow's heading always points the same way on screen.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace tapway {

class PlayerController;

class CameraRig : public engine::Behaviour<CameraRig> {
  public:
    engine::Ref<engine::Transform> target;
    float height = 0.8f;  // the rig stays at road height: jumps rise and falls drop in view
    float lead = 0.9f;    // units the view runs ahead of the runner towards the top of the picture
    // The view leans towards where the road goes this many seconds ahead (through the coming turns), so the
    // next arrow is in a picture held upright well before it is due; at most `sideLead` to either side.
    float lookAheadSeconds = 1.5f;
    float sideLead = 1.6f;
    // Whose waypoints show where the road goes; without one, the view leads along the heading.
    engine::Ref<PlayerController> player;
    float leadSmoothTime = 0.35f;  // seconds for the lead to swing to a new heading
    float snapDistance = 2.5f;     // a runner this far from the last place was placed anew: jump there
    float minLeadSpeed = 0.5f;     // units per second below which the runner counts as standing

    void Awake() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    // Puts the rig on the runner at once, without lead.
    void Snap();

  private:
    engine::Vec3 Heading() const;
    // Where the view's middle should be, from the runner: half way to the road's point ahead, clamped.
    engine::Vec3 WantedLead() const;
    void Place();

    engine::Vec3 leadOffset_{0};
    engine::Vec3 leadVelocity_{0};
    engine::Vec3 lastTarget_{0};
};

}  // namespace tapway
