#pragma once
// The chapter's hidden artefact: spins, and on the player's touch counts as found and shows its popup.
#include <cstdint>

#include "engine/core/Component.h"

namespace tapway {

class ArtefactPickupScript : public engine::Behaviour<ArtefactPickupScript> {
  public:
    int32_t artefactPoints = 50;
    int32_t artefactIndex = 0;

    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

  private:
    bool taken_ = false;
};

}  // namespace tapway
