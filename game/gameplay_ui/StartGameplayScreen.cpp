#include "game/gameplay_ui/StartGameplayScreen.h"

#include "engine/core/CheckedAction.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/app/AndroidBackButtonSubscriptionHolder.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/PlayerController.h"
#include "game/gameplay_ui/PageButtons.h"
#include "game/gameplay_ui/RewardOfferAvailability.h"
#include "game/gameplay_ui/ScreenMath.h"
#include "game/services/OstrelStudiosManager.h"

namespace tapway {

void StartGameplayScreen::Awake() {
    if (bound_) return;
    bound_ = true;
    if (tapToPlayButton)
        tapToPlayButton->onClick.AddListener(engine::CheckedAction(this, &StartGameplayScreen::OnTapToPlay));
    if (artefactsWindowButton)
        artefactsWindowButton->onClick.AddListener(
            engine::CheckedAction(this, &StartGameplayScreen::OnArtefactsButton));
    if (characterSelectionButton)
        characterSelectionButton->onClick.AddListener(
            engine::CheckedAction(this, &StartGameplayScreen::OnCharactersButton));
    if (slowMoButton)
        slowMoButton->onClick.AddListener(engine::CheckedAction(this, &StartGameplayScreen::OnSlowMoButton));
}

void StartGameplayScreen::Start() {
    engine::Ref<engine::Object> offer;
    if (slowMoButton) offer = slowMoButton->gameObject();
    StartRoutine(kRewardAdsCheckName, CheckForAvailableRewardAds(offer));
}

void StartGameplayScreen::Update() {
    if (!tapToPlayText) return;
    const float t = engine::Time::time();
    tapToPlayText->color.a = screen_math::PingPong(2 * t, 1);
    const float s = 1 + screen_math::PingPong(0.2f * t, 0.1f);
    tapToPlayText->transform().SetLocalScale({s, s, 1});
}

void StartGameplayScreen::OnTapToPlay() {
    GameManager* manager = GameManager::Instance();
    if (!manager) return;
    engine::log::Info("Tap to play");
    manager->OnGameStart(true, false);
    gameObject().SetActive(false);
}

void StartGameplayScreen::OnArtefactsButton() { OpenArtefactsPageFromScreen(); }

void StartGameplayScreen::OnCharactersButton() { OpenCharactersPageFromScreen(); }

void StartGameplayScreen::OnSlowMoButton() {
    OstrelStudiosManager::SubscribedOnRewardDelegate = {[this] { SlowMoRewardForPlayer(); }, gameObject()};
    if (GameManager* manager = GameManager::Instance())
        manager->ButtonActionWithDelay(
            [] {
                if (OstrelStudiosManager* ads = OstrelStudiosManager::Instance()) ads->ShowRewardedVideoAd();
            },
            0.25f);
}

void StartGameplayScreen::SlowMoRewardForPlayer() {
    if (PlayerController* player = PlayerController::Instance()) player->TogglePlayerSlowMode(true);
}

}  // namespace tapway
