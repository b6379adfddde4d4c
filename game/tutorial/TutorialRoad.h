#pragma once
// Where the tutorial stops the character on the road of its level: at the start (the first chat), at every
// move up to the first turn and the first jump (those two with a chat, any other with the tap prompt
// only), and at a spot after the last of them where the closing chats play.
#include <vector>

#include "engine/core/Math.h"
#include "game/gameplay/levels/ArrowDir.h"

namespace tapway {

struct TutorialWaypoint {
    ArrowDir direction = ArrowDir::Forward;
    engine::Vec3 position{};
};

struct TutorialStop {
    engine::Vec3 at{};       // where the character's centre comes to rest
    engine::Vec3 heading{};  // the way it runs into the stop
    bool showTapTriggerOnly = false;
    int waypoint = -1;  // the move it waits at; -1 for a chat between moves
};

struct TutorialPlan {
    std::vector<TutorialStop> stops;  // in the order the character meets them
    // The two prompted moves, in order (chat boxes 4 and 5 explain them).
    ArrowDir firstMove = ArrowDir::Forward;
    ArrowDir secondMove = ArrowDir::Jump;
};

// A jump is taken this far before its waypoint, well inside the one unit the jump allows.
inline constexpr float kTutorialJumpLead = 0.15f;
// The closing chat waits this far past a jump's waypoint (landed) or past a turn.
inline constexpr float kTutorialAfterJump = 2.6f;
inline constexpr float kTutorialAfterTurn = 0.8f;

// After the closing chats the player taps alone: the road leaves this long before the next move, or that
// move is prompted too.
inline constexpr float kTutorialHandOverSeconds = 2.0f;

// `speed`: the level's running speed, for the road the hand-over leaves.
TutorialPlan PlanTutorialStops(const engine::Vec3& start, const std::vector<TutorialWaypoint>& waypoints,
                               float speed);

// The heading after a turn to `direction` (a jump keeps `current`).
engine::Vec3 TutorialHeading(ArrowDir direction, const engine::Vec3& current);

}  // namespace tapway
