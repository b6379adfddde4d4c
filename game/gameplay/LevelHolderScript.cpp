/*
 * Lets a level give up random jewels in exchange for an artefact position or a jewel cluster, and
 * shows its remaining jewels again on request. Both exchanges go through RemoveRandomJewel, which
 * keeps TotalJewels in step with the holder's children.
 */
#include "game/gameplay/LevelHolderScript.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "game/gameplay/GameManager.h"

namespace tapway {

void LevelHolderScript::OnEnable() {
    if (clusterChecked_) return;
    // Set before the roll, so switching the level off and on again cannot trade away a second
    // jewel.
    clusterChecked_ = true;
    SpawnClusterOfJewelsAndRemoveJewel();
}

void LevelHolderScript::RestorePickableObjects() {
    if (!LevelJewelsHolder) return;
    for (engine::Transform* jewel : LevelJewelsHolder->children()) jewel->gameObject().SetActive(true);
}

bool LevelHolderScript::RemoveRandomJewel(engine::Vec3& position) {
    // An empty level has nothing to swap, and a jewel taken leaves the holder at once so it is never drawn
    // twice.
    if (!LevelJewelsHolder || TotalJewels <= 0 || LevelJewelsHolder->childCount() == 0) return false;
    int index = engine::Random::Range(0, TotalJewels);
    // The draw uses the count, which may exceed the children present; the last child is then
    // taken.
    if (index >= LevelJewelsHolder->childCount()) index = LevelJewelsHolder->childCount() - 1;
    engine::Transform& jewel = LevelJewelsHolder->GetChild(index);
    position = jewel.position();
    TotalJewels -= 1;
    jewel.SetParent(nullptr);
    engine::Destroy(jewel.gameObject());
    return true;
}

engine::Vec3 LevelHolderScript::ReturnArtefactPosAndRemoveJewel() {
    // RemoveRandomJewel leaves this value alone when it fails, so a level without jewels yields
    // its own root position, raised by 0.45.
    engine::Vec3 position = transform().position();
    RemoveRandomJewel(position);
    return position + engine::Vec3(0, 0.45f, 0);
}

void LevelHolderScript::SpawnClusterOfJewelsAndRemoveJewel() {
    GameManager* manager = GameManager::Instance();
    if (!manager) return;
    if (transform().GetSiblingIndex() == 0) return;
    // Draws of 1 to 40 pass, so about 40% of the levels after the first sibling try for a cluster.
    if (engine::Random::Range(1, 101) > 40) return;
    engine::Vec3 position;
    if (!RemoveRandomJewel(position)) return;
    manager->SpawnClusterOfJewels(position);
}

}  // namespace tapway
