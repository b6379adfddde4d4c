#pragma once
// One large arrow floating above the current waypoint, where the camera sees it over the runner's head
// while the tap counts: a dark rim that reads on every road, a bright face turned towards the camera and a
// pulsing glow. The waypoints' own arrows hand it their place when they become current.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace tapway::looks {

class ArrowBeacon : public engine::Behaviour<ArrowBeacon> {
  public:
    engine::Ref<engine::Object> visual;     // rim, face and glow; hidden with no current waypoint
    engine::Ref<engine::Object> turnMark;   // the arrow's rim and face, below `visual`
    engine::Ref<engine::Object> jumpMark;   // the chevrons' rim and face, shown instead over a jump
    engine::Ref<engine::Transform> glow;    // scaled by the pulse
    engine::Ref<engine::Transform> runner;  // the beacon rises over it during a jump
    float height = 1.8f;                    // above the waypoint, clear of the runner's head
    float overRunner = 1.3f;                // at least this far above the runner's pivot
    float tiltDegrees = 50.0f;              // the face leans back towards the camera behind and above
    // Seen from the camera the beacon never lies over the runner: it rises, at most `maxLift`, until the
    // disc that holds its rim is clear of the ball around the runner's body (all in world units).
    float clearRadius = 0.66f;
    float runnerRadius = 0.58f;
    float runnerCentre = 0.02f;  // above the runner's pivot
    float maxLift = 3.0f;
    float pulseHz = 2.0f;

    static ArrowBeacon* Current();
    // How far above `at` the beacon has to float for an eye at `eye` to see it clear of a runner whose
    // pivot is at `runnerPivot`.
    float LiftClearOfRunner(const engine::Vec3& at, const engine::Vec3& eye,
                            const engine::Vec3& runnerPivot) const;
    // Floats over `waypoint` unless it already marks another current waypoint, with a jump's mark or a
    // turn's.
    void Follow(engine::Transform& waypoint, bool jump = false);
    bool showsJumpMark() const;
    // Hides the beacon if it marks `waypoint`.
    void Release(const engine::Transform& waypoint);
    engine::Transform* target() const { return target_.get(); }

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

  private:
    void Place();
    engine::Ref<engine::Transform> target_;
    static inline engine::Ref<ArrowBeacon> current_;
};

}  // namespace tapway::looks
