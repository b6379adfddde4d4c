#pragma once
// The tutorial's tap prompt: the character waits at a move; the next tap releases it and performs the move.
#include "engine/core/Component.h"

namespace tapway {

class TutorialTapScript : public engine::Behaviour<TutorialTapScript> {
  public:
    void OnEnable() override;
    void Update() override;

  private:
    // The tap that brought the prompt up is not the tap it waits for.
    long long shownFrame_ = -1;
};

}  // namespace tapway
