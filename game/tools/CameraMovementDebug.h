#pragma once
// The generator test scene's camera: orthographic, looking down on the road, following the character;
// one finger (or the mouse) pans, two fingers (or the wheel) zoom.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"

namespace tapway {

class CameraMovementDebug : public engine::Behaviour<CameraMovementDebug> {
  public:
    static constexpr float kMinSize = 5;
    static constexpr float kMaxSize = 25;

    bool isInPlaymode = false;
    float cameraMovementSpeed = 150;
    float cameraZoomModifierSpeed = 0.1f;
    // Orthographic size change per wheel notch (the desktop's pinch).
    float wheelZoomStep = 1;
    engine::Ref<engine::Transform> targetToFollow;
    // Where the camera sits relative to the character (scene setting, with its downward look).
    engine::Vec3 followOffset{0, 1.75f, -10};

    float touchesPrevPosDifference = 0, touchesCurPosDifference = 0, zoomModifier = 0;
    engine::Vec2 firstTouchPrevPos{}, secondTouchPrevPos{};
    engine::Vec3 cameraOldPos{}, cameraPanOrigin{};
    bool isFromCameraZoom = false;

    void Start() override;
    void LateUpdate() override;

  private:
    void Zoom();
    engine::Ref<engine::Transform> mainCameraTransform;
    engine::Ref<engine::Camera> mainCamera;
};

}  // namespace tapway
