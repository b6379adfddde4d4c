#pragma once
// A diamond on the road: bobs, and on the player's touch adds diamonds and artefact points.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace tapway {

class JewelPickupScript : public engine::Behaviour<JewelPickupScript> {
  public:
    bool culsterOfJewels = false;
    int32_t currencyValue = 1;
    int32_t achivPointsValue = 5;
    engine::Ref<engine::Transform> modelToAnimate;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

    // Height of the bob at game time t for a model noted at height `restHeight`.
    static float BobHeight(float t, float restHeight);

  private:
    engine::Vec3 modelStartPos{0};
    float currentPos = 0;
};

}  // namespace tapway
