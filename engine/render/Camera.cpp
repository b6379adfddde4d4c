/*
 * Carries points from the world through view and clip space to the viewport and to pixels, and
 * back by inverting the same matrices. Space is left-handed with clip depth from -1 to 1, and the
 * matrices are rebuilt from the transform and fields on each call. Screen conversions go through
 * the viewport, and y is flipped only between those two.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"

namespace engine {

Camera* Camera::main() {
    Engine* engine = Engine::TryGet();
    if (!engine) return nullptr;
    return engine->FirstEnabled<Camera>();
}

int Camera::pixelWidth() const { return pixelWidth_ > 0 ? pixelWidth_ : Screen::width(); }
int Camera::pixelHeight() const { return pixelHeight_ > 0 ? pixelHeight_ : Screen::height(); }

Mat4 Camera::worldToCameraMatrix() const {
    // Camera space is the camera's own frame: x right, y up, z along its view. Scale plays no part.
    const Transform& t = transform();
    const Mat4 cameraToWorld = glm::translate(Mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    return glm::inverse(cameraToWorld);
}

float Camera::effectiveFieldOfView() const {
    if (orthographic || minHorizontalFieldOfView <= 0) return fieldOfView;
    const float a = aspect() > 1e-6f ? aspect() : 1e-6f;
    // The tangent of half the horizontal angle is the aspect times that of half the vertical one.
    // For 60 degrees across at aspect 0.5, tan 30 / 0.5 = 1.155, which gives about 98 degrees. The
    // cap of 170 keeps the projection away from 180, where the tangent has no bound.
    const float wanted =
        glm::degrees(2 * std::atan(std::tan(glm::radians(minHorizontalFieldOfView) / 2) / a));
    return std::min(std::max(fieldOfView, wanted), 170.0f);
}

Mat4 Camera::projectionMatrix() const {
    const float a = aspect();
    if (orthographic) {
        const float h = orthographicSize;
        return glm::orthoLH_NO(-h * a, h * a, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspectiveLH_NO(glm::radians(effectiveFieldOfView()), a, nearClipPlane, farClipPlane);
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
    const Vec4 view = worldToCameraMatrix() * Vec4(world, 1);
    const Vec4 clip = projectionMatrix() * view;
    // In perspective, w is the depth, so a point in the camera's plane would divide by zero.
    // Points behind the camera still get x and y, mirrored; their negative z tells them apart.
    const float w = std::abs(clip.w) < 1e-12f ? 1e-12f : clip.w;
    return {(clip.x / w + 1) * 0.5f, (clip.y / w + 1) * 0.5f, view.z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vec3 Camera::ScreenToViewportPoint(const Vec3& screen) const {
    // On a 1920x1080 target, pixel (480, 270) becomes (0.25, 0.75).
    return {screen.x / float(pixelWidth()), 1.0f - screen.y / float(pixelHeight()), screen.z};
}

Vec3 Camera::ViewportToScreenPoint(const Vec3& viewport) const {
    return {viewport.x * float(pixelWidth()), (1.0f - viewport.y) * float(pixelHeight()), viewport.z};
}

Ray Camera::ViewportPointToRay(const Vec3& viewport) const {
    const Mat4 inv = glm::inverse(viewProjectionMatrix());
    const float nx = viewport.x * 2 - 1, ny = viewport.y * 2 - 1;
    // Depths -1 and 1 are the near and far planes, matching the NO matrices. The ray thus starts
    // on the near plane, not at the camera.
    Vec4 nearPoint = inv * Vec4(nx, ny, -1, 1);
    Vec4 farPoint = inv * Vec4(nx, ny, 1, 1);
    nearPoint /= nearPoint.w;
    farPoint /= farPoint.w;
    return {Vec3(nearPoint), glm::normalize(Vec3(farPoint - nearPoint))};
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& viewport) const {
    // A point at depth z along the camera's forward axis, not along the ray.
    const Ray ray = ViewportPointToRay(viewport);
    const Vec3 forward = transform().forward();
    const float nearDepth = glm::dot(ray.origin - transform().position(), forward);
    const float along = glm::dot(ray.direction, forward);
    // Turns depth into distance along the slanted ray: for depth 10, a near depth of 0.3 and along
    // 0.8, that is 9.7 / 0.8 = 12.125.
    return ray.GetPoint((viewport.z - nearDepth) / along);
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

}  // namespace engine
