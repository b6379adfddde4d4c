// A Jump waypoint wears a mark of its own, on the road and in the floating arrow over it, unlike any turn's,
// also a turn that keeps the heading the runner has.
#include <gtest/gtest.h>

#include <set>

#include "engine/render/MeshRenderer.h"
#include "game/content/looks/ArrowBeacon.h"
#include "tests/scenarios/GameplayFixture.h"

namespace tapway::scenario {
namespace {

engine::MeshPtr MarkOf(const engine::Ref<engine::Transform>& waypoint) {
    const auto* renderer = waypoint->gameObject().GetComponent<engine::MeshRenderer>();
    return renderer ? renderer->mesh : nullptr;
}

// The meshes the floating arrow draws now.
std::set<const engine::Mesh*> BeaconShapes() {
    std::set<const engine::Mesh*> out;
    const looks::ArrowBeacon* beacon = looks::ArrowBeacon::Current();
    if (!beacon) return out;
    for (const auto* r : beacon->gameObject().GetComponentsInChildren<engine::MeshRenderer>())
        if (r->visible()) out.insert(r->mesh.get());
    return out;
}

TEST(ArrowMarks, AJumpWearsItsOwnMarkOnTheRoadAndOverIt) {
    GameplayWorld world(RoadBuilder(2.3f).Straight(4).Gap().Straight(2).Side(+1, 3).Straight(3).Finish());
    world.Load(1, 1, 1);
    world.StartRun();
    PlayerController& player = world.player();
    ASSERT_EQ(player.waypointData,
              (std::vector<ArrowDir>{ArrowDir::Jump, ArrowDir::Right, ArrowDir::Forward}));
    const WaypointObjectList waypoints = *player.waypointObjects;
    ASSERT_TRUE(MarkOf(waypoints[0]) && MarkOf(waypoints[1]));
    EXPECT_NE(MarkOf(waypoints[0]), MarkOf(waypoints[1])) << "a jump marked like a turn";
    EXPECT_EQ(MarkOf(waypoints[1]), MarkOf(waypoints[2])) << "turns share the arrow";

    world.Frames(1);
    const std::set<const engine::Mesh*> overJump = BeaconShapes();
    ASSERT_FALSE(overJump.empty()) << "the floating arrow marks the jump";
    ASSERT_TRUE(
        world.RunUntil([&] { return glm::length(waypoints[0]->position() - world.position()) <= 0.5f; }, 5));
    player.RequestNextMove(false);
    world.Frames(1);
    ASSERT_EQ(player.waypointData.front(), ArrowDir::Right);
    const std::set<const engine::Mesh*> overTurn = BeaconShapes();
    ASSERT_FALSE(overTurn.empty());
    EXPECT_NE(overJump, overTurn) << "the floating arrow looks the same over a jump and a turn";

    // Every start reads the arrows afresh: the jump keeps its mark.
    world.manager().OnGameStart(false, false);
    world.RunUntil([&] { return !player.NoPlayerFunctionality; }, 5);
    world.Frames(1);
    EXPECT_NE(MarkOf(waypoints[0]), MarkOf(waypoints[1]));
    EXPECT_EQ(BeaconShapes(), overJump);
}

}  // namespace
}  // namespace tapway::scenario
