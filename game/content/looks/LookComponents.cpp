/*
 * Carries gameplay state over to what is drawn. An arrow swaps material and mesh and claims or
 * releases the shared beacon as it is selected or hidden; a shadow follows its target's ground
 * position; a character's pose is worked out afresh on each update from its animator's values and
 * two running timers.
 */
#include "game/content/looks/LookComponents.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "game/content/looks/ArrowBeacon.h"
#include "game/gameplay/visuals/CharacterAnimator.h"

namespace tapway::looks {

void ArrowLook::ShowSelectedMaterial(bool selected) {
    if (renderer) renderer->material = selected ? arrowSelectedMaterial : arrowNormalMaterial;
    if (ArrowBeacon* beacon = ArrowBeacon::Current()) {
        // The beacon receives the jump flag as it stands now, so `ShowJumpMark` has to come before
        // selection for the beacon to show the right mark.
        if (selected)
            beacon->Follow(transform(), jump_);
        else
            beacon->Release(transform());
    }
}

void ArrowLook::SetShown(bool shown) {
    if (renderer) renderer->SetEnabled(shown);
    // Hiding gives the beacon up, but showing again does not reclaim it; that takes another
    // selection.
    if (ArrowBeacon* beacon = ArrowBeacon::Current(); beacon && !shown) beacon->Release(transform());
}

void ArrowLook::ShowJumpMark(bool jump) {
    jump_ = jump;
    const engine::MeshPtr& mesh = jump ? jumpMesh : turnMesh;
    if (renderer && mesh && renderer->mesh != mesh) renderer->mesh = mesh;
}

void BlobShadow::LateUpdate() {
    if (!target) return;
    const engine::Vec3 t = target->position();
    const float above = t.y - restHeight;
    const bool shown = above > -0.1f;
    if (blob && blob->gameObject().activeSelf() != shown) blob->gameObject().SetActive(shown);
    transform().SetPosition({t.x, groundHeight, t.z});
    // Shrinks by 0.3 per unit of rise: 0.7 at one unit up, and the floor of 0.45 from about 1.83.
    const float s = std::clamp(1.0f - 0.3f * std::max(above, 0.0f), 0.45f, 1.0f);
    transform().SetLocalScale({s, 1, s});
}

void ParticleGlow::SetEmission(bool on) {
    if (particles) particles->SetEmission(on);
}

void CharacterMotion::Update() {
    CharacterAnimator* animator = GetComponent<CharacterAnimator>();
    if (!animator) return;
    const float dt = engine::Time::deltaTime();
    const bool idle = animator->GetBool("IdleAnimationBool");
    const float walk = animator->GetFloat("WalkSpeed");
    if (animator->ConsumeTrigger("JumpAnimationTrigger")) jumpTimer_ = 0.45f;
    jumpTimer_ = std::max(0.0f, jumpTimer_ - dt);

    float swing = 0, bob = 0, squash = 1;
    if (jumpTimer_ > 0) {
        swing = 0;
        // Over the 0.45 seconds the sine runs through half a wave, so the stretch starts and ends
        // at 1 and peaks at 1.15 midway.
        squash = 1.0f + 0.15f * std::sin(jumpTimer_ / 0.45f * 3.14159f);
    } else if (idle) {
        phase_ += dt * 2.0f;
        bob = 0.02f * std::sin(phase_);
    } else {
        phase_ += dt * walk * 4.0f;
        swing = 35.0f * std::sin(phase_);
        // The absolute value gives two bobs per leg cycle, one for each step.
        bob = 0.05f * std::abs(std::sin(phase_));
    }
    if (body) {
        body->SetLocalPosition({0, bodyRestHeight + bob, 0});
        // Narrowing by the square root on two axes keeps the volume constant: 1.15 tall goes with
        // about 0.93 wide.
        body->SetLocalScale({1.0f / std::sqrt(squash), squash, 1.0f / std::sqrt(squash)});
    }
    const float tuck = jumpTimer_ > 0 ? -50.0f : 0.0f;
    if (legLeft) legLeft->SetLocalEulerAngles({swing + tuck, 0, 0});
    if (legRight) legRight->SetLocalEulerAngles({-swing + tuck, 0, 0});
    if (armLeft) armLeft->SetLocalEulerAngles({-swing, 0, jumpTimer_ > 0 ? -60.0f : 0.0f});
    if (armRight) armRight->SetLocalEulerAngles({swing, 0, jumpTimer_ > 0 ? 60.0f : 0.0f});
}

}  // namespace tapway::looks
