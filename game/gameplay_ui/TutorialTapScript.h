#pragma once
// Stands in for the first-run tutorial: marks it as played when the gameplay scene starts.
#include "engine/core/Component.h"

namespace tapway {

class TutorialTapScript : public engine::Behaviour<TutorialTapScript> {
  public:
    void Awake() override;
};

}  // namespace tapway
