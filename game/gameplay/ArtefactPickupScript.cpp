/*
 * Spins the artefact and, on the first contact with an object tagged Player, credits its points,
 * stores it as found, opens the popup and removes itself.
 */
#include "game/gameplay/ArtefactPickupScript.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Platform.h"
#include "game/core/DataManager.h"
#include "game/gameplay/ArtefactsManagementScript.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/GameplayAudio.h"

namespace tapway {

void ArtefactPickupScript::Update() { transform().Rotate({0, 40.0f * engine::Time::deltaTime(), 0}); }

void ArtefactPickupScript::OnTriggerEnter(engine::Collider& other) {
    if (taken_ || !other.gameObject().CompareTag("Player")) return;
    // Set before the rest so that a second contact cannot add the points twice.
    taken_ = true;
    GameManager* manager = GameManager::Instance();
    if (manager) manager->GatheredAchivPoints += artefactPoints;
    // Stored before the popup opens, because OnArtefactPickup reads this state back.
    if (DataManager* data = DataManager::Instance()) data->UpdateArtefactLockState(artefactIndex, 1);
    if (manager && manager->ArtefactsManager) manager->ArtefactsManager->OnArtefactPickup(artefactIndex);
    gameplay_audio::PlaySound(GameSound::ArtefactPickSound);
    if (engine::Platform* platform = engine::Platform::Get()) platform->Vibrate();
    engine::Destroy(gameObject());
}

}  // namespace tapway
