/*
 * Runs the gameplay scene: places a chapter's levels end to end, feeds the current level's
 * waypoints to the player, and carries progress, rewards and pauses between runs. Start builds the
 * levels before it fills in the HUD and the character, which both read from them. OnGameStart
 * begins a run, and OnLevelCompleted or OnGameOver settles it. The level index in DataManager
 * selects from `allLevelsScripts` and `allLevelsObjectsLoaded`, so both lists must keep the same
 * order. Taps reach the player through one trigger that is installed after a delay and removed on
 * a loss.
 */
#include "game/gameplay/GameManager.h"

#include "engine/core/CheckedAction.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "game/app/AndroidBackButtonSubscriptionHolder.h"
#include "game/app/LevelLoader.h"
#include "game/core/DataManager.h"
#include "game/gameplay/ArtefactsManagementScript.h"
#include "game/gameplay/CameraFollowScript.h"
#include "game/gameplay/GameplayAnalytics.h"
#include "game/gameplay/GameplayAudio.h"
#include "game/gameplay/LevelHolderScript.h"
#include "game/gameplay/LevelsGameplayManager.h"
#include "game/gameplay/TapControlArea.h"
#include "game/gameplay/WaypointScript.h"
#include "game/gameplay/visuals/CharacterAnimator.h"

