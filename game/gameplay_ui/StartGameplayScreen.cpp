/*
 * Awake binds the buttons, and Start launches two routines: one shows or hides the slow-motion
 * offer, the other checks that a level was placed. Update pulses the label until that check fails.
 * A tap starts the game through the GameManager and hides this screen, while a missing level puts
 * a message in the label and leaves the scene after a few seconds.
 */
#include "game/gameplay_ui/StartGameplayScreen.h"

#include "engine/core/CheckedAction.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/app/AndroidBackButtonSubscriptionHolder.h"
#include "game/app/LevelLoader.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/PlayerController.h"
#include "game/gameplay_ui/PageButtons.h"
#include "game/gameplay_ui/RewardOfferAvailability.h"
#include "game/gameplay_ui/ScreenMath.h"
#include "game/localisation/Localise.h"
#include "game/services/OstrelStudiosManager.h"

namespace tapway {

void StartGameplayScreen::Awake() {
    // Listeners are added, not replaced, so a second pass would make one press run its handler
    // twice.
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

namespace {

// The scene is a menu's when the game has one; a launch straight into a level has nowhere else to go.
void GoBackFromGameplay() {
    engine::Engine& engine = engine::Engine::Get();
    if (engine.scenes().Has("MainMenu")) {
        // The LevelLoader is preferred for the change of scene; the engine loads it directly when
        // there is no loader.
        if (LevelLoader* loader = LevelLoader::Instance()) {
            loader->LoadScene("MainMenu");
            return;
        }
        engine.scenes().LoadScene("MainMenu");
        return;
    }
    engine.Quit();
}

}  // namespace

void StartGameplayScreen::Start() {
    // Stays empty without a slow-motion button; the availability routine tests it before each use.
    engine::Ref<engine::Object> offer;
    if (slowMoButton) offer = slowMoButton->gameObject();
    StartRoutine(kRewardAdsCheckName, CheckForAvailableRewardAds(offer));
    StartRoutine("WatchLevelReady", WatchLevelReady());
}

bool StartGameplayScreen::LevelReady() {
    GameManager* manager = GameManager::Instance();
    return manager && manager->currentLevel();
}

engine::Routine StartGameplayScreen::WatchLevelReady() {
    // The gameplay manager places the chapter in its own first frame; a level missing after that never comes.
    co_await engine::NextFrame();
    co_await engine::NextFrame();
    // Without a GameManager there is no chapter to judge, so the check ends and the label goes on
    // pulsing.
    if (!GameManager::Instance() || LevelReady()) co_return;
    // Set before the label is changed, because Update would otherwise overwrite its alpha and
    // scale in the next frame.
    levelMissing_ = true;
    engine::log::Error("The chapter has no level to play; going back");
    if (tapToPlayText) {
        Localise(*tapToPlayText, "start.levelMissing");
        tapToPlayText->color.a = 1;
        tapToPlayText->transform().SetLocalScale({1, 1, 1});
    }
    // Real time, so the message runs out even if game time is stopped.
    co_await engine::WaitRealtime(kLevelMissingSeconds);
    GoBackFromGameplay();
}

void StartGameplayScreen::Update() {
    if (!tapToPlayText || levelMissing_) return;
    const float t = engine::Time::time();
    // Alpha and scale share a one-second cycle: at t = 0.25 alpha is 0.5 and scale 1.05, at t =
    // 0.5 they peak at 1 and 1.1, and at t = 1 they are back at 0 and 1.
    tapToPlayText->color.a = screen_math::PingPong(2 * t, 1);
    const float s = 1 + screen_math::PingPong(0.2f * t, 0.1f);
    tapToPlayText->transform().SetLocalScale({s, s, 1});
}

void StartGameplayScreen::OnTapToPlay() {
    GameManager* manager = GameManager::Instance();
    // A tap before the level is placed would start nothing and leave the player without a screen.
    if (!manager || !LevelReady()) return;
    engine::log::Info("Tap to play");
    manager->OnGameStart(true, false);
    gameObject().SetActive(false);
}

void StartGameplayScreen::OnArtefactsButton() { OpenArtefactsPageFromScreen(); }

void StartGameplayScreen::OnCharactersButton() { OpenCharactersPageFromScreen(); }

void StartGameplayScreen::OnSlowMoButton() {
    // The reward action is stored before the advertisement is requested, so it is in place when
    // the reward arrives. It is paired with this screen's object because the lambda captures this.
    OstrelStudiosManager::SubscribedOnRewardDelegate = {[this] { SlowMoRewardForPlayer(); }, gameObject()};
    if (GameManager* manager = GameManager::Instance())
        manager->ButtonActionWithDelay(
            [] {
                // The manager is looked up when the delayed action runs, 0.25 after the press, and
                // a missing one shows no advertisement.
                if (OstrelStudiosManager* ads = OstrelStudiosManager::Instance()) ads->ShowRewardedVideoAd();
            },
            0.25f);
}

void StartGameplayScreen::SlowMoRewardForPlayer() {
    if (PlayerController* player = PlayerController::Instance()) player->TogglePlayerSlowMode(true);
}

}  // namespace tapway
