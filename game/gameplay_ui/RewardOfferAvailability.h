#pragma once
// The slow-motion offer's availability: shown a second after the check starts once the device is online,
// hidden again when it goes offline while the player has no slow motion; then the check starts over.
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace tapway {

inline constexpr const char* kRewardAdsCheckName = "CheckForAvailableRewardAds";

engine::Routine CheckForAvailableRewardAds(engine::Ref<engine::Object> offerButton);

}  // namespace tapway