namespace tapway {
namespace {

// Added to the previous level's end point to place the next one; it is also the position of the
// first level.
constexpr engine::Vec3 kLevelGap{0, 0, 0.65f};
constexpr engine::Vec3 kPortalOffset{0, 0, 1.89f};

LevelTexts CurrentTexts() {
    DataManager* data = DataManager::Instance();
    if (!data) return AnalyticsLevelTexts(0, 0, 0);
    return AnalyticsLevelTexts(data->CurrentGameplayWorld, data->CurrentGameplayChapter,
                               data->CurrentGameplayLevelLocalIndex);
}

// Prefers the LevelLoader and falls back to the engine's own scene loading when there is no loader
// instance.
void LoadScene(const std::string& name) {
    if (LevelLoader* loader = LevelLoader::Instance()) {
        loader->LoadScene(name);
        return;
    }
    engine::Engine::Get().scenes().LoadScene(name);
}

}  // namespace

void GameManager::Awake() {
    SetInstance(this);
    if (engine::Platform* platform = engine::Platform::Get()) platform->SetScreenSleep(false);
    // The scale found here is what OnGamePauseToggle restores on every resume.
    currentTimeScale = engine::Time::timeScale();
    // Start of the chapter's first level. For later levels UpdatePlayerDataAndLevel replaces it
    // with the end point of the level before.
    playerStartPoint = {0, 0.8f, 0};
    GatheredDiamonds = GatheredAchivPoints = 0;
    BindSceneControls();
}

void GameManager::BindSceneControls() {
    auto bind = [](engine::Ref<engine::ui::Button>& button, std::function<void()> action) {
        if (!button) return;
        button->onClick.AddListener([action = std::move(action)] {
            action();
            gameplay_audio::PlaySound(GameSound::ClickSound);
        });
    };
    auto releaseBackKey = [] {
        if (auto* back = AndroidBackButtonSubscriptionHolder::Instance()) back->UnsubscribeOnBackButton();
    };
    // The buttons may outlive the manager: each action holds it by a checked handle.
    const engine::Ref<GameManager> self(this);
    // The back key is released outside the check on `self`, so that happens even when the manager
    // is already gone.
    bind(artefactsPageBackButton, [self, releaseBackKey] {
        if (self) self->CloseArtefactsPage();
        releaseBackKey();
    });
    bind(charactersPageBackButton, [self, releaseBackKey] {
        if (self) self->CloseCharactersPage();
        releaseBackKey();
    });
    bind(lvlFailedSoundOnButton, engine::CheckedAction(this, &GameManager::OnTapSoundButtonOn));
    bind(lvlFailedSoundOffButton, engine::CheckedAction(this, &GameManager::OnTapSoundButtonOff));
    bind(pauseButton, [self] {
        if (self) self->OnGamePaused(true);
    });
    bind(resumeButton, [self] {
        if (self) self->OnGamePaused(false);
    });
}

// LoadAllLevels has to come before the HUD and the character: the jewel total is read from the
// placed levels, and the character's speed from `currentLevelHolderScript`.
void GameManager::Start() {
    gameplay_audio::SetMusicVolume(1);
    gameplay_audio::PlayGameplayMusic();
    UpdateSoundToggle();
    LoadAllLevels();
    UpdateGameplayHUD();
    UpdateCurrencyText();
    UpdateCharacter();
}

int GameManager::CurrentLevelIndex() const {
    DataManager* data = DataManager::Instance();
    return data ? data->CurrentGameplayLevelLocalIndex : 0;
}

// Places copies of every level of the chapter, then the portal and the artefact, and finally puts
// player and cameras at the start. On an early return `allLevelsScripts` stays as it was, empty on
// first load, and the methods that use it check for that.
void GameManager::LoadAllLevels() {
    LevelsGameplayManager* catalogue = LevelsGameplayManager::Instance();
    DataManager* data = DataManager::Instance();
    if (!catalogue || !data) {
        engine::log::Error("Gameplay scene without a level catalogue or progress store");
        return;
    }
    std::vector<engine::Object*> templates = catalogue->RequestCurrentChapterLevelsPrefab();
    // The saved level index runs up to MaxLevels - 1 and is used directly on the lists, so a
    // chapter of any other size is refused as a whole.
    if (int(templates.size()) != data->MaxLevels) {
        engine::log::Error("Chapter catalogue ", catalogue->CurrentChapterAssetPath(), " holds ",
                           templates.size(), " levels instead of ", data->MaxLevels, "; no level is placed");
        return;
    }
    allLevelsScripts.assign(templates.size(), {});
    allLevelsObjectsLoaded.clear();
    for (size_t i = 0; i < templates.size(); ++i) {
        // Each level hangs on the end of the one before: if level 0 ends at z = 40, level 1 is
        // placed at z = 40.65.
        engine::Vec3 position = kLevelGap;
        if (i > 0 && allLevelsScripts[i - 1]->LevelEndPoint)
            position = allLevelsScripts[i - 1]->LevelEndPoint->position() + kLevelGap;
        engine::Object& level =
            engine::Engine::Get().Instantiate(*templates[i], position, engine::math::Identity());
        // Every copy starts hidden; UpdatePlayerDataAndLevel then shows the current level and, at
        // once or after a delay, the next.
        level.SetActive(false);
        if (allLevelsHolder) level.transform().SetParent(allLevelsHolder.get(), true);
        allLevelsObjectsLoaded.emplace_back(&level);
        allLevelsScripts[i] = level.GetComponent<LevelHolderScript>();
    }
    // Every frame walks every object, templates included; the placed copies are all that is needed now.
    catalogue->ReleaseChapterTemplates();
    // Chapters count from zero: with 10 chapters, chapter 9 gets the world portal and the others
    // the chapter portal.
    engine::Object* portal = data->CurrentGameplayChapter + 1 == data->MaxChapters
                                 ? catalogue->RequestWorldFinishPortal()
                                 : catalogue->RequestChapterFinishPortal();
    LevelHolderScript* last = allLevelsScripts.back().get();
    if (portal && last && last->LevelEndPoint)
        portal_ = &engine::Engine::Get().Instantiate(*portal, last->LevelEndPoint->position() + kPortalOffset,
                                                     engine::math::Identity());
    SpawnArtefact();
    // Sets `playerStartPoint`, so it must run before the player is placed; the camera and the
    // companion jump last because they go to where the player now stands.
    UpdatePlayerDataAndLevel();
    if (PlayerController* player = PlayerController::Instance()) player->SetPlayerPos(playerStartPoint);
    if (m_CameraFollowScript) m_CameraFollowScript->JumpToPlayer();
    if (characterFollower) characterFollower->JumpToStartPos();
}

// Picks a random level for the chapter's artefact, skipping the first two. Nothing is placed if
// the pick lies behind the current level or no template is available.
void GameManager::SpawnArtefact() {
    DataManager* data = DataManager::Instance();
    if (!data || allLevelsScripts.empty()) return;
    const int a = engine::Random::Range(2, data->MaxLevels - 1);
    if (a < 0 || size_t(a) >= allLevelsScripts.size() || !allLevelsScripts[size_t(a)]) return;
    // This call comes before the test against the current level, so its effect on the chosen level
    // happens even when no artefact is placed.
    const engine::Vec3 place = allLevelsScripts[size_t(a)]->ReturnArtefactPosAndRemoveJewel();
    if (a < data->CurrentGameplayLevelLocalIndex) return;
    engine::Object* artefact = ArtefactsManager ? ArtefactsManager->RetrunRequiredArtefact() : nullptr;
    if (artefact) artefact_ = &engine::Engine::Get().Instantiate(*artefact, place, engine::math::Identity());
}

// Makes the saved level index the live one: holder, waypoints, visible levels and start point. For
// index 3 of a longer chapter, level 3 shows at once, while level 2 is hidden and level 4 shown
// 3.5 seconds later. Index 0 has no level to hide, so level 1 is shown straight away.
void GameManager::UpdatePlayerDataAndLevel() {
    if (allLevelsScripts.empty()) return;
    const int L = CurrentLevelIndex();
    const int last = int(allLevelsScripts.size()) - 1;
    if (L < 0 || L > last) return;
    currentLevelHolderScript = allLevelsScripts[size_t(L)];
    ReturnWaypointDataToPlayer(currentLevelHolderScript->LevelWaypointsHolder.get());
    auto levelObject = [&](int i) { return allLevelsObjectsLoaded[size_t(i)]; };
    if (L == 0) {
        if (last > 0 && levelObject(1)) levelObject(1)->SetActive(true);
    } else if (L < last) {
        StartRoutine(LevelChangeRoutine(levelObject(L - 1), levelObject(L + 1)));
    } else {
        StartRoutine(LevelChangeRoutine(levelObject(L - 1), {}));
    }
    if (levelObject(L)) levelObject(L)->SetActive(true);
    if (L > 0 && allLevelsScripts[size_t(L - 1)]->LevelEndPoint)
        playerStartPoint = allLevelsScripts[size_t(L - 1)]->LevelEndPoint->position();
}

// The handles are taken by value so that they live in the coroutine across the wait, and each is
// checked afterwards because its level may be gone by then. An empty handle, as passed for the
// last level, is skipped.
engine::Routine GameManager::LevelChangeRoutine(engine::Ref<engine::Object> toDeactivate,
                                                engine::Ref<engine::Object> toActivate) {
    co_await engine::Wait(3.5);
    if (toDeactivate) toDeactivate->SetActive(false);
    if (toActivate) toActivate->SetActive(true);
}

// Gives one direction per child, in child order. A child without a WaypointScript still counts, as
// Forward, which keeps the indices in step with RetrunWaypointObjects.
std::vector<ArrowDir> GameManager::ReturnWaypointData(engine::Transform* wayArrowsParent) {
    std::vector<ArrowDir> out;
    if (!wayArrowsParent) return out;
    for (engine::Transform* child : wayArrowsParent->children()) {
        WaypointScript* w = child->gameObject().GetComponent<WaypointScript>();
        out.push_back(w ? w->ArrowDirection : ArrowDir::Forward);
    }
    return out;
}

// Collects the children in the same order as ReturnWaypointData and also resets their arrows to
// active and unselected, so calling it again readies a level for another run. Without a parent the
// result is an empty list, not a null pointer.
WaypointObjectsPtr GameManager::RetrunWaypointObjects(engine::Transform* wayArrowsParent) {
    auto out = std::make_shared<WaypointObjectList>();
    if (!wayArrowsParent) return out;
    for (engine::Transform* child : wayArrowsParent->children()) {
        out->emplace_back(child);
        if (WaypointScript* w = child->gameObject().GetComponent<WaypointScript>()) {
            w->SetArrowActive(true);
            w->SetArrowSelected(false, false);
        }
    }
    return out;
}

void GameManager::ReturnWaypointDataToPlayer(engine::Transform* wayArrowsParent) {
    waypointData = ReturnWaypointData(wayArrowsParent);
    waypointObjects = RetrunWaypointObjects(wayArrowsParent);
    if (PlayerController* player = PlayerController::Instance())
        player->ReciveWaypointData(waypointData, waypointObjects);
}

void GameManager::UpdateGameplayHUD() {
    currentLevelJewels = 0;
    if (screens) screens->UpdateStatsOnText();
    UpdateLevelStatusBar(0);
    UpdateCurrentLevelData(0);
}

// Adds to the running jewel count; zero just redraws the bar.
void GameManager::UpdateLevelStatusBar(int count) {
    currentLevelJewels += count;
    if (screens) screens->UpdateProgressBar(totalLevelJewels, currentLevelJewels);
}

// Moves the saved position on by `value` levels and resets the jewel count; zero records nothing
// and only reloads the current level's figures. Overflow carries upwards: with 24 levels and 10
// chapters, world 0, chapter 9, level 23 plus one becomes world 1, chapter 0, level 0. After the
// last world it stays on the very last level.
void GameManager::UpdateCurrentLevelData(int value) {
    DataManager* data = DataManager::Instance();
    if (!data) return;
    int w = data->CurrentGameplayWorld, c = data->CurrentGameplayChapter,
        l = data->CurrentGameplayLevelLocalIndex + value;
    if (l > data->MaxLevels - 1) {
        c += 1;
        l = 0;
        if (c > data->MaxChapters - 1) {
            if (w + 1 <= data->MaxWorlds - 1) {
                w += 1;
                c = 0;
                l = 0;
            } else {
                w = data->MaxWorlds - 1;
                c = data->MaxChapters - 1;
                l = data->MaxLevels - 1;
            }
        }
    }
    // Recording must come before the indices below are overwritten, since it concerns the level
    // just finished. Its position is copied first so that `onLevelRecorded` receives that level
    // and not the next. Without screens the star count is passed as -1.
    if (value > 0) {
        const int stars = screens ? screens->StarsActivated() : -1;
        const int world = data->CurrentGameplayWorld, chapter = data->CurrentGameplayChapter,
                  level = data->CurrentGameplayLevelLocalIndex;
        data->UpdateLevelLockState(value);
        data->UpdateLevelStarsData(stars);
        if (onLevelRecorded) onLevelRecorded(world, chapter, level, stars);
    }
    data->CurrentGameplayLevelLocalIndex = l;
    data->CurrentGameplayLevelIndex += value;
    data->CurrentGameplayChapter = c;
    data->CurrentGameplayWorld = w;
    currentLevelJewels = 0;
    // A negative index turns into a huge size_t and fails the bound, so one comparison covers both
    // ends.
    if (size_t(l) < allLevelsScripts.size() && allLevelsScripts[size_t(l)])
        totalLevelJewels = allLevelsScripts[size_t(l)]->TotalJewels;
}

// Serves first start, retry and revive alike. All three hand over the waypoints and put the player
// at the start point; a revive keeps the gathered rewards, jewel count and pickups, while the
// others reset them.
void GameManager::OnGameStart(bool isFirstStart, bool isRevive) {
    PlayerController* player = PlayerController::Instance();
    if (screens) screens->ToggleHighLightInfo(false);
    // Lifts the pause that a lost run leaves behind, both the time scale and the block on the
    // player.
    OnGamePauseToggle(false);
    if (!currentLevelHolderScript) {
        engine::log::Error("No level to start");
        return;
    }
    ReturnWaypointDataToPlayer(currentLevelHolderScript->LevelWaypointsHolder.get());
    if (player) player->OnRetryStateGameplay(playerStartPoint);
    if (m_CameraFollowScript) {
        // On the first start the camera is not moved at once; it begins following from wherever it
        // is.
        if (!isFirstStart) m_CameraFollowScript->JumpToPlayer();
        m_CameraFollowScript->FollowTarget = true;
    }
    if (screens) screens->StartCountdownForGame();
    if (isRevive) {
        if (additionalLifeParticle) additionalLifeParticle->SetActive(false);
        // A revived player gets control back after 0.7 seconds; a fresh run waits 2.5.
        PlayerSetControlAfter(0.7f, true);
    } else {
        UpdateGameplayHUD();
        currentLevelHolderScript->RestorePickableObjects();
        GatheredDiamonds = GatheredAchivPoints = 0;
        PlayerSetControlAfter(2.5f, true);
        if (additionalLifeParticle) additionalLifeParticle->SetActive(true);
    }
    DataManager* data = DataManager::Instance();
    // The pause button is revealed only once the tutorial is marked as played.
    if (data && data->CurrentGlobalData.PlayedTutorial == 1 && pauseButton)
        pauseButton->gameObject().SetActive(true);
    gameplay_analytics::LevelStartedEvent(CurrentTexts());
}

// Installs or removes the tap trigger after a delay. The two routines have separate names, so
// stopping a waiting install does not touch a removal.
void GameManager::PlayerSetControlAfter(float seconds, bool isInControl) {
    // A loss or revive cancels an install still waiting, so no run ever gets two entries.
    if (!isInControl) StopRoutine("TapControlInstall");
    StartRoutine(isInControl ? "TapControlInstall" : "TapControlRemove",
                 PlayerSetControlAfterCo(seconds, isInControl));
}

engine::Routine GameManager::PlayerSetControlAfterCo(float seconds, bool isInControl) {
    co_await engine::Wait(seconds);
    if (isInControl)
        AddTapEntry();
    else
        RemoveTapEntry();
}

// The flag makes a second call do nothing; two triggers would turn one tap into two move requests.
// The player is looked up at each tap, not captured, and a paused player ignores the tap.
void GameManager::AddTapEntry() {
    if (!playerControlButton || tapEntryInstalled_) return;
    playerControlButton->triggers.push_back([] {
        PlayerController* player = PlayerController::Instance();
        if (player && !player->NoPlayerFunctionality) player->RequestNextMove(false);
    });
    tapEntryInstalled_ = true;
}

// Takes the entry off the front of the list, so it relies on the manager's trigger being the first
// one there.
void GameManager::RemoveTapEntry() {
    if (!playerControlButton || !tapEntryInstalled_ || playerControlButton->triggers.empty()) return;
    playerControlButton->triggers.erase(playerControlButton->triggers.begin());
    tapEntryInstalled_ = false;
}

void GameManager::OnLevelCompleted() {
    DataManager* data = DataManager::Instance();
    PlayerController* player = PlayerController::Instance();
    if (!data) return;
    // The texts are taken before UpdateCurrentLevelData moves the indices, so the event names the
    // level that was finished.
    const LevelTexts texts = CurrentTexts();
    UpdateCurrentLevelData(1);
    UpdateLevelStatusBar(0);
    if (screens) screens->UpdateStatsOnText();
    UpdatePlayerDataAndLevel();
    gameplay_analytics::LevelProgressionEvent(true, texts);
    // The character's bonus has to join the gathered diamonds before they are paid out. They are
    // cleared only after the finish screen has been updated.
    if (player) GatheredDiamonds += player->ReturnCharacterDiamondsBonus();
    data->UpdateCurrencyPoints(GatheredDiamonds);
    data->UpdateAchievementPoints(GatheredAchivPoints);
    if (screens) screens->UpdateOnLevelFinishedInfo();
    GatheredDiamonds = GatheredAchivPoints = 0;
    // `currentLevelHolderScript` already points at the new level here, so the player takes on that
    // level's speed.
    UpdateCharacterSpeedByLevel();
    UpdateCurrencyText();
    if (engine::Platform* platform = engine::Platform::Get()) platform->Vibrate();
    if (player) player->HasUsedExtraLife = false;
    if (additionalLifeParticle) additionalLifeParticle->SetActive(true);
}

// OnLevelCompleted carries the saved position into the next chapter, and reloading the scene then
// builds that chapter's levels.
void GameManager::OnChapterCompleted() {
    if (screens) screens->HideLevelCompleteInfo();
    OnLevelCompleted();
    RestartScene();
}

void GameManager::OnWorldCompleted() {
    if (screens) screens->HideLevelCompleteInfo();
    OnLevelCompleted();
    GoToMainMenu();
}

// A revive drops the tap trigger, restarts the run and returns early, with no fail screen or
// event. A real loss pauses the game, shows the fail screen and reports the level as failed.
void GameManager::OnGameOver(bool isRevive) {
    PlayerController* player = PlayerController::Instance();
    if (isRevive) {
        PlayerSetControlAfter(0, false);
        OnGameStart(false, true);
        // Must follow OnGameStart, which has just put the player back at the level's start.
        if (player) player->JumpToClosestPoint();
        return;
    }
    if (m_CameraFollowScript) m_CameraFollowScript->FollowTarget = false;
    OnGamePauseToggle(true);
    if (screens) screens->ShowLevelFailedScreen();
    const int L = CurrentLevelIndex();
    if (L > 0 && size_t(L - 1) < allLevelsObjectsLoaded.size() && allLevelsObjectsLoaded[size_t(L - 1)])
        allLevelsObjectsLoaded[size_t(L - 1)]->SetActive(false);
    if (screens) screens->ToggleHighLightInfo(true);
    gameplay_audio::SetMusicVolume(0.4f);
    UpdateCharacterSpeedByLevel();
    gameplay_analytics::LevelProgressionEvent(false, CurrentTexts());
    if (pauseButton) pauseButton->gameObject().SetActive(false);
    PlayerSetControlAfter(0, false);
    if (player) player->HasUsedExtraLife = false;
}

// The single switch for pausing: time scale and `NoPlayerFunctionality` change together, so taps
// are ignored while time stands still.
void GameManager::OnGamePauseToggle(bool isPause) {
    engine::Time::SetTimeScale(isPause ? 0.0f : currentTimeScale);
    if (PlayerController* player = PlayerController::Instance()) player->NoPlayerFunctionality = isPause;
}

// Applies the current level's speed and ends slow mode, so a slowdown does not carry over into the
// next run.
void GameManager::UpdateCharacterSpeedByLevel() {
    PlayerController* player = PlayerController::Instance();
    if (!player || !currentLevelHolderScript) return;
    player->UpdateCharacterSpeed(currentLevelHolderScript->PlayerSpeedInThisLevel);
    player->TogglePlayerSlowMode(false);
}

void GameManager::SpawnClusterOfJewels(const engine::Vec3& position) {
    if (clusterOfJewelsToSpawn)
        engine::Engine::Get().Instantiate(*clusterOfJewelsToSpawn, position, engine::math::Identity());
    // The total is read again after the spawn so that the progress bar works with the level's
    // present figure.
    const int L = CurrentLevelIndex();
    if (size_t(L) < allLevelsScripts.size() && allLevelsScripts[size_t(L)])
        totalLevelJewels = allLevelsScripts[size_t(L)]->TotalJewels;
}

void GameManager::RestartScene() {
    if (PlayerController* player = PlayerController::Instance()) player->PlayerPlayState(false);
    LoadScene("Gameplay");
}

void GameManager::GoToMainMenu() {
    // Resumes first, so that the menu is not loaded with a time scale of zero.
    OnGamePauseToggle(false);
    if (PlayerController* player = PlayerController::Instance()) player->PlayerPlayState(false);
    if (DataManager* data = DataManager::Instance()) data->MainMenuStartPage = 1;
    LoadScene("MainMenu");
}

// Besides stopping time, it hides the tap area during the pause, which keeps taps on the pause
// screen from reaching it.
void GameManager::OnGamePaused(bool toggle) {
    OnGamePauseToggle(toggle);
    if (screens) screens->ToggleHighLightInfo(toggle);
    if (gamePausedObj) gamePausedObj->SetActive(toggle);
    if (playerControlButton) playerControlButton->gameObject().SetActive(!toggle);
}

void GameManager::OnTapSoundButtonOn() {
    if (DataManager* data = DataManager::Instance()) data->CurrentGlobalData.SoundValue = 1;
    UpdateSoundToggle();
}

void GameManager::OnTapSoundButtonOff() {
    if (DataManager* data = DataManager::Instance()) data->CurrentGlobalData.SoundValue = 0;
    UpdateSoundToggle();
}

// Shows the stored choice on both buttons and mutes the music to match. Without a DataManager the
// sound counts as off.
void GameManager::UpdateSoundToggle() {
    DataManager* data = DataManager::Instance();
    const bool on = data && data->CurrentGlobalData.SoundValue == 1;
    auto colour = [](engine::Ref<engine::ui::Button>& button, const engine::Vec4& c) {
        if (!button) return;
        if (auto* text = button->gameObject().GetComponent<engine::ui::Text>()) text->color = c;
    };
    colour(lvlFailedSoundOnButton, on ? audioOnTextEnabledColor : lvlFailedTextDisabledColor);
    colour(lvlFailedSoundOffButton, on ? lvlFailedTextDisabledColor : audioOnTextEnabledColor);
    gameplay_audio::MuteMusic(!on);
}

void GameManager::OpenArtefactsPage() {
    if (screens) screens->ShowArtefactsPage(true);
    gameplay_audio::PlaySound(GameSound::ClickSound);
}

void GameManager::CloseArtefactsPage() {
    if (screens) screens->ShowArtefactsPage(false);
}

void GameManager::OpenCharactersPage() {
    if (screens) screens->ShowCharactersPage(true);
    gameplay_audio::PlaySound(GameSound::ClickSound);
}

void GameManager::CloseCharactersPage() {
    if (screens) screens->ShowCharactersPage(false);
}

// `isActive` refers to the slowdown: while it is on, the buttons cannot be pressed and their
// labels are hidden.
void GameManager::ToggleSlowPlayerButton(bool isActive) {
    slowButtonsInteractable_ = !isActive;
    for (auto& button : slowPlayerButtons)
        if (button) button->interactable = !isActive;
    for (auto& label : slowPlayerAdTexts)
        if (label) label->SetActive(!isActive);
}

// Without a DataManager the last known amount stays on display.
void GameManager::UpdateCurrencyText() {
    if (DataManager* data = DataManager::Instance())
        currencyText_ = std::to_string(data->CurrentGlobalData.CurrencyPoints);
    if (currencyText) currencyText->text = currencyText_;
}

void GameManager::CloseLevelStatsBar() {
    OnGamePauseToggle(false);
    if (screens) screens->CloseStatsBar();
}

void GameManager::ButtonActionWithDelay(std::function<void()> action, float delay) {
    gameplay_audio::PlaySound(GameSound::ClickSound);
    StartRoutine(DelayedAction(std::move(action), delay));
}

// Waits in real time, so a delayed button action still fires when the game is paused with a time
// scale of zero. The action is held by value so that it outlives the caller.
engine::Routine GameManager::DelayedAction(std::function<void()> action, float delay) {
    co_await engine::WaitRealtime(delay);
    if (action) action();
}

// Shows the selected character alone and passes its power, animator and footsteps to the player. A
// stored choice outside 0 to 8 falls back to 0.
void GameManager::UpdateCharacter() {
    DataManager* data = DataManager::Instance();
    PlayerController* player = PlayerController::Instance();
    currentCharacterSelected = data ? data->CurrentGlobalData.SelectedCharacter : 0;
    if (currentCharacterSelected < 0 || currentCharacterSelected > 8) currentCharacterSelected = 0;
    CharacterAnimator* animator = nullptr;
    // All models are hidden first, so exactly one remains visible whichever was shown before.
    for (auto& o : allCharacterObjects)
        if (o) o->SetActive(false);
    if (size_t(currentCharacterSelected) < allCharacterObjects.size() &&
        allCharacterObjects[size_t(currentCharacterSelected)]) {
        engine::Object& shown = *allCharacterObjects[size_t(currentCharacterSelected)];
        shown.SetActive(true);
        animator = shown.GetComponentInChildren<CharacterAnimator>(true);
    }
    if (player) player->ReturnAndSetPlayerPowerType(currentCharacterSelected);
    UpdateCharacterSpeedByLevel();
    if (player) player->UpdateAnimatorOnNewSelected(animator);
    // The companion goes with character 8 and is hidden for the others.
    if (characterFollower) characterFollower->gameObject().SetActive(currentCharacterSelected == 8);
    if (player) player->UpdateCharacterFootsteps(currentCharacterSelected);
}

}  // namespace tapway
