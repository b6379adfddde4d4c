/*
 * Turns the planned stops into box triggers along the current level's road and picks the wording
 * for the two prompted moves. Each trigger, when the player enters it, calls the running
 * TutorialManager for either the chat or the tap prompt, then destroys itself.
 */
#include "game/tutorial/TutorialTrigger.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelHolderScript.h"
#include "game/gameplay/WaypointScript.h"
#include "game/gameplay/levels/RoadGeometry.h"
#include "game/localisation/Localise.h"
#include "game/tutorial/TutorialManager.h"

namespace tapway {
namespace {

constexpr float kTriggerDepth = 0.1f;

const char* MoveKey(ArrowDir move, bool second) {
    if (move == ArrowDir::Jump) return "tutorial.chat.jump";
    return second ? "tutorial.chat.turnAgain" : "tutorial.chat.turn";
}

}  // namespace

void TutorialTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    TutorialManager* tutorial = TutorialManager::Instance();
    if (!tutorial) return;
    if (showTapTriggerOnly)
        tutorial->ShowOnlyTap();
    else
        tutorial->PauseGameForTutorial(true, false);
    engine::Destroy(gameObject());
}

void TutorialRoadTriggers::OnEnable() {
    if (laid_) return;
    GameManager* game = GameManager::Instance();
    LevelHolderScript* level = game ? game->currentLevel() : nullptr;
    if (!level || !level->LevelWaypointsHolder) {
        engine::log::Error("Tutorial without a level to lay its stops on");
        return;
    }
    // Set only once a level is found, so an enable that came too early can be repeated; after
    // this, showing the holder again lays nothing twice.
    laid_ = true;
    std::vector<TutorialWaypoint> waypoints;
    // Child order is taken as road order, because the plan walks the list from front to back;
    // children without a WaypointScript are skipped.
    for (engine::Transform* child : level->LevelWaypointsHolder->children())
        if (auto* w = child->gameObject().GetComponent<WaypointScript>())
            waypoints.push_back({w->ArrowDirection, child->position()});
    const engine::Vec3 start = game->startPoint();
    plan_ =
        PlanTutorialStops({start.x, road::kStandingPivot, start.z}, waypoints, level->PlayerSpeedInThisLevel);

    engine::Engine& engine = engine::Engine::Get();
    for (size_t i = 0; i < plan_.stops.size(); ++i) {
        const TutorialStop& stop = plan_.stops[i];
        engine::Object& o = engine.CreateObject("TutorialTrigger_" + std::to_string(i), &transform());
        // The character's front touches the near face when its centre reaches the stop; the first stop is
        // around the start, where the character already stands.
        const bool atStart = i == 0;
        // With a stop at z = 10 and heading +z, the centre lies at 10 + radius + 0.05 and the near
        // face at 10 + radius, where the runner's front is.
        const float reach = road::kCharacterRadius + kTriggerDepth / 2;
        const engine::Vec3 centre = atStart ? stop.at : stop.at + stop.heading * reach;
        o.transform().SetPosition({centre.x, road::kStandingPivot, centre.z});
        auto& box = o.AddComponent<engine::BoxCollider>();
        // The thin side lies along the run: past the start, {0.1, 2, 1} on a sideways stretch and
        // {1, 2, 0.1} on a forward one.
        const bool alongX = stop.heading.x != 0;
        const float depth = atStart ? 1.0f : kTriggerDepth;
        box.size = alongX ? engine::Vec3{depth, 2, 1} : engine::Vec3{1, 2, depth};
        box.isTrigger = true;
        o.AddComponent<TutorialTrigger>().showTapTriggerOnly = stop.showTapTriggerOnly;
    }
    // The chat boxes of the prompted moves speak of the moves the road really has.
    if (firstMoveText) Localise(*firstMoveText, MoveKey(plan_.firstMove, false));
    // A turn after a turn gets the turnAgain text; after a jump, the second move is the first turn
    // prompted and keeps the plain turn text.
    if (secondMoveText)
        Localise(*secondMoveText, MoveKey(plan_.secondMove, plan_.firstMove != ArrowDir::Jump));
}

}  // namespace tapway
