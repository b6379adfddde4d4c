#pragma once
// The start screen: a tap starts the level's first run.
#include "engine/core/Component.h"

namespace tapway {

class StartGameplayScreen : public engine::Behaviour<StartGameplayScreen> {
public:
    void Update() override;
    void OnTapToPlay();
};

}  // namespace tapway
