#pragma once
// Keeps the controller's jump height matched to its running speed, so a jump clears a gap by the same
// distance at every level speed, in slow motion and with the slow powers.
#include "engine/core/Component.h"
#include "game/gameplay/PlayerController.h"

namespace tapway {

class JumpTuning : public engine::Behaviour<JumpTuning> {
  public:
    engine::Ref<PlayerController> controller;

    void Update() override { Apply(); }
    void LateUpdate() override { Apply(); }
    void Apply();

  private:
    float tunedFor_ = -1;
};

}  // namespace tapway
