/*
 * Keeps the rig at the target's x and z and a fixed height, plus an eased offset along the
 * target's heading. Fixed steps measure the movement since the last step, and a large one snaps
 * instead of easing. LateUpdate repeats that test to catch a jump made between fixed steps.
 */
#include "game/gameplay/CameraRig.h"

#include "engine/core/Time.h"

namespace tapway {

void CameraRig::Awake() {
    transform().SetRotation(engine::math::Identity());
    Snap();
}

engine::Vec3 CameraRig::Heading() const {
    if (!target) return {0, 0, 1};
    engine::Vec3 f = target->forward();
    f.y = 0;
    const float length = glm::length(f);
    // A target facing straight up or down has no flat heading, so +z is used and nothing is
    // divided by zero.
    return length > 1e-4f ? f / length : engine::Vec3(0, 0, 1);
}

void CameraRig::Snap() {
    leadOffset_ = engine::Vec3(0);
    leadVelocity_ = engine::Vec3(0);
    // Without this, the next step would measure the same jump and snap again.
    if (target) lastTarget_ = target->position();
    Place();
}

void CameraRig::Place() {
    if (!target) return;
    const engine::Vec3 t = target->position();
    transform().SetPosition(engine::Vec3(t.x, height, t.z) + leadOffset_);
}

void CameraRig::FixedUpdate() {
    if (!target) return;
    const engine::Vec3 t = target->position();
    const engine::Vec3 moved = t - lastTarget_;
    if (glm::length(engine::Vec3(moved.x, 0, moved.z)) > snapDistance) {
        Snap();
        return;
    }
    const float dt = engine::Time::fixedDeltaTime();
    lastTarget_ = t;
    // Only a runner on the move is led: standing still, the view (and the circling) keeps it centred.
    const bool running = dt > 0 && glm::length(engine::Vec3(moved.x, 0, moved.z)) > minLeadSpeed * dt;
    const engine::Vec3 wanted = running ? Heading() * lead : engine::Vec3(0);
    leadOffset_ = engine::math::SmoothDamp(leadOffset_, wanted, leadVelocity_, leadSmoothTime, dt);
    Place();
}

void CameraRig::LateUpdate() {
    if (!target) return;
    const engine::Vec3 moved = target->position() - lastTarget_;
    if (glm::length(engine::Vec3(moved.x, 0, moved.z)) > snapDistance) Snap();
}

}  // namespace tapway
