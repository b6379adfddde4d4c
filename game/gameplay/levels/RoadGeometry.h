#pragma once
// Sizes of the road and the character, chosen together so the road plays fairly: pieces stand every 1.25
// units and overlap, a gap leaves 1.1 units to clear, and a character standing on the road has its pivot
// 0.8 high, so only one that has left the road reads a height below 0.
#include "engine/core/Math.h"

namespace tapway::road {

inline constexpr float kPieceSpacing = 1.25f;
inline constexpr float kPieceSize = 1.4f;         // plain piece: square, along and across the road
inline constexpr float kNarrowWidth = 0.6f;       // narrow piece across the road (it lies along x unturned)
inline constexpr float kStartPieceLength = 2.4f;  // the start piece bridges the 0.65 between two levels
inline constexpr float kThickness = 0.3f;         // pieces stand on y = 0; their top is at y = 0.3
inline constexpr float kTop = kThickness;

inline constexpr float kCharacterRadius = 0.25f;
inline constexpr float kCharacterHeight = 1.0f;  // capsule centred on the pivot: feet 0.5 below it
inline constexpr float kStandingPivot = kTop + kCharacterHeight / 2;

inline constexpr float kJewelRadius = 0.3f;
inline constexpr float kJewelHeight = 0.8f;  // where the generator puts jewels: 0.5 over the road top
// Colliders reach this far below the road so a fast fall cannot pass through a piece in one physics step.
inline constexpr float kColliderDepth = 1.5f;

// Every jump carries the runner the same distance whatever the level's speed: 1.5 units at the fixed jump
// speed, then the rest at the running speed. From the earliest accepted tap (1.0 from its waypoint, 0.95
// along the road) it lands 0.25 past the gap's far edge; from a tap as late as the runner still stands on the
// road it lands on the piece after the gap, over which the next turn can be taken in the air. Gravity sets
// only how high it rises (airtime squared times gravity over 8): low, for a flat jump that keeps the runner
// and the next arrow in view.
inline constexpr float kGravity = 11.0f;
inline constexpr float kJumpLength = 2.75f;
inline constexpr float kJumpSpeed = 3.5f;
inline constexpr float kJumpSpeedStretch = 1.5f;
// Upward speed that keeps the runner in the air for the whole jump length at `speed`.
constexpr float JumpHeightFor(float speed) {
    const float rest = kJumpLength - kJumpSpeedStretch;
    const float airtime = kJumpSpeedStretch / kJumpSpeed + rest / (speed > 0.5f ? speed : 0.5f);
    return kGravity * airtime / 2;
}

// The camera's rest and follow point and the point it looks at, from the rig on the runner (road height):
// behind and high above, so the runner stands in the lower half with the road ahead and both sides in view.
inline const engine::Vec3 kCameraOffset{0, 6.2f, -4.4f};
inline const engine::Vec3 kCameraLook{0, 0, 0.9f};

}  // namespace tapway::road
