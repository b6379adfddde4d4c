/*
 * Moves the camera in one of two modes chosen by FollowTarget: fixed steps ease it after its
 * targets, or frame updates circle it around the look target. The companion follower eases in the
 * same way but turns by yaw alone, and the ground script copies its target's x and z.
 */
#include "game/gameplay/CameraFollowScript.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace tapway {

void CameraFollowScript::Awake() { idleCameraRotation = transform().rotation(); }

void CameraFollowScript::JumpToPlayer() {
    // The runner may have been placed at a level's start this very frame, before the rig followed it.
    if (rig) rig->Snap();
    if (cameraIdleTarget) transform().SetPosition(cameraIdleTarget->position());
    transform().SetRotation(idleCameraRotation);
}

void CameraFollowScript::FixedUpdate() {
    if (!FollowTarget || !positionTarget) return;
    const float dt = engine::Time::fixedDeltaTime();
    // The smooth time is scaled by the step: 0.1 with a step of 0.02 gives 0.002 seconds, which
    // keeps the camera tight on its target.
    smoothedPos = engine::math::SmoothDamp(transform().position(), positionTarget->position(),
                                           refFollowVelocity, posTransSmoothness * dt, dt);
    transform().SetPosition(smoothedPos);
    if (!rotationTarget) return;
    const engine::Vec3 look = rotationTarget->position() - transform().position();
    // At the look target itself there is no direction to look along, so the old rotation stays.
    if (glm::length(look) < 1e-6f) return;
    transform().SetRotation(engine::math::Slerp(transform().rotation(), engine::math::LookRotation(look),
                                                rotationTransSpeed * dt));
}

void CameraFollowScript::Update() {
    if (FollowTarget || !rotationTarget) return;
    // Unscaled time keeps the circling alive after a loss, when the time scale is 0.
    transform().RotateAround(rotationTarget->position(), engine::math::Up,
                             30.0f * engine::Time::unscaledDeltaTime());
}

engine::Quat CharacterCompanionFollower::YawTowards(const engine::Vec3& from, const engine::Vec3& to) {
    engine::Vec3 d = to - from;
    // Without the height difference the follower stays upright. A target straight along +x gives
    // atan2(1, 0), a yaw of 90 degrees.
    d.y = 0;
    if (glm::length(d) < 1e-6f) return engine::math::Identity();
    return engine::math::Yaw(glm::degrees(std::atan2(d.x, d.z)));
}

void CharacterCompanionFollower::JumpToStartPos() {
    if (targetToFollow) transform().SetPosition(targetToFollow->position());
    if (rotationTarget)
        transform().SetRotation(YawTowards(transform().position(), rotationTarget->position()));
}

void CharacterCompanionFollower::FixedUpdate() {
    const float dt = engine::Time::fixedDeltaTime();
    if (targetToFollow) {
        smoothedPos = engine::math::SmoothDamp(transform().position(), targetToFollow->position(),
                                               refFollowVelocity, posTransSmoothness * dt, dt);
        transform().SetPosition(smoothedPos);
    }
    if (rotationTarget) {
        const engine::Quat target = YawTowards(transform().position(), rotationTarget->position());
        transform().SetRotation(engine::math::Slerp(transform().rotation(), target, rotationTransSpeed * dt));
    }
}

void TileableGroundScript::Update() {
    if (!targetToFollow) return;
    const engine::Vec3 t = targetToFollow->position();
    // The ground keeps its own height, so it does not rise with a jump.
    transform().SetPosition({t.x, transform().position().y, t.z});
}

}  // namespace tapway
