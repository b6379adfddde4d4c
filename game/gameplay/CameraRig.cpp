/*
 * Keeps the rig at the target's x and z and a fixed height, shifted by a smoothed lead.
 * FixedUpdate works out the wanted lead from the road ahead, damps the offset towards it and
 * places the rig; a large jump snaps instead. `lastTarget_` is the shared yardstick for both jump
 * tests.
 */
#include "game/gameplay/CameraRig.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "game/gameplay/PlayerController.h"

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
    return length > 1e-4f ? f / length : engine::Vec3(0, 0, 1);
}

void CameraRig::Snap() {
    leadOffset_ = engine::Vec3(0);
    leadVelocity_ = engine::Vec3(0);
    if (target) lastTarget_ = target->position();
    Place();
}

void CameraRig::Place() {
    if (!target) return;
    const engine::Vec3 t = target->position();
    transform().SetPosition(engine::Vec3(t.x, height, t.z) + leadOffset_);
}

// Walks the distance the runner covers in `lookAheadSeconds` and returns half of it, clamped. At
// speed 4 with the defaults that is 6 units: a right turn 2 ahead leaves 4 sideways, so the end is
// (4, 0, 2), half is (2, 0, 1), and the result is (1.6, 0, 0.9). The target must be set.
engine::Vec3 CameraRig::WantedLead() const {
    engine::Vec3 heading = Heading();
    const engine::Vec3 start = target->position();
    engine::Vec3 at{start.x, 0, start.z};
    float left = lookAheadSeconds * (player ? player->characterSpeedNow() : 0);
    if (player && player->waypointObjects) {
        // Walk the road: along the heading to each coming turn, then along the turn's heading.
        const WaypointObjectList& points = *player->waypointObjects;
        for (size_t i = 0; i < points.size() && i < player->waypointData.size() && left > 0; ++i) {
            const ArrowDir d = player->waypointData[i];
            if (d == ArrowDir::Jump || !points[i]) continue;
            const engine::Vec3 p = points[i]->position();
            // Clamping at zero means a turn already behind adds no distance and just sets the
            // heading.
            const float along = std::clamp(glm::dot(engine::Vec3(p.x, 0, p.z) - at, heading), 0.0f, left);
            at += heading * along;
            left -= along;
            heading = d == ArrowDir::Right  ? engine::Vec3(1, 0, 0)
                      : d == ArrowDir::Left ? engine::Vec3(-1, 0, 0)
                                            : engine::Vec3(0, 0, 1);
        }
    }
    at += heading * std::max(left, 0.0f);
    const engine::Vec3 half = (at - engine::Vec3(start.x, 0, start.z)) * 0.5f;
    if (!player) return Heading() * lead;
    // The view turns with nothing: world x is the picture's across, z its up.
    return {std::clamp(half.x, -sideLead, sideLead), 0, std::clamp(half.z, 0.0f, lead)};
}

void CameraRig::FixedUpdate() {
    if (!target) return;
    const engine::Vec3 t = target->position();
    const engine::Vec3 moved = t - lastTarget_;
    // Tested before `lastTarget_` is overwritten, or the jump would be lost.
    if (glm::length(engine::Vec3(moved.x, 0, moved.z)) > snapDistance) {
        Snap();
        return;
    }
    const float dt = engine::Time::fixedDeltaTime();
    lastTarget_ = t;
    // Only a runner on the move is led: standing still, the view (and the circling) keeps it centred.
    const bool running = dt > 0 && glm::length(engine::Vec3(moved.x, 0, moved.z)) > minLeadSpeed * dt;
    const engine::Vec3 wanted = running ? WantedLead() : engine::Vec3(0);
    leadOffset_ = engine::math::SmoothDamp(leadOffset_, wanted, leadVelocity_, leadSmoothTime, dt);
    Place();
}

// Catches a jump made since the last fixed step. Smaller moves leave `lastTarget_` alone, so the
// next FixedUpdate still measures the whole step.
void CameraRig::LateUpdate() {
    if (!target) return;
    const engine::Vec3 moved = target->position() - lastTarget_;
    if (glm::length(engine::Vec3(moved.x, 0, moved.z)) > snapDistance) Snap();
}

}  // namespace tapway
