/*
 * Moves the player along its heading each frame, turns or jumps it at waypoints on request, and
 * ends the run on a fall or an early jump. waypointData and waypointObjects are parallel lists
 * whose front is the next move; they are filled, shortened and emptied together. RequestNextMove
 * either turns at once or starts JumpRoutine. Both ways of losing meet in LoseRun, which acts once
 * until a retry rearms it, and play then needs new waypoints from ReciveWaypointData.
 */
#include "game/gameplay/PlayerController.h"

#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Platform.h"
#include "game/core/DataManager.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/GameplayAnalytics.h"
#include "game/gameplay/GameplayAudio.h"
#include "game/gameplay/WaypointScript.h"

namespace tapway {
namespace {

WaypointScript* WaypointOf(const engine::Ref<engine::Transform>& t) {
    return t ? t->gameObject().GetComponent<WaypointScript>() : nullptr;
}

bool PlayedTutorial() {
    DataManager* data = DataManager::Instance();
    return data && data->CurrentGlobalData.PlayedTutorial == 1;
}

}  // namespace

PlayerController::PlayerPowerType PlayerController::PowerOfCharacter(int characterIndex,
                                                                     CharacterTable table) {
    return CharacterRow(characterIndex, table).power;
}

// Degrees about the vertical axis. Jump has no heading of its own and gives 0 like Forward, so a
// caller placing the player at a jump has to pass the last real heading.
float PlayerController::HeadingYaw(ArrowDir direction) {
    switch (direction) {
        case ArrowDir::Right:
            return 90.0f;
        case ArrowDir::Left:
            return -90.0f;
        default:
            return 0.0f;
    }
}

engine::Rigidbody* PlayerController::body() const { return playerRigidbody.get(); }

void PlayerController::Awake() {
    SetInstance(this);
    // Fetched before PlayerPlayState, which needs the body to make it kinematic.
    playerRigidbody = GetComponent<engine::Rigidbody>();
    UpdateCharacterSpeed(speed);
    PlayerPlayState(false);
}

// Horizontal velocity is rebuilt from the heading each frame, while the vertical part is carried
// over from the body, so that jumps and falls develop over several frames under the gravity
// subtracted here.
void PlayerController::Update() {
    const engine::Vec3 forward = transform().forward() * characterSpeed;
    engine::Vec3 velocity{forward.x, forward.y, forward.z};
    if (playerRigidbody) velocity.y += playerRigidbody->velocity().y;
    velocity.y -= gravity * engine::Time::deltaTime();
    if (playerRigidbody) playerRigidbody->SetVelocity(velocity);
    playerVelocity = velocity;
    if (!NoPlayerFunctionality) {
        SkipPassedWaypoint();
        if (transform().position().y < 0) OnGameOver();
    }
}

// Drops a waypoint the player ran past without a move. Only z is compared, with 0.8 of slack: a
// waypoint at z 5 goes once the player is beyond 5.8, but moving past it sideways does not remove
// it.
void PlayerController::SkipPassedWaypoint() {
    if (waypointObjects->empty()) return;
    const engine::Ref<engine::Transform>& current = waypointObjects->front();
    if (current && current->position().z < transform().position().z - 0.8f) RemoveCurrentWaypoint();
}

void PlayerController::SetCurrentWaypointSelected(size_t index, bool withParticle) {
    if (!GameManager::Instance() || index >= waypointObjects->size()) return;
    if (WaypointScript* w = WaypointOf((*waypointObjects)[index])) w->SetArrowSelected(true, withParticle);
}

// Both lists lose their front together, since an index has to mean the same waypoint in each. The
// object list is shared with whoever passed it in, so the removal shows there too.
void PlayerController::RemoveCurrentWaypoint() {
    if (waypointData.empty() || waypointObjects->empty()) return;
    waypointData.erase(waypointData.begin());
    if (WaypointScript* w = WaypointOf(waypointObjects->front())) w->SetArrowActive(false);
    waypointObjects->erase(waypointObjects->begin());
    if (waypointObjects->empty()) return;
    SetCurrentWaypointSelected(0, true);
    if (waypointObjects->size() >= 2) {
        const auto& a = (*waypointObjects)[0];
        const auto& b = (*waypointObjects)[1];
        if (a && b && engine::math::Distance(a->position(), b->position()) == 0.0f)
            SetCurrentWaypointSelected(1, false);
    }
}

// A turn is taken at any distance and uses up its waypoint at once, whereas a jump must be
// requested within 1.0 of its waypoint or the run is lost. A jump requested during another leaves
// its waypoint in place. Until the tutorial has been played, only requests made for it are obeyed.
void PlayerController::RequestNextMove(bool moveForTutorial) {
    if (!moveForTutorial && !PlayedTutorial()) return;
    if (waypointData.empty() || waypointObjects->empty()) return;
    const ArrowDir direction = waypointData.front();
    if (direction == ArrowDir::Jump) {
        gameplay_audio::PlaySound(GameSound::CharacterJumpSound);
    } else {
        // Jump is kept out of CurrentDirection because JumpRoutine measures its travel along this
        // heading.
        CurrentDirection = direction;
        gameplay_audio::PlaySound(GameSound::CharacterTurnSound);
    }
    characterSpeed = speed;
    if (direction != ArrowDir::Jump) {
        transform().SetRotation(engine::math::Yaw(HeadingYaw(direction)));
        RemoveCurrentWaypoint();
        return;
    }
    if (jumping) return;
    const engine::Ref<engine::Transform>& current = waypointObjects->front();
    if (current && engine::math::Distance(transform().position(), current->position()) > 1.0f) {
        if (!runLost_) earlyJumpWaypoint_ = current->position();
        LoseRun(LostRunCause::EarlyJump);
        return;
    }
    StartRoutine("JumpRoutine", JumpRoutine());
    RemoveCurrentWaypoint();
}

engine::Routine PlayerController::JumpRoutine() {
    jumping = true;
    SetFootsteps(false);
    jumpTakeOff_ = transform().position();
    characterSpeed = 3.5f;
    if (playerRigidbody) {
        engine::Vec3 v = playerRigidbody->velocity();
        // jumpHeight is used as an upward velocity, added to what the body already has.
        v.y += jumpHeight;
        playerRigidbody->SetVelocity(v);
    }
    if (playerAnimator) playerAnimator->SetTrigger("JumpAnimationTrigger");
    lastDirOnJump = CurrentDirection;
    co_await engine::WaitUntil([this] {
        if (CurrentDirection != lastDirOnJump) return true;
        const engine::Vec3 p = transform().position();
        switch (lastDirOnJump) {
            case ArrowDir::Right:
                return p.x > jumpTakeOff_.x + 1.5f;
            case ArrowDir::Left:
                return p.x < jumpTakeOff_.x - 1.5f;
            default:
                return p.z > jumpTakeOff_.z + 1.5f;
        }
    });
    jumping = false;
    characterSpeed = speed;
    SetFootsteps(true);
    co_await engine::NextFrame();
}

void PlayerController::ReciveWaypointData(const std::vector<ArrowDir>& wpData, WaypointObjectsPtr wpObj) {
    waypointData = wpData;
    // A null list becomes an empty one because the other methods read the list without a null
    // test.
    waypointObjects = wpObj ? std::move(wpObj) : std::make_shared<WaypointObjectList>();
    SetCurrentWaypointSelected(0, true);
}

void PlayerController::SetFootsteps(bool on) {
    if (characterSoundsScript) characterSoundsScript->SetEnabled(on);
}

void PlayerController::PlayerPlayState(bool canPlay) {
    if (playerRigidbody) playerRigidbody->SetKinematic(!canPlay);
    NoPlayerFunctionality = !canPlay;
    SetFootsteps(canPlay);
    if (playerAnimator) playerAnimator->SetBool("IdleAnimationBool", !canPlay);
}

// speed holds the value after the power's reduction: a share of 0.5 turns 2 into 1, while
// footsteps and animation get the full 2. Set the power first, since changing it does not
// recompute the speed.
void PlayerController::UpdateCharacterSpeed(float newSpeed) {
    const float f = SlowShare(playerPowerType, playerPowerAmount);
    speed = characterSpeed = newSpeed - f * newSpeed;
    if (characterSoundsScript) characterSoundsScript->CharacterSpeed = newSpeed;
    if (playerAnimator) playerAnimator->SetFloat("WalkSpeed", newSpeed);
}

// Switching on runs at 2, less the power's share. Switching off leaves the speed alone, so the
// level's speed has to be set again through UpdateCharacterSpeed.
void PlayerController::TogglePlayerSlowMode(bool isSlowMode) {
    GameManager* manager = GameManager::Instance();
    if (onPlayerSlowParticle) onPlayerSlowParticle->SetEmission(isSlowMode);
    if (isSlowMode) {
        UpdateCharacterSpeed(2);
        HasSlowMo = true;
        if (manager) manager->ToggleSlowPlayerButton(true);
        gameplay_analytics::OnCustomLogEvent("Reward from ad : SlowMode");
    } else {
        HasSlowMo = false;
        if (manager) manager->ToggleSlowPlayerButton(false);
    }
}

void PlayerController::ReturnAndSetPlayerPowerType(int characterIndex) {
    const CharacterEntry& row = CharacterRow(characterIndex);
    playerPowerType = row.power;
    playerPowerAmount = row.powerAmount;
}

int PlayerController::ReturnCharacterDiamondsBonus() const {
    return DiamondsBonus(playerPowerType, playerPowerAmount);
}

void PlayerController::UpdateAnimatorOnNewSelected(CharacterAnimator* animator) {
    playerAnimator = animator;
    if (!animator) return;
    animator->SetBool("IdleAnimationBool", true);
    animator->SetFloat("WalkSpeed", speed);
}

void PlayerController::UpdateCharacterFootsteps(int characterIndex) {
    if (characterSoundsScript) characterSoundsScript->UpdateFootStepsSounds(characterIndex);
}

void PlayerController::SetPlayerPos(const engine::Vec3& startPoint) {
    // Only x and z come from the start point; the height is fixed.
    transform().SetPositionAndRotation({startPoint.x, 0.8f, startPoint.z}, engine::math::Identity());
}

void PlayerController::OnRetryStateGameplay(const engine::Vec3& startPoint) {
    PlayerPlayState(false);
    StartRoutine("RetryPlacement", RetryPlacementRoutine(startPoint));
}

engine::Routine PlayerController::RetryPlacementRoutine(engine::Vec3 startPoint) {
    // A jump still in the air from the lost run must not cut short the next run's jumps.
    StopRoutine("JumpRoutine");
    runLost_ = false;
    lostRunCause_ = LostRunCause::None;
    CurrentDirection = ArrowDir::Forward;
    SetPlayerPos(startPoint);
    // LoseRun emptied the moves, so after a loss this waits for ReciveWaypointData. Stopping
    // JumpRoutine skipped its ending, which is why jumping and the speed are put back afterwards.
    co_await engine::WaitUntil([this] { return !waypointData.empty(); });
    characterSpeed = speed;
    jumping = false;
    co_await engine::NextFrame();
}

void PlayerController::OnRetryState() {
    StopRoutine("JumpRoutine");
    runLost_ = false;
    lostRunCause_ = LostRunCause::None;
    if (playerRigidbody) playerRigidbody->SetKinematic(true);
    characterSpeed = speed;
    jumping = false;
    transform().SetPositionAndRotation({0, 0.8f, -0.6f}, engine::math::Identity());
    CurrentDirection = ArrowDir::Forward;
}

// Puts the player on the waypoint nearest to where the run was lost. New waypoints must have
// arrived first, as losing emptied the lists.
void PlayerController::JumpToClosestPoint() {
    if (waypointObjects->empty() || waypointData.empty()) return;
    size_t nearest = 0;
    float best = std::numeric_limits<float>::max();
    for (size_t i = 0; i < waypointObjects->size(); ++i) {
        const auto& w = (*waypointObjects)[i];
        if (!w) continue;
        const float d = engine::math::Distance(w->position(), playerLastDeathPos);
        if (d < best) {
            best = d;
            nearest = i;
        }
    }
    const engine::Vec3 target = (*waypointObjects)[nearest]->position() + engine::Vec3(0, 0.32f, 0);
    ArrowDir heading = ArrowDir::Forward;
    if (waypointData[nearest] == ArrowDir::Jump) {
        // Looks back for the last move that is not a jump: with Right, Jump, Jump and the third
        // one nearest, the heading is Right and the yaw 90. With none before it, the heading stays
        // Forward.
        for (size_t i = nearest; i-- > 0;) {
            if (waypointData[i] != ArrowDir::Jump) {
                heading = waypointData[i];
                break;
            }
        }
        // The jump's end test reads the heading, so it must match the yaw set here.
        CurrentDirection = heading;
    }
    transform().SetPositionAndRotation(target, engine::math::Yaw(HeadingYaw(heading)));
    // Brings the nearest waypoint to the front. A turn there is then requested at once, while a
    // jump is left for the player.
    for (size_t i = 0; i < nearest; ++i) RemoveCurrentWaypoint();
    if (!waypointData.empty() && waypointData.front() != ArrowDir::Jump) RequestNextMove(false);
}

engine::Routine PlayerController::CentreOnFinishRoutine(engine::Vec3 finish) {
    // The side is fixed before the loop, so the push ends once the player crosses the finish's x
    // instead of swinging about it. It is repeated each frame because Update rebuilds the sideways
    // velocity.
    const bool startedLower = transform().position().x < finish.x;
    while (startedLower ? transform().position().x < finish.x : transform().position().x > finish.x) {
        const float push = (startedLower ? 30.0f : -30.0f) * engine::Time::deltaTime();
        if (playerRigidbody)
            playerRigidbody->AddForce(transform().right() * push, engine::ForceMode::Impulse);
        co_await engine::NextFrame();
    }
    co_await engine::NextFrame();
}

void PlayerController::OnLevelFinished(const engine::Vec3& finishTriggerPos, bool isLevelFinish) {
    // A zero position means no centring.
    if (finishTriggerPos != engine::Vec3(0))
        StartRoutine("OnLevelCompleteReposition", CentreOnFinishRoutine(finishTriggerPos));
    if (!isLevelFinish) return;
    engine::log::Info("LEVEL COMPLETE !");
    if (GameManager* manager = GameManager::Instance()) manager->OnLevelCompleted();
}

void PlayerController::OnChapterFinished() {
    if (GameManager* manager = GameManager::Instance()) manager->OnChapterCompleted();
    engine::log::Info("CHAPTER COMPLETE !");
}

void PlayerController::OnWorldFinished() {
    if (GameManager* manager = GameManager::Instance()) manager->OnWorldCompleted();
    engine::log::Info("WORLD COMPLETE !");
}

void PlayerController::OnGameOver() { LoseRun(LostRunCause::Fall); }

void PlayerController::LoseRun(LostRunCause cause) {
    if (runLost_) return;
    runLost_ = true;
    ++lostRuns_;
    // Set before the level flow hears of it: the failed screen it opens shows the cause at once.
    lostRunCause_ = cause;
    DataManager* data = DataManager::Instance();
    if (data && data->CurrentGlobalData.SoundValue == 1)
        if (engine::Platform* platform = engine::Platform::Get()) platform->Vibrate();
    NoPlayerFunctionality = true;
    // Empty lists make further move requests do nothing. The object list is replaced, not cleared,
    // so another holder of the old one keeps its waypoints.
    waypointData = {};
    waypointObjects = std::make_shared<WaypointObjectList>();
    // Recorded before the level flow is told, so that a revive started from there finds the right
    // place for JumpToClosestPoint.
    playerLastDeathPos = transform().position();
    if (GameManager* manager = GameManager::Instance()) {
        // The flag is set after the call, so the level flow still sees the extra life as unused
        // while it handles this loss.
        if (!HasUsedExtraLife && playerPowerType == PlayerPowerType::ExtraLife) {
            manager->OnGameOver(true);
            HasUsedExtraLife = true;
        } else {
            manager->OnGameOver(false);
        }
    }
    gameplay_audio::PlaySound(GameSound::LoseLevel);
    engine::log::Error("GAME OVER !");
}

}  // namespace tapway
