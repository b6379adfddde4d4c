/*
 * Plays small hand-built levels headless and checks how the character turns, jumps, passes
 * waypoints, falls, revives and changes speed. Each case builds a fresh world and loads level 1,
 * then either calls RequestNextMove directly or starts a run and steps frames until a condition
 * holds. A successful move takes the front entry of waypointData, whose direction decides what
 * happens, while waypointObjects holds the matching objects that light up. The selected character
 * is stored before Load, the tutorial flag after it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/gameplay/GameplayAudio.h"
#include "game/gameplay/WaypointScript.h"
#include "game/gameplay_ui/LevelFailedPopupScript.h"
#include "tests/scenarios/GameplayFixture.h"

namespace tapway::scenario {
namespace {

// A level whose waypoints sit where the test puts them, above a long straight road.
LevelLayout WaypointsAt(const std::vector<std::pair<ArrowDir, engine::Vec3>>& waypoints, float speed = 2.3f) {
    // A plain straight road brings no waypoints of its own, so the list holds exactly the ones
    // given, in the given order.
    LevelLayout level = RoadBuilder(speed).Straight(12).Finish();
    for (auto& [d, p] : waypoints) level.waypoints.push_back({d, p, 0});
    level.jewels.push_back({0, 0.8f, 3});
    return level;
}

// Heading in whole degrees, 0 towards +z, 90 towards +x and -90 towards -x: a forward of (1, 0, 0)
// gives atan2(1, 0), which is 90. Rounding removes float noise, so tests can compare with plain
// equality.
float Yaw(GameplayWorld& w) {
    const engine::Vec3 f = w.player().transform().forward();
    return std::round(std::atan2(f.x, f.z) * 180.0f / 3.14159265f);
}

TEST(PlayerMovement, TapsTurnToAbsoluteHeadings) {
    using D = ArrowDir;
    struct Case {
        std::vector<D> moves;
        float yaw;
    };
    // Each direction names a heading, not a change of heading: Right twice stays at 90 instead of
    // reaching 180, and Left then Forward ends at 0.
    for (const Case& c : {Case{{D::Right}, 90}, Case{{D::Right, D::Right}, 90}, Case{{D::Left}, -90},
                          Case{{D::Right, D::Left}, -90}, Case{{D::Left, D::Forward}, 0},
                          Case{{D::Right, D::Forward, D::Right}, 90}}) {
        std::vector<std::pair<D, engine::Vec3>> waypoints;
        // Three moves stand at z 4, 5 and 6. The character does not run here, so the turns are
        // taken from afar; unlike a jump, a turn has no reach to respect.
        for (size_t i = 0; i < c.moves.size(); ++i)
            waypoints.push_back({c.moves[i], {0, 0.5f, 4 + float(i)}});
        GameplayWorld world(WaypointsAt(waypoints));
        world.Load(1, 1, 1);
        // RequestNextMove(false) is ignored while this flag is 0, so the moves below would leave
        // the list full.
        world.store().CurrentGlobalData.PlayedTutorial = 1;
        for (size_t i = 0; i < c.moves.size(); ++i) world.player().RequestNextMove(false);
        EXPECT_EQ(Yaw(world), c.yaw);
        EXPECT_TRUE(world.player().waypointData.empty());
    }
}

TEST(PlayerMovement, OrdinaryTapsWaitForTheTutorialAndAnEmptyListIgnoresThem) {
    GameplayWorld world(WaypointsAt({{ArrowDir::Right, {0, 0.5f, 4}}}));
    world.Load(1, 1, 1);
    world.store().CurrentGlobalData.PlayedTutorial = 0;
    world.player().RequestNextMove(false);
    EXPECT_EQ(world.player().waypointData.size(), 1u);
    // Passing true gets the move through although the tutorial has not been played; the same call
    // with false left the waypoint in place.
    world.player().RequestNextMove(true);
    EXPECT_TRUE(world.player().waypointData.empty());
    world.player().RequestNextMove(false);
    EXPECT_EQ(Yaw(world), 90);
}

TEST(PlayerMovement, JumpTappedTooFarAwayLosesTheRun) {
    struct Case {
        float distance;
        bool jumps;
    };
    // The reach includes its limit: 1.0 still jumps and 1.01 does not. The waypoint's z is the
    // distance less 0.65, so these two stand at 0.35 and 0.36, and the 0.6 case at -0.05, just
    // behind the character.
    for (const Case c : {Case{1.0f, true}, Case{0.6f, true}, Case{1.01f, false}}) {
        // The character waits at (0, 0.8, 0); the waypoint stands straight ahead at the given distance.
        GameplayWorld world(WaypointsAt({{ArrowDir::Jump, {0, 0.8f, c.distance - 0.65f}}}));
        world.Load(1, 1, 1);
        int jumpSounds = 0;
        // The sink is shared by the whole game and captures a local counter by reference, so it is
        // removed right after the move, before the counter goes out of scope.
        gameplay_audio::SetSoundSink([&](GameSound s) { jumpSounds += s == GameSound::CharacterJumpSound; });
        PlayerController& player = world.player();
        player.PlayerPlayState(true);
        player.RequestNextMove(true);
        gameplay_audio::SetSoundSink(nullptr);
        // The sound is played for a failed jump as well, so it cannot be used to tell whether the
        // character took off.
        EXPECT_EQ(jumpSounds, 1) << c.distance;
        EXPECT_EQ(player.isJumping(), c.jumps) << c.distance;
        // No frame is stepped after the tap: the loss is counted and the popup shown within the
        // call itself.
        EXPECT_EQ(player.lostRuns(), c.jumps ? 0 : 1) << c.distance;
        EXPECT_EQ(world.manager().levelFailedPopupScript->gameObject().activeSelf(), !c.jumps) << c.distance;
    }
}

TEST(PlayerMovement, SecondJumpTapKeepsTheWaypointAndEndsTheFastSpeed) {
    GameplayWorld world(WaypointsAt({{ArrowDir::Jump, {0, 0.8f, 0.2f}}, {ArrowDir::Jump, {0, 0.8f, 0.3f}}}));
    world.Load(1, 1, 1);
    PlayerController& player = world.player();
    player.PlayerPlayState(true);
    player.RequestNextMove(true);
    ASSERT_TRUE(player.isJumping());
    // The jump runs at 3.5 while the level's own speed is 2.3, which makes the drop after the
    // second tap visible.
    EXPECT_FLOAT_EQ(player.characterSpeedNow(), 3.5f);
    player.RequestNextMove(true);
    // The first jump took one of the two waypoints. A tap in the air does not use up the second,
    // so it remains to be taken later.
    EXPECT_EQ(player.waypointData.size(), 1u);
    EXPECT_FLOAT_EQ(player.characterSpeedNow(), player.speed);
}

TEST(PlayerMovement, ATurnTappedInTheAirEndsTheJump) {
    GameplayWorld world(WaypointsAt({{ArrowDir::Jump, {0, 0.8f, 0.2f}}, {ArrowDir::Right, {0, 0.5f, 0.8f}}}));
    world.Load(1, 1, 1);
    PlayerController& player = world.player();
    player.PlayerPlayState(true);
    player.RequestNextMove(true);
    ASSERT_TRUE(player.isJumping());
    world.Frames(6);
    ASSERT_TRUE(player.isJumping());
    const float takeOff = 0;
    // The character started at z 0, so less than 1.5 travelled means the turn below is tapped
    // before landing.
    ASSERT_LT(world.position().z, takeOff + 1.5f) << "still in the air";
    player.RequestNextMove(true);
    EXPECT_EQ(Yaw(world), 90) << "the turn is taken at once";
    // The heading changes inside the call, but the jump is ended by a test made while a frame
    // runs, hence one frame between the two checks.
    world.Frames(1);
    EXPECT_FALSE(player.isJumping()) << "the changed heading ends the jump at its next test";
    EXPECT_FLOAT_EQ(player.characterSpeedNow(), player.speed);
}

TEST(PlayerMovement, FinishCentringPushesTheCharacterAcrossToTheFinishButNotForOneAtTheOrigin) {
    struct Case {
        const char* name;
        engine::Vec3 finish;
        int side;  // where the character ends up: +1 at or beyond the finish's x going right, -1 going left
    };
    const Case cases[] = {
        {"finish to the right", {0.35f, 0, 6}, +1},
        {"finish to the left", {-0.15f, 0, 6}, -1},
        {"finish at the origin", {0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameplayWorld world(RoadBuilder(2.3f).Straight(12).Finish());
        world.Load(1, 1, 1);
        world.StartRun();
        PlayerController& player = world.player();
        const engine::Vec3 p = world.position();
        // From x 0.1 the finishes at 0.35 and -0.15 are both 0.25 away, so the two directions are
        // pushed equally far. Height and progress along the road are kept.
        player.transform().SetPosition({0.1f, p.y, p.z});
        world.Frames(1);
        player.OnLevelFinished(c.finish, false);
        // A finish at (0, 0, 0) starts no centring at all, even though the character stands 0.1
        // beside it.
        EXPECT_EQ(player.IsRoutineRunning("OnLevelCompleteReposition"), c.side != 0);
        ASSERT_TRUE(world.RunUntil([&] { return !player.IsRoutineRunning("OnLevelCompleteReposition"); }, 2));
        const float x = world.position().x;
        if (c.side > 0) {
            EXPECT_GE(x, c.finish.x);
        } else if (c.side < 0) {
            EXPECT_LE(x, c.finish.x);
        } else {
            EXPECT_FLOAT_EQ(x, 0.1f) << "no push";
        }
        // The push moves in steps and may overshoot a little; it must end within 0.05 of the
        // finish, not carry on across the road.
        EXPECT_LT(std::abs(x - (c.side == 0 ? 0.1f : c.finish.x)), 0.05f) << "stops once across";
    }
}

TEST(PlayerMovement, PassedWaypointsAreSkippedOnlyTowardsPlusZ) {
    GameplayWorld world(RoadBuilder(2.3f).Straight(5).Side(+1, 4).Straight(3).Finish());
    world.Load(1, 1, 1);
    world.StartRun();
    PlayerController& player = world.player();
    // Held by reference because the front of the list is a different waypoint once this one has
    // been dropped, and its script is still checked afterwards.
    auto& first = *player.waypointObjects->front();
    const float rightZ = first.position().z;
    // Towards +z: the Right waypoint is dropped once it lies 0.8 behind, and the next one lights up.
    const size_t before = player.waypointData.size();
    // Nothing is tapped in this test, so the list can shrink only because the waypoint was passed.
    ASSERT_TRUE(world.RunUntil([&] { return player.waypointData.size() < before; }, 5));
    EXPECT_NEAR(world.position().z, rightZ + 0.8f, 0.1f);
    EXPECT_FALSE(first.gameObject().GetComponent<WaypointScript>()->isShown());
    auto* next = player.waypointObjects->front()->gameObject().GetComponent<WaypointScript>();
    EXPECT_TRUE(next->isSelected());
    EXPECT_TRUE(next->isEmitting());
}

TEST(PlayerMovement, SidewaysAPassedWaypointStaysCurrent) {
    GameplayWorld world(RoadBuilder(2.3f).Straight(5).Side(+1, 1).Straight(3).Finish());
    world.Load(1, 1, 1);
    world.StartRun();
    PlayerController& player = world.player();
    const float turnZ = player.waypointObjects->front()->position().z;
    // The turn is tapped once the character is level with it, so that it runs along the side road
    // instead of beside it.
    ASSERT_TRUE(world.RunUntil([&] { return world.position().z >= turnZ; }, 5));
    player.RequestNextMove(false);
    const float forwardX = player.waypointObjects->front()->position().x;
    // One unit is more than the 0.8 at which a waypoint is dropped towards +z, so the same rule
    // applied sideways would have shown by now. Losing the run also ends the wait.
    ASSERT_TRUE(
        world.RunUntil([&] { return world.position().x > forwardX + 1.0f || player.lostRuns() > 0; }, 5));
    EXPECT_EQ(player.waypointData.size(), 1u) << "the Forward waypoint behind stays current";
}

TEST(PlayerMovement, StandingReadsAboveZeroAndRunningOffFallsBelow) {
    GameplayWorld world(RoadBuilder(3.6f).Straight(5).Side(+1, 3).Straight(3).Finish());
    world.Load(1, 1, 1);
    world.StartRun();
    // The waypoint sits at the middle of the corner piece, so half a piece further is the edge the
    // character runs over when nobody taps.
    const float roadEnd = world.player().waypointObjects->front()->position().z + road::kPieceSize / 2;
    float lowest = 10;
    ASSERT_TRUE(world.RunUntil(
        [&] {
            // Heights are gathered up to the edge only; beyond it the fall would pull the minimum
            // down and hide a dip on the road.
            if (world.position().z < roadEnd) lowest = std::min(lowest, world.position().y);
            return world.player().lostRuns() > 0;
        },
        10));
    EXPECT_GT(lowest, 0.7f) << "on the road the height stays near 0.8";
    EXPECT_LT(world.position().y, 0.0f);
    EXPECT_LT(world.position().z, roadEnd + 1.5f) << "lost soon after leaving the road";
}

TEST(PlayerMovement, TwoWaypointsOnOneSpotLightUpTogether) {
    GameplayWorld world(WaypointsAt({{ArrowDir::Right, {0, 0.5f, 3}},
                                     {ArrowDir::Left, {0, 0.5f, 5}},
                                     {ArrowDir::Forward, {0, 0.5f, 5}}}));
    world.Load(1, 1, 1);
    world.store().CurrentGlobalData.PlayedTutorial = 1;
    // Takes the Right waypoint, which moves Left and Forward, both at z 5, to places 0 and 1 of
    // the list.
    world.player().RequestNextMove(false);
    auto script = [&](size_t i) {
        return (*world.player().waypointObjects)[i]->gameObject().GetComponent<WaypointScript>();
    };
    EXPECT_TRUE(script(0)->isSelected());
    EXPECT_TRUE(script(0)->isEmitting());
    // The second waypoint on the spot is selected along with the current one, but the current one
    // alone emits.
    EXPECT_TRUE(script(1)->isSelected());
    EXPECT_FALSE(script(1)->isEmitting());
}

TEST(PlayerMovement, SpeedFollowsPowerAndSlowMotion) {
    struct Case {
        int character;
        float levelSpeed;
        bool slowMotion;
        float speed;
    };
    // Character 0 leaves 3.6 as it is, while character 6 brings 3.0 down to 2.85 without slow
    // motion. Slow motion takes character 7 from 3.0 to 1.8, but character 2 only from 2.3 to 2.0,
    // so it is not one fixed fraction for everyone.
    for (const Case c : {Case{7, 3.0f, true, 1.8f}, Case{6, 3.0f, false, 2.85f}, Case{0, 3.6f, false, 3.6f},
                         Case{2, 2.3f, true, 2.0f}}) {
        GameplayWorld world(RoadBuilder(c.levelSpeed).Straight(3).Finish());
        world.store().CurrentGlobalData.SelectedCharacter = c.character;
        world.Load(1, 1, 1);
        if (c.slowMotion) world.player().TogglePlayerSlowMode(true);
        EXPECT_NEAR(world.player().speed, c.speed, 1e-5f) << c.character;
        // The slow-motion buttons are disabled exactly while it is running, and the failure below
        // must enable them again.
        EXPECT_EQ(world.manager().slowButtonsInteractable(), !c.slowMotion);
        // A failure ends slow motion and restores the level's speed.
        world.manager().OnGameOver(false);
        EXPECT_FALSE(world.player().HasSlowMo);
        EXPECT_TRUE(world.manager().slowButtonsInteractable());
    }
}

TEST(PlayerMovement, ExtraLifeRevivesOncePerLevelAtTheNearestWaypoint) {
    GameplayWorld world(RoadBuilder(2.3f).Straight(5).Side(+1, 3).Straight(3).Finish());
    // Character 8 is the one that brings the extra life, and it has to be selected before the
    // level loads.
    world.store().CurrentGlobalData.SelectedCharacter = 8;
    world.Load(1, 1, 1);
    world.StartRun();
    PlayerController& player = world.player();
    // A copy of the position, since the revive takes this waypoint and another one moves to the
    // front.
    const engine::Vec3 turn = player.waypointObjects->front()->position();
    // The turn is missed: the first fall revives on the turn, which is taken at once.
    ASSERT_TRUE(world.RunUntil([&] { return player.lostRuns() == 1; }, 10));
    EXPECT_FALSE(world.manager().levelFailedPopupScript->gameObject().activeSelf());
    EXPECT_TRUE(player.HasUsedExtraLife);
    // The wait stops on the frame of the revive, before the character runs on, which allows such a
    // tight tolerance.
    EXPECT_NEAR(world.position().x, turn.x, 1e-4f);
    EXPECT_NEAR(world.position().z, turn.z, 1e-4f);
    EXPECT_EQ(Yaw(world), 90);
    // The revive itself took the Right turn without a tap, leaving just the Forward waypoint.
    EXPECT_EQ(player.waypointData.size(), 1u);
    // The Forward waypoint at the end of the run is missed too: now the level is failed.
    ASSERT_TRUE(world.RunUntil([&] { return player.lostRuns() == 2; }, 10));
    EXPECT_TRUE(world.manager().levelFailedPopupScript->gameObject().activeSelf());
    EXPECT_FALSE(player.HasUsedExtraLife) << "available again after the retry";
}

TEST(PlayerMovement, ReviveOnAJumpFacesTheHeadingOfTheLastTurnBeforeIt) {
    GameplayWorld world(WaypointsAt({{ArrowDir::Right, {0, 0.5f, 2}},
                                     {ArrowDir::Jump, {2, 0.5f, 2}},
                                     {ArrowDir::Jump, {4, 0.5f, 2}},
                                     {ArrowDir::Jump, {6, 0.5f, 2}}}));
    world.store().CurrentGlobalData.SelectedCharacter = 8;
    world.Load(1, 1, 1);
    world.StartRun();
    // A height below zero counts as a fall. The spot is about 0.6 from the last jump on the ground
    // plane and over 2 from the one before, so the last is the nearest.
    world.player().transform().SetPosition({6.2f, -0.2f, 2.6f});
    world.Frames(2);
    PlayerController& player = world.player();
    ASSERT_EQ(player.lostRuns(), 1);
    // Jumps carry no heading, so the revive looks back past the two earlier ones to the Right turn
    // and faces 90.
    EXPECT_EQ(Yaw(world), 90);
    // Waypoints before the revive point are gone, but the jump there is kept for the player to
    // tap, unlike a turn, which is taken at once.
    ASSERT_EQ(player.waypointData.size(), 1u);
    EXPECT_EQ(player.waypointData.front(), ArrowDir::Jump);
    EXPECT_NEAR(world.position().x, 6.0f, 1e-4f);
    EXPECT_NEAR(world.position().y, 0.82f, 1e-4f);
}

TEST(PlayerMovement, ReviveKeepsTheRunsGainsAndRetryClearsThem) {
    LevelLayout level = RoadBuilder(2.3f).Straight(5).Side(+1, 3).Straight(3).Finish();
    // Both jewels lie on the straight stretch before the turn, so they are collected before the
    // first fall.
    level.jewels.push_back({0, 0.8f, 2.0f});
    level.jewels.push_back({0, 0.8f, 3.0f});
    GameplayWorld world(level);
    world.store().CurrentGlobalData.SelectedCharacter = 8;
    world.Load(1, 1, 1);
    world.StartRun();
    ASSERT_TRUE(world.RunUntil([&] { return world.player().lostRuns() == 1; }, 10));
    EXPECT_GE(world.manager().levelJewels(), 2);
    // Remembered at the first fall, to compare after the second one, which has no extra life left.
    const int diamonds = world.manager().GatheredDiamonds;
    EXPECT_GE(diamonds, 2);
    ASSERT_TRUE(world.RunUntil([&] { return world.player().lostRuns() == 2; }, 10));
    EXPECT_GE(world.manager().GatheredDiamonds, diamonds) << "the revive kept them";
    // Losing the level does not clear the gains by itself; the retry does, and it also shows the
    // collected jewels again.
    world.manager().levelFailedPopupScript->OnRetryButton();
    EXPECT_EQ(world.manager().levelJewels(), 0);
    EXPECT_EQ(world.manager().GatheredDiamonds, 0);
    for (engine::Transform* j : world.manager().currentLevel()->LevelJewelsHolder->children())
        EXPECT_TRUE(j->gameObject().activeSelf());
}

}  // namespace
}  // namespace tapway::scenario
