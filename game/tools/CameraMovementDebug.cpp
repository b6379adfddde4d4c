/*
 * Places the test camera each frame: it first follows the target at a fixed offset, then, outside
 * play mode, lets touches and the wheel pan and zoom. A pan sets the position from where the drag
 * began, so it overrides the follow while the finger is down; with a target, the next frame
 * without a finger returns to it.
 */
#include "game/tools/CameraMovementDebug.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"

namespace tapway {

void CameraMovementDebug::Start() {
    mainCameraTransform = transform();
    mainCamera = GetComponent<engine::Camera>();
}

void CameraMovementDebug::LateUpdate() {
    if (!mainCameraTransform) Start();
    engine::Transform& cam = *mainCameraTransform;
    if (targetToFollow) {
        const engine::Vec3 t = targetToFollow->position();
        cam.SetPosition({t.x + followOffset.x, t.y + followOffset.y, t.z + followOffset.z});
    }
    if (isInPlaymode) return;

    const int fingers = engine::Input::touchCount();
    // The flag lasts until all fingers are up, so the finger left over from a pinch cannot pan
    // from an outdated origin.
    if (fingers == 0) isFromCameraZoom = false;
    if (fingers > 0 && isFromCameraZoom) {
        Zoom();
        return;
    }
    if (fingers == 1 && mainCamera) {
        const engine::Vec2 p = engine::Input::GetTouch(0).position;
        const engine::Vec3 viewport = mainCamera->ScreenToViewportPoint({p.x, p.y, 0});
        if (engine::Input::GetTouch(0).phase == engine::TouchPhase::Began) {
            cameraOldPos = cam.position();
            cameraPanOrigin = viewport;
        }
        // Viewport x moves along the camera's right, viewport y along its view of "up" on the ground.
        const engine::Vec3 d = (viewport - cameraPanOrigin) * cameraMovementSpeed;
        // Flattened to the ground. A camera looking straight down leaves almost no length to
        // normalize, hence the fixed axis instead.
        engine::Vec3 up = cam.forward();
        up.y = 0;
        up = glm::length(up) > 1e-4f ? glm::normalize(up) : engine::Vec3(0, 0, 1);
        engine::Vec3 right = cam.right();
        right.y = 0;
        right = glm::length(right) > 1e-4f ? glm::normalize(right) : engine::Vec3(1, 0, 0);
        // Subtracted, so the ground moves with the finger: a drag over 0.1 of the width at speed
        // 150 shifts the camera 15 units to its left.
        cam.SetPosition(cameraOldPos - right * d.x - up * d.y);
    }
    Zoom();
}

void CameraMovementDebug::Zoom() {
    if (!mainCamera) return;
    if (engine::Input::touchCount() == 2) {
        const engine::Touch a = engine::Input::GetTouch(0);
        const engine::Touch b = engine::Input::GetTouch(1);
        firstTouchPrevPos = a.position - a.deltaPosition;
        secondTouchPrevPos = b.position - b.deltaPosition;
        touchesPrevPosDifference = glm::length(firstTouchPrevPos - secondTouchPrevPos);
        touchesCurPosDifference = glm::length(a.position - b.position);
        // Fingers going from 100 to 120 apart, each moving 10 outwards, give 20 * 0.1 = 2, taken
        // off the size to zoom in.
        zoomModifier = glm::length(a.deltaPosition - b.deltaPosition) * cameraZoomModifierSpeed;
        if (touchesPrevPosDifference > touchesCurPosDifference) mainCamera->orthographicSize += zoomModifier;
        if (touchesPrevPosDifference < touchesCurPosDifference) mainCamera->orthographicSize -= zoomModifier;
        isFromCameraZoom = true;
    }
    mainCamera->orthographicSize -= engine::Input::mouseScrollDelta() * wheelZoomStep;
    // Clamped last, so pinch and wheel share the same limits.
    mainCamera->orthographicSize = std::clamp(mainCamera->orthographicSize, kMinSize, kMaxSize);
}

}  // namespace tapway
