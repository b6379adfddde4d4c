#pragma once
// A view of the scene: perspective or orthographic, filling the screen. Screen points are pixels with the
// origin at the top-left and y down (as input reports them); viewport points run 0-1 from the bottom-left.
// The z of a screen or viewport point is the distance in front of the camera in world units.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Registry.h"

namespace engine {

struct Ray {
    Vec3 origin{0};
    Vec3 direction{0, 0, 1};  // unit length
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Behaviour<Camera> {
  public:
    enum class ClearFlags { SolidColor, Sky };

    bool orthographic = false;
    float fieldOfView = 60;  // vertical, degrees
    // A narrow picture (a phone held upright) widens the vertical angle until it sees at least this much
    // across, in degrees; 0: the vertical angle alone.
    float minHorizontalFieldOfView = 0;
    float orthographicSize = 5;  // half the view's height in world units
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Vec4 backgroundColor{0.19f, 0.3f, 0.47f, 1};
    ClearFlags clearFlags = ClearFlags::SolidColor;  // Sky: the settings' gradient

    // The first enabled camera on an active object (in scene order), or none.
    static Camera* main();
    int registryKind() const override { return RegistryKindOf<Camera>(); }

    // Pixel size of what the camera draws to; the screen unless a size is given (off-screen targets).
    void SetPixelSize(int width, int height) { pixelWidth_ = width, pixelHeight_ = height; }
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const { return float(pixelWidth()) / float(pixelHeight()); }

    // The vertical angle in use: `fieldOfView`, or wider where the picture is too narrow for
    // `minHorizontalFieldOfView`.
    float effectiveFieldOfView() const;
    Mat4 worldToCameraMatrix() const;
    Mat4 projectionMatrix() const;
    Mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

    Vec3 WorldToViewportPoint(const Vec3& world) const;
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    Vec3 ScreenToViewportPoint(const Vec3& screen) const;
    Vec3 ViewportToScreenPoint(const Vec3& viewport) const;
    Ray ViewportPointToRay(const Vec3& viewport) const;
    Ray ScreenPointToRay(const Vec3& screen) const {
        return ViewportPointToRay(ScreenToViewportPoint(screen));
    }

  private:
    int pixelWidth_ = 0, pixelHeight_ = 0;
};

}  // namespace engine
