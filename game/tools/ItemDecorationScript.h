#pragma once
// Scenery that varies from play to play. ItemDecorationScript shows one of its variants and turns the
// decoration; in the gameplay scene it then drops the variants not shown (and itself), while the test
// scene keeps them so a road saved from there chooses anew each play. ObjectRandomRotation turns its
// object to one of a few angles and goes.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace tapway {

class ItemDecorationScript : public engine::Behaviour<ItemDecorationScript> {
  public:
    std::vector<engine::Ref<engine::Object>> allObjectsDecor;
    std::vector<engine::Vec3> randomRotations;  // degrees

    void Awake() override;
};

class ObjectRandomRotation : public engine::Behaviour<ObjectRandomRotation> {
  public:
    std::vector<engine::Vec3> randomRotations;  // degrees

    void Awake() override;
};

}  // namespace tapway
