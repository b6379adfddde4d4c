/*
 * Derives jump height from the controller's speed and writes it with the gravity whenever that
 * speed changes.
 */
#include "game/gameplay/JumpTuning.h"

#include "game/gameplay/levels/RoadGeometry.h"

namespace tapway {

void JumpTuning::Apply() {
    if (!controller || controller->speed == tunedFor_) return;
    tunedFor_ = controller->speed;
    controller->jumpHeight = road::JumpHeightFor(tunedFor_);
    controller->gravity = road::kGravity;
}

}  // namespace tapway
