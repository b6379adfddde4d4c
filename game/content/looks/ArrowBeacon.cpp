/*
 * Keeps one arrow floating over the waypoint that has claimed it. Enabling publishes the beacon
 * for `Current`; a waypoint claims it with `Follow` and gives it up with `Release`, and both
 * re-place it at once. `Place` also runs in every `LateUpdate`, since the runner and camera that
 * decide its height may have moved.
 */
#include "game/content/looks/ArrowBeacon.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"

namespace tapway::looks {

ArrowBeacon* ArrowBeacon::Current() { return current_.get(); }

void ArrowBeacon::OnEnable() {
    current_ = this;
    Place();
}

void ArrowBeacon::OnDisable() {
    // A beacon enabled later may hold the slot by now, and must keep it.
    if (current_.get() == this) current_ = {};
}

void ArrowBeacon::Follow(engine::Transform& waypoint, bool jump) {
    // The first claim holds while its waypoint exists and is active; following the same waypoint
    // again may still change the mark.
    if (target_ && target_.get() != &waypoint && target_->gameObject().activeInHierarchy()) return;
    target_ = &waypoint;
    if (turnMark && turnMark->activeSelf() == jump) turnMark->SetActive(!jump);
    if (jumpMark && jumpMark->activeSelf() != jump) jumpMark->SetActive(jump);
    Place();
}

bool ArrowBeacon::showsJumpMark() const { return jumpMark && jumpMark->activeSelf(); }

void ArrowBeacon::Release(const engine::Transform& waypoint) {
    if (target_.get() != &waypoint) return;
    target_ = {};
    Place();
}

float ArrowBeacon::LiftClearOfRunner(const engine::Vec3& at, const engine::Vec3& eye,
                                     const engine::Vec3& runnerPivot) const {
    const engine::Vec3 toBody = runnerPivot + engine::Vec3(0, runnerCentre, 0) - eye;
    const float bodyDistance = glm::length(toBody);
    if (bodyDistance <= runnerRadius) return 0;
    // The ball's angular radius; the early return above keeps the ratio below 1, inside asin's
    // domain.
    const float bodyAngle = std::asin(runnerRadius / bodyDistance);
    // Apart on screen: the angle between the two lines of sight exceeds the two angular radii.
    const auto clear = [&](float lift) {
        const engine::Vec3 toBeacon = at + engine::Vec3(0, lift, 0) - eye;
        const float distance = glm::length(toBeacon);
        if (distance <= clearRadius) return false;
        const float cosine = glm::dot(toBeacon, toBody) / (distance * bodyDistance);
        return std::acos(std::clamp(cosine, -1.0f, 1.0f)) >= bodyAngle + std::asin(clearRadius / distance);
    };
    if (clear(0)) return 0;
    if (!clear(maxLift)) return maxLift;
    float low = 0, high = maxLift;  // the least lift that clears, to within a millimetre
    for (int i = 0; i < 12; ++i) {
        const float mid = (low + high) / 2;
        (clear(mid) ? high : low) = mid;
    }
    // `high` has passed `clear` at every step, `low` has not; 12 halvings of 3 units leave a gap
    // of about 0.0007.
    return high;
}

void ArrowBeacon::Place() {
    const bool shown = target_ && target_->gameObject().activeInHierarchy();
    if (visual && visual->activeSelf() != shown) visual->SetActive(shown);
    if (!shown) return;
    engine::Vec3 at = target_->position() + engine::Vec3(0, height, 0);
    if (runner) at.y = std::max(at.y, runner->position().y + overRunner);
    if (runner)
        if (const engine::Camera* camera = engine::Camera::main())
            at.y += LiftClearOfRunner(at, camera->transform().position(), runner->position());
    transform().SetPosition(at);
    // The tilt is applied after the waypoint's turn, so it leans about the world's x axis
    // whichever way the arrow points.
    transform().SetRotation(engine::math::AngleAxis(-tiltDegrees, {1, 0, 0}) * target_->rotation());
}

void ArrowBeacon::LateUpdate() {
    Place();
    if (!glow) return;
    // Swings between 0.88 and 1.12, on unscaled time so that slowed game time leaves the pulse
    // alone.
    const float pulse = 1.0f + 0.12f * std::sin(engine::Time::unscaledTime() * pulseHz * 6.2831853f);
    glow->SetLocalScale({pulse, 1, pulse});
}

}  // namespace tapway::looks
