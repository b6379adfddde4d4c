#pragma once
// Vector maths on glm. World axes: x right, y up, z forward; a positive yaw turns +z towards +x.
// Renderers draw this world left-handed (x to the right of the screen when looking along +z).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

namespace math {

inline constexpr Vec3 Up{0, 1, 0};
inline constexpr Vec3 Forward{0, 0, 1};
inline constexpr Vec3 Right{1, 0, 0};

Quat Identity();
// Rotation about the vertical axis, degrees.
Quat Yaw(float degrees);
// Euler angles in degrees, applied z, then x, then y.
Quat Euler(float xDeg, float yDeg, float zDeg);
inline Quat Euler(const Vec3& deg) { return Euler(deg.x, deg.y, deg.z); }
Vec3 EulerAngles(const Quat& q);  // degrees, each in [0, 360)
Quat AngleAxis(float degrees, const Vec3& axis);
// Rotation whose forward (+z) looks along `direction`, with `up` kept as vertical as possible.
Quat LookRotation(const Vec3& direction, const Vec3& up = Up);
Quat Slerp(const Quat& a, const Quat& b, float t);
Vec3 Lerp(const Vec3& a, const Vec3& b, float t);
float Distance(const Vec3& a, const Vec3& b);
float MoveTowards(float current, float target, float maxDelta);
float Clamp01(float v);
float InverseLerp(float a, float b, float v);

// Critically damped smoothing towards a target; `velocity` carries the state between calls.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = 1e30f);
Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float deltaTime,
                float maxSpeed = 1e30f);

// Moves `position`/`rotation` as a rotation of `degrees` about `axis` through `point` would.
void RotateAround(Vec3& position, Quat& rotation, const Vec3& point, const Vec3& axis, float degrees);

}  // namespace math
}  // namespace engine
