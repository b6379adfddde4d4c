/*
 * Moves a jewel's model up and down and handles the player's touch, which pays into the
 * GameManager's counters. A level jewel is hidden so that it can be restored later, while a
 * cluster jewel is destroyed.
 */
#include "game/gameplay/JewelPickupScript.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/physics/Physics.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/GameplayAudio.h"

namespace tapway {

float JewelPickupScript::BobHeight(float t, float restHeight) {
    const float length = restHeight + 0.2f;
    // A zero length would make fmod return NaN.
    if (length <= 0) return 0;
    const float tp = std::fmod(t * 0.5f, 2.0f * length);
    return tp <= length ? tp : 2.0f * length - tp;
}

void JewelPickupScript::Start() {
    if (modelToAnimate) modelStartPos = modelToAnimate->localPosition();
}

void JewelPickupScript::Update() {
    if (!modelToAnimate) return;
    currentPos = BobHeight(engine::Time::time(), modelStartPos.y);
    modelToAnimate->SetLocalPosition({modelStartPos.x, currentPos, modelStartPos.z});
}

void JewelPickupScript::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    GameManager* manager = GameManager::Instance();
    if (culsterOfJewels) {
        engine::Destroy(gameObject());
    } else {
        if (manager) manager->UpdateLevelStatusBar(1);
        // Hidden, not destroyed, because RestorePickableObjects switches the holder's children
        // back on.
        gameObject().SetActive(false);
    }
    if (manager) {
        manager->GatheredDiamonds += currencyValue;
        manager->GatheredAchivPoints += achivPointsValue;
    }
    gameplay_audio::PlaySound(GameSound::DiamondPickSound);
}

}  // namespace tapway
