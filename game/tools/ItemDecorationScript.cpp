/*
 * Both scripts do their work once, in Awake, and share a helper that draws a rotation from a list.
 */
#include "game/tools/ItemDecorationScript.h"

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "game/gameplay/GameManager.h"

namespace tapway {
namespace {

// Range excludes its upper bound, so the size itself is a valid limit; an empty list keeps the
// current rotation.
void TurnToOneOf(engine::Transform& t, const std::vector<engine::Vec3>& rotations) {
    if (rotations.empty()) return;
    t.SetLocalRotation(
        engine::math::Euler(rotations[size_t(engine::Random::Range(0, int(rotations.size())))]));
}

}  // namespace

void ItemDecorationScript::Awake() {
    if (allObjectsDecor.empty()) return;
    const size_t chosen = size_t(engine::Random::Range(0, int(allObjectsDecor.size())));
    if (allObjectsDecor[chosen]) allObjectsDecor[chosen]->SetActive(true);
    TurnToOneOf(transform(), randomRotations);
    // Without a GameManager the script stops here, leaving the other variants and itself in place.
    if (!GameManager::Instance()) return;
    const engine::Ref<engine::Object> kept = allObjectsDecor[chosen];
    for (size_t i = 0; i < allObjectsDecor.size(); ++i)
        if (i != chosen && allObjectsDecor[i]) engine::Destroy(*allObjectsDecor[i]);
    allObjectsDecor = {kept};
    engine::Destroy(*this);
}

void ObjectRandomRotation::Awake() {
    TurnToOneOf(transform(), randomRotations);
    engine::Destroy(*this);
}

}  // namespace tapway
