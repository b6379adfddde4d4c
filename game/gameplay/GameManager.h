/*
 * Holds the state of the current run and is the point where pickups, level roots and screens meet.
 * Jewels and level roots reach it through Instance(): a touched jewel raises the public counters
 * directly, and a level root asks it for a cluster in place of a jewel it has given up. Screen
 * updates leave through the screens link, while the buttons and popups are members inherited from
 * GameplayScreenWiring. Steps that need a wait, such as the change from one level object to the
 * next, are private routines.
 */
#pragma once
// Runs the gameplay scene: places the chapter's levels, starts, completes, fails and revives runs, installs
// the tap control and moves on to the next level, chapter or world.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Singleton.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/gameplay/LevelFlowScreens.h"
#include "game/gameplay/PlayerController.h"

namespace tapway {

class CameraFollowScript;
class CharacterCompanionFollower;
class LevelHolderScript;
class ArtefactsManagementScript;
class TapControlArea;

// The designer-set screens and scene controls come in one wiring value from the screens library.
class GameManager : public engine::Behaviour<GameManager>,
                    public engine::SceneSingleton<GameManager>,
                    public GameplayScreenWiring {
  public:
    engine::Ref<CameraFollowScript> m_CameraFollowScript;
    engine::Ref<engine::Transform> allLevelsHolder;
    engine::Ref<ArtefactsManagementScript> ArtefactsManager;
    engine::Ref<engine::Object> clusterOfJewelsToSpawn;
    std::vector<engine::Ref<engine::Object>> allLevelsObjectsLoaded;
    std::vector<ArrowDir> waypointData;
    // Shared ownership: whoever copied this pointer keeps its list alive even after the member is
    // pointed at another one. It starts as an empty list rather than null, so it can be read
    // before waypoints are loaded.
    WaypointObjectsPtr waypointObjects = std::make_shared<WaypointObjectList>();
    // The level flow's calls on its screens go through this one link.
    engine::Ref<LevelFlowScreens> screens;
    engine::Ref<TapControlArea> playerControlButton;
    engine::Ref<CharacterCompanionFollower> characterFollower;
    engine::Ref<engine::Object> additionalLifeParticle;
    // Raised directly by a touched jewel, whether it lay in a cluster or not. With the jewel's
    // default values one pickup adds 1 here and 5 to GatheredAchivPoints.
    int32_t GatheredDiamonds = 0;
    int32_t GatheredAchivPoints = 0;

    std::vector<engine::Ref<engine::Object>> allCharacterObjects;

    void Awake() override;
    void Start() override;

    void LoadAllLevels();
    void SpawnArtefact();
    void UpdatePlayerDataAndLevel();
    void ReturnWaypointDataToPlayer(engine::Transform* wayArrowsParent);
    // Static, so it works from the parent passed in and has no instance state to read or change;
    // ReturnWaypointDataToPlayer is the member counterpart.
    static std::vector<ArrowDir> ReturnWaypointData(engine::Transform* wayArrowsParent);
    static WaypointObjectsPtr RetrunWaypointObjects(engine::Transform* wayArrowsParent);
    void UpdateGameplayHUD();
    // An ordinary jewel passes 1 when it is touched. Jewels from a cluster skip this call and add
    // just their currency and points.
    void UpdateLevelStatusBar(int count);
    void UpdateCurrentLevelData(int value);
    void OnGameStart(bool isFirstStart, bool isRevive);
    void OnLevelCompleted();
    void OnChapterCompleted();
    void OnWorldCompleted();
    void OnGameOver(bool isRevive);
    void OnGamePauseToggle(bool isPause);
    void UpdateCharacterSpeedByLevel();
    // Called from a level root's first OnEnable, with the position of a jewel that has already
    // left that level's count.
    void SpawnClusterOfJewels(const engine::Vec3& position);
    void RestartScene();
    void GoToMainMenu();

    void OnGamePaused(bool toggle);
    void OnTapSoundButtonOn();
    void OnTapSoundButtonOff();
    void UpdateSoundToggle();
    void OpenArtefactsPage();
    void CloseArtefactsPage();
    void OpenCharactersPage();
    void CloseCharactersPage();
    void ToggleSlowPlayerButton(bool isActive);
    void UpdateCurrencyText();
    void CloseLevelStatsBar();
    void ButtonActionWithDelay(std::function<void()> action, float delay);
    void UpdateCharacter();

    LevelHolderScript* currentLevel() const { return currentLevelHolderScript.get(); }
    // Refers to the live list, not a copy, so iterators must not be kept across a call that can
    // change it.
    const std::vector<engine::Ref<LevelHolderScript>>& levels() const { return allLevelsScripts; }
    engine::Vec3 startPoint() const { return playerStartPoint; }
    int32_t levelJewels() const { return currentLevelJewels; }
    int32_t levelTotalJewels() const { return totalLevelJewels; }
    const std::string& shownCurrency() const { return currencyText_; }
    bool slowButtonsInteractable() const { return slowButtonsInteractable_; }
    int currentCharacter() const { return currentCharacterSelected; }
    engine::Object* placedPortal() const { return portal_.get(); }
    engine::Object* placedArtefact() const { return artefact_.get(); }
    // Called after each completed level with the stars it earned (autoplay report).
    std::function<void(int world, int chapter, int level, int stars)> onLevelRecorded;

  private:
    // Both objects are taken by value, so the routine does not refer back to variables of its
    // caller.
    engine::Routine LevelChangeRoutine(engine::Ref<engine::Object> toDeactivate,
                                       engine::Ref<engine::Object> toActivate);
    void PlayerSetControlAfter(float seconds, bool isInControl);
    engine::Routine PlayerSetControlAfterCo(float seconds, bool isInControl);
    engine::Routine DelayedAction(std::function<void()> action, float delay);
    void AddTapEntry();
    void BindSceneControls();
    void RemoveTapEntry();
    int CurrentLevelIndex() const;

    std::vector<engine::Ref<LevelHolderScript>> allLevelsScripts;
    engine::Ref<LevelHolderScript> currentLevelHolderScript;
    engine::Vec3 playerStartPoint{0, 0.8f, 0};
    float currentTimeScale = 1;
    int32_t currentLevelJewels = 0;
    int32_t totalLevelJewels = 0;
    int32_t currentCharacterSelected = 0;
    std::string currencyText_;
    bool slowButtonsInteractable_ = true;
    bool tapEntryInstalled_ = false;
    engine::Ref<engine::Object> portal_;
    engine::Ref<engine::Object> artefact_;
};

}  // namespace tapway
