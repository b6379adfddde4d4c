#include "game/content/looks/ArrowBeacon.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"

namespace tapway::looks {

ArrowBeacon* ArrowBeacon::Current() { return current_.get(); }

void ArrowBeacon::OnEnable() {
    current_ = this;
    Place();
}

void ArrowBeacon::OnDisable() {
    if (current_.get() == this) current_ = {};
}

void ArrowBeacon::Follow(engine::Transform& waypoint, bool jump) {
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

void ArrowBeacon::Place() {
    const bool shown = target_ && target_->gameObject().activeInHierarchy();
    if (visual && visual->activeSelf() != shown) visual->SetActive(shown);
    if (!shown) return;
    engine::Vec3 at = target_->position() + engine::Vec3(0, height, 0);
    if (runner) at.y = std::max(at.y, runner->position().y + overRunner);
    transform().SetPosition(at);
    transform().SetRotation(engine::math::AngleAxis(-tiltDegrees, {1, 0, 0}) * target_->rotation());
}

void ArrowBeacon::LateUpdate() {
    Place();
    if (!glow) return;
    const float pulse = 1.0f + 0.12f * std::sin(engine::Time::unscaledTime() * pulseHz * 6.2831853f);
    glow->SetLocalScale({pulse, 1, pulse});
}

}  // namespace tapway::looks
