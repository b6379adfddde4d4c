/*
 * Turns the buttons of the level-failed screen into calls on the game manager, the pages, the
 * store and the advertisement service. Awake binds the listeners once, and showing or hiding the
 * object starts and stops the check that looks after the slow-motion offer. The store and
 * advertisement buttons act a quarter of a second after the press, through the manager's delayed
 * action, while the others act at once.
 */
#include "game/gameplay_ui/LevelFailedPopupScript.h"

#include <string>

#include "engine/core/CheckedAction.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Platform.h"
#include "game/app/AndroidBackButtonSubscriptionHolder.h"
#include "game/core/BuildSettings.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/GameplayAudio.h"
#include "game/gameplay/PlayerController.h"
#include "game/gameplay_ui/PageButtons.h"
#include "game/gameplay_ui/RewardOfferAvailability.h"
#include "game/gameplay_ui/ScreenMath.h"
#include "game/services/OstrelStudiosManager.h"

namespace tapway {

void LevelFailedPopupScript::Awake() {
    // A second Awake would add each listener again, and one press would then run its action twice.
    if (bound_) return;
    bound_ = true;
    if (retryButton)
        retryButton->onClick.AddListener(engine::CheckedAction(this, &LevelFailedPopupScript::OnRetryButton));
    if (menuButton)
        menuButton->onClick.AddListener(engine::CheckedAction(this, &LevelFailedPopupScript::OnMenuButton));
    if (artefactsButton)
        artefactsButton->onClick.AddListener(
            engine::CheckedAction(this, &LevelFailedPopupScript::OnArtefactsButton));
    if (characterButton)
        characterButton->onClick.AddListener(
            engine::CheckedAction(this, &LevelFailedPopupScript::OnCharactersButton));
    if (rateUsButton)
        rateUsButton->onClick.AddListener(
            engine::CheckedAction(this, &LevelFailedPopupScript::OnRateUsButtonPressed));
    if (slowMoButton)
        slowMoButton->onClick.AddListener(
            engine::CheckedAction(this, &LevelFailedPopupScript::OnSlowMoButton));
}

// The check runs under a name so that OnDisable can stop it, which ties it to the time the screen
// is shown. It receives the slow-motion button's object, or an empty reference if that button is
// not wired.
void LevelFailedPopupScript::OnEnable() {
    engine::Ref<engine::Object> offer;
    if (slowMoButton) offer = slowMoButton->gameObject();
    StartRoutine(kRewardAdsCheckName, CheckForAvailableRewardAds(offer));
}

void LevelFailedPopupScript::OnDisable() { StopRoutine(kRewardAdsCheckName); }

void LevelFailedPopupScript::Update() {
    if (!retryButton) return;
    // The scale swings between 1 and 1.1 once a second: after 0.25 s it is 1.05, after 0.5 s 1.1,
    // after 0.75 s 1.05 again. Real time keeps it moving while the game is paused.
    const float s = 1 + screen_math::PingPong(0.2f * engine::Time::realtimeSinceStartup(), 0.1f);
    retryButton->transform().SetLocalScale({s, s, 1});
}

void LevelFailedPopupScript::OnRetryButton() {
    GameManager* manager = GameManager::Instance();
    // Without a manager no level can start, so the screen stays open and can be used again.
    if (!manager) return;
    engine::log::Info("Retry level");
    manager->OnGameStart(false, false);
    // Hiding the screen also ends the advertisement check through OnDisable.
    gameObject().SetActive(false);
    gameplay_audio::PlaySound(GameSound::ClickSound);
    gameplay_audio::SetMusicVolume(1);
}

// The click and the music volume do not depend on the manager, and the screen is not hidden here,
// unlike on retry.
void LevelFailedPopupScript::OnMenuButton() {
    if (GameManager* manager = GameManager::Instance()) manager->GoToMainMenu();
    gameplay_audio::PlaySound(GameSound::ClickSound);
    gameplay_audio::SetMusicVolume(1);
}

void LevelFailedPopupScript::OnArtefactsButton() { OpenArtefactsPageFromScreen(); }

void LevelFailedPopupScript::OnCharactersButton() { OpenCharactersPageFromScreen(); }

void LevelFailedPopupScript::OnRateUsButtonPressed() {
    if (GameManager* manager = GameManager::Instance())
        manager->ButtonActionWithDelay(engine::CheckedAction(this, &LevelFailedPopupScript::OnRateUsButton),
                                       0.25f);
}

void LevelFailedPopupScript::OnSlowMoButton() {
    // The reward handler is registered before the advertisement is requested, so it is in place by
    // the time a reward can arrive. Assigning it replaces the handler set before.
    OstrelStudiosManager::SubscribedOnRewardDelegate = {[this] { SlowMoRewardForPlayer(); }, gameObject()};
    if (GameManager* manager = GameManager::Instance())
        manager->ButtonActionWithDelay(
            [] {
                // The service is looked up when the delay ends, not at the press, so one that has
                // gone in the meantime is skipped.
                if (OstrelStudiosManager* ads = OstrelStudiosManager::Instance()) ads->ShowRewardedVideoAd();
            },
            0.25f);
}

void LevelFailedPopupScript::OnRateUsButton() {
    const std::string url(settings::StorePageURL());
    engine::Platform* platform = engine::Platform::Get();
    // An empty address is reported separately, so the log tells a missing setting from a page that
    // failed to open.
    if (url.empty()) {
        engine::log::Warning("No store page address is configured");
        return;
    }
    if (!platform || !platform->OpenURL(url)) engine::log::Warning("Store page not opened");
}

// Runs as the reward handler set by OnSlowMoButton; it only switches slow mode on and leaves the
// screen as it is.
void LevelFailedPopupScript::SlowMoRewardForPlayer() {
    if (PlayerController* player = PlayerController::Instance()) player->TogglePlayerSlowMode(true);
}

}  // namespace tapway
