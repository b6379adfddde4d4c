#pragma once
// The running character: constant forward motion, taps that turn to absolute headings or jump, the two ways
// a run is lost, start and revive placement, finish centring and the selected character's power.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Singleton.h"
#include "engine/core/Transform.h"
#include "game/audio/CharacterFootstepSounds.h"
#include "game/characters/catalogue/CharacterCatalogue.h"
#include "game/gameplay/levels/ArrowDir.h"
#include "game/gameplay/visuals/CharacterAnimator.h"
#include "game/gameplay/visuals/GameplayVisuals.h"

namespace engine {
class Rigidbody;
}

namespace tapway {

using WaypointObjectList = std::vector<engine::Ref<engine::Transform>>;
using WaypointObjectsPtr = std::shared_ptr<WaypointObjectList>;

class PlayerController : public engine::Behaviour<PlayerController>,
                         public engine::SceneSingleton<PlayerController> {
  public:
    using PlayerPowerType = CharacterPower;  // the power of the character's catalogue row
    // Why the last run was lost, for the cue that shows it.
    enum class LostRunCause { None, Fall, EarlyJump };

    PlayerPowerType playerPowerType = PlayerPowerType::None;
    int32_t playerPowerAmount = 0;  // the row's amount of that power
    float speed = 2;
    float jumpHeight = 15;
    float gravity = 70;
    bool NoPlayerFunctionality = false;
    ArrowDir CurrentDirection = ArrowDir::Forward;
    std::vector<ArrowDir> waypointData;
    // Must not be null, since the methods dereference it without a check; use an empty list for
    // "no waypoints".
    WaypointObjectsPtr waypointObjects = std::make_shared<WaypointObjectList>();
    engine::Ref<CharacterAnimator> playerAnimator;
    engine::Ref<CharacterFootstepSounds> characterSoundsScript;
    engine::Ref<GlowEmitter> onPlayerSlowParticle;
    bool HasSlowMo = false;
    // The retry methods leave this set, so the extra life is offered once unless a caller resets
    // it.
    bool HasUsedExtraLife = false;

    void Awake() override;
    void Update() override;

    void RequestNextMove(bool moveForTutorial);
    void ReciveWaypointData(const std::vector<ArrowDir>& wpData, WaypointObjectsPtr wpObj);
    void PlayerPlayState(bool canPlay);
    void UpdateCharacterSpeed(float newSpeed);
    void TogglePlayerSlowMode(bool isSlowMode);
    void ReturnAndSetPlayerPowerType(int characterIndex);
    int ReturnCharacterDiamondsBonus() const;
    void UpdateAnimatorOnNewSelected(CharacterAnimator* animator);
    void UpdateCharacterFootsteps(int characterIndex);
    void SetPlayerPos(const engine::Vec3& startPoint);
    // Returns before the new run is ready: the rest of the reset waits in a routine for waypoint
    // data.
    void OnRetryStateGameplay(const engine::Vec3& startPoint);
    void OnRetryState();
    void JumpToClosestPoint();
    void OnLevelFinished(const engine::Vec3& finishTriggerPos, bool isLevelFinish);
    void OnChapterFinished();
    void OnWorldFinished();
    void OnGameOver();

    static PlayerPowerType PowerOfCharacter(int characterIndex, CharacterTable table = kCharacterCatalogue);
    static float HeadingYaw(ArrowDir direction);

    float characterSpeedNow() const { return characterSpeed; }
    bool isJumping() const { return jumping; }
    engine::Vec3 lastDeathPos() const { return playerLastDeathPos; }
    engine::Rigidbody* body() const;
    // Runs lost since the scene started (both failures and revives).
    int lostRuns() const { return lostRuns_; }
    LostRunCause lostRunCause() const { return lostRunCause_; }
    // The Jump waypoint tapped too early, where the last run was lost that way.
    engine::Vec3 earlyJumpWaypoint() const { return earlyJumpWaypoint_; }

  private:
    void LoseRun(LostRunCause cause);
    void SkipPassedWaypoint();
    void RemoveCurrentWaypoint();
    void SetCurrentWaypointSelected(size_t index, bool withParticle);
    void SetFootsteps(bool on);
    engine::Routine JumpRoutine();
    engine::Routine RetryPlacementRoutine(engine::Vec3 startPoint);
    engine::Routine CentreOnFinishRoutine(engine::Vec3 finish);

    engine::Ref<engine::Rigidbody> playerRigidbody;
    engine::Vec3 playerVelocity{0};
    float characterSpeed = 2;
    bool jumping = false;
    ArrowDir lastDirOnJump = ArrowDir::Forward;
    engine::Vec3 playerLastDeathPos{0};
    engine::Vec3 jumpTakeOff_{0};
    // A run is lost once per start placement, however often the checks fire after it.
    bool runLost_ = false;
    int lostRuns_ = 0;
    LostRunCause lostRunCause_ = LostRunCause::None;
    engine::Vec3 earlyJumpWaypoint_{0};
};

}  // namespace tapway
