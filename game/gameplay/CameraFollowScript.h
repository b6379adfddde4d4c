#pragma once
// The gameplay camera: follows the character during a run, circles it in real time otherwise.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "game/gameplay/CameraRig.h"

namespace tapway {

class CameraFollowScript : public engine::Behaviour<CameraFollowScript> {
  public:
    bool FollowTarget = false;
    engine::Ref<engine::Transform> cameraIdleTarget;
    engine::Ref<engine::Transform> positionTarget;
    engine::Ref<engine::Transform> rotationTarget;
    // The rig that carries the targets after the runner; carried along at once when the camera jumps.
    engine::Ref<CameraRig> rig;
    float posTransSmoothness = 0.1f;
    float rotationTransSpeed = 14;

    void Awake() override;
    void FixedUpdate() override;
    void Update() override;

    void JumpToPlayer();

  private:
    engine::Vec3 refFollowVelocity{0};
    engine::Vec3 smoothedPos{0};
    engine::Quat idleCameraRotation{1, 0, 0, 0};
};

class CharacterCompanionFollower : public engine::Behaviour<CharacterCompanionFollower> {
  public:
    engine::Ref<engine::Transform> targetToFollow;
    engine::Ref<engine::Transform> rotationTarget;
    // The rig that carries the targets after the runner; carried along at once when the camera jumps.
    engine::Ref<CameraRig> rig;
    float posTransSmoothness = 0.1f;
    float rotationTransSpeed = 14;

    void FixedUpdate() override;
    void JumpToStartPos();

    // The yaw-only rotation that looks from `from` towards `to`.
    static engine::Quat YawTowards(const engine::Vec3& from, const engine::Vec3& to);

  private:
    engine::Vec3 refFollowVelocity{0};
    engine::Vec3 smoothedPos{0};
};

class TileableGroundScript : public engine::Behaviour<TileableGroundScript> {
  public:
    engine::Ref<engine::Transform> targetToFollow;
    void Update() override;
};

}  // namespace tapway
