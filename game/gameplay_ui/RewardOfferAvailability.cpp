/*
 * An endless routine that switches the offer button on and off through a fixed chain of waits, the
 * first on real time.
 */
#include "game/gameplay_ui/RewardOfferAvailability.h"

#include "game/core/DataManager.h"
#include "game/gameplay/PlayerController.h"

namespace tapway {

engine::Routine CheckForAvailableRewardAds(engine::Ref<engine::Object> offerButton) {
    // One loop stands for the routine that starts itself again by name.
    for (;;) {
        co_await engine::WaitRealtime(1.0);
        co_await engine::WaitUntil([] { return DataManager::IsConectedToInternet(); });
        if (offerButton) offerButton->SetActive(true);
        co_await engine::WaitUntil([] {
            PlayerController* player = PlayerController::Instance();
            // A missing player counts as having no slow motion, so the loop moves on to the
            // offline wait.
            return !player || !player->HasSlowMo;
        });
        co_await engine::WaitUntil([] { return !DataManager::IsConectedToInternet(); });
        if (offerButton) offerButton->SetActive(false);
    }
}

}  // namespace tapway
