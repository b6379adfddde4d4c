/*
 * Builds a level by walking a cursor, generalAxisX_ and generalAxisZ_, forward along z with
 * sideways runs along x. A step moves the cursor first and then records in level_ either a piece
 * or, for a gap, a jump waypoint. Build lays a straight start, makes passes until
 * currentRoadCount_ reaches roadLength, then adds a straight end and the finish. The choices share
 * one draw source, so adding, dropping or reordering a draw changes the roads that fixed seeds
 * give.
 */
#include "game/tools/PathGeneratorCore.h"

#include <algorithm>

#include "engine/core/Random.h"

namespace tapway {
namespace {

class PathBuilder {
  public:
    PathBuilder(const LevelPathSettings& settings, const RangeDraw& draw) : s_(settings), draw_(draw) {}

    LevelLayout Build() {
        level_.name = s_.levelName;
        level_.style = int(s_.ambientVisualFrom);
        level_.playerSpeedInThisLevel = s_.playerSpeedInThisLevel;

        PlacePiece(LevelPiece::Kind::Start, {0, 0, kStartPieceOffsetZ}, 0);
        StraightStretch(s_.firstRoadLengthToBeStraight);
        while (currentRoadCount_ < s_.roadLength) ForwardPass();
        StraightStretch(s_.lastRoadLengthToBeStraight);
        level_.finish = {generalAxisX_, 0, generalAxisZ_ + kFinishOffsetZ};
        // Moving level_ out leaves the builder spent, so it serves a single Build call.
        return std::move(level_);
    }

  private:
    int Draw100() { return Range(1, 101); }
    int Range(int min, int maxExclusive) {
        return draw_ ? draw_(min, maxExclusive) : engine::Random::Range(min, maxExclusive);
    }

    void PlacePiece(LevelPiece::Kind kind, engine::Vec3 offset, float yaw) {
        level_.pieces.push_back({kind, {generalAxisX_ + offset.x, offset.y, generalAxisZ_ + offset.z}, yaw});
    }

    void StraightStretch(int count) {
        for (int i = 0; i < count; ++i) {
            generalAxisZ_ += s_.roadDistOffset;
            PlacePiece(LevelPiece::Kind::Plain, {}, 0);
            ++currentRoadCount_;
        }
    }

    void ForwardPass() {
        generalAxisZ_ += s_.roadDistOffset;
        const int a = Draw100();
        const bool turnsOnX = a <= s_.chanceToTurnOnX;
        // Draws stop as soon as the piece is known to be plain.
        const bool plain = turnsOnX || countRoadOnZ_ == 0 || Draw100() > s_.chanceToLeaveSpaceOrTightPlace ||
                           hasLeavedSpace_;
        if (plain) {
            PlacePiece(LevelPiece::Kind::Plain, {}, 0);
            hasLeavedSpace_ = false;
        } else {
            hasLeavedSpace_ = true;
            // A gap is a step without a piece. With a spacing of 1.25 and a gap at z = 10, the
            // previous piece is at 8.75 and the jump waypoint at 9.
            if (Draw100() <= s_.chanceOfRoadTightOrSpace)
                PlacePiece(LevelPiece::Kind::Narrow, {}, 90);
            else
                PlaceWaypoint(ArrowDir::Jump, {0, 0, -1});
        }

        if (!turnsOnX) {
            if (Draw100() <= s_.chanceToSpawnDecoration) {
                const float side = Draw100() <= 50 ? -kDecorationOffsetX : kDecorationOffsetX;
                level_.decorations.push_back({generalAxisX_ + side, 0, generalAxisZ_});
            }
        } else {
            if (Draw100() > s_.chanceToTurnRightOver) {
                generalAxisZ_ += s_.roadDistOffset;
                PlacePiece(LevelPiece::Kind::Plain, {}, 0);
                ++currentRoadCount_;
            }
            // Keeps the cap in ChooseRun at 2 or more. With roadLength 15, a count of 13 allows a
            // run of up to 2, while a count of 14 drops the turn.
            if (currentRoadCount_ + 1 < s_.roadLength) {
                const RoadInfoAxisX run = ChooseRun();
                PlaceWaypoint(run.waypointDirection, {});
                SidewaysRun(run.randomRoadNumber, run.axisPositive ? 1.0f : -1.0f);
            }
            hasLeavedSpace_ = false;
        }
        ++currentRoadCount_;
        ++countRoadOnZ_;
    }

    RoadInfoAxisX ChooseRun() {
        RoadInfoAxisX run;
        const int n = Range(1, s_.roadForTurnMaxLength);
        const int b = Draw100();
        run.randomRoadNumber = std::min(n, s_.roadLength - currentRoadCount_);
        run.axisPositive = b <= 50;
        run.waypointDirection = run.axisPositive ? ArrowDir::Right : ArrowDir::Left;
        return run;
    }

    // The end pieces stay plain, and the loop never clears hasLeavedSpace_, so a run holds at most
    // one gap or narrow piece, and only from a length of 3.
    void SidewaysRun(int length, float sign) {
        for (int i = 0; i < length; ++i) {
            generalAxisX_ += sign * s_.roadDistOffset;
            const bool end = i == 0 || i == length - 1;
            if (end || Draw100() > s_.chanceToLeaveSpaceOrTightPlace || hasLeavedSpace_) {
                PlacePiece(LevelPiece::Kind::Plain, {}, 0);
                continue;
            }
            // The narrow piece already lies along x.
            if (Draw100() <= s_.chanceOfRoadTightOrSpace)
                PlacePiece(LevelPiece::Kind::Narrow, {}, 0);
            else
                PlaceWaypoint(ArrowDir::Jump, {-sign, 0, 0});
            hasLeavedSpace_ = true;
        }
        PlaceWaypoint(ArrowDir::Forward, {});
        countRoadOnZ_ = 0;
    }

    void PlaceWaypoint(ArrowDir dir, engine::Vec3 offset) {
        const engine::Vec3 p{generalAxisX_ + offset.x, offset.y + kWaypointHeight, generalAxisZ_ + offset.z};
        float yaw = 0;
        engine::Vec3 v{0, 0, kWaypointSeparation};
        // A sideways jump's offset points back against the run, so a negative x means running
        // right; a jump on the z road has x = 0 and keeps yaw 0.
        if (dir == ArrowDir::Right || (dir == ArrowDir::Jump && offset.x < 0)) {
            yaw = 90;
            v = {kWaypointSeparation, 0, 0};
        } else if (dir == ArrowDir::Left || (dir == ArrowDir::Jump && offset.x > 0)) {
            yaw = -90;
            v = {-kWaypointSeparation, 0, 0};
        }
        level_.waypoints.push_back({dir, p, yaw});
        // With a spacing of 1, a jump right after a corner lands on the corner's waypoint: at z =
        // 10 the jump moves to 10.15 and the corner to 9.85.
        if (p == lastWaipointPos_) {
            // Two moves on one spot: pull them apart along the new move, and the spot keeps one jewel.
            level_.waypoints.back().position = p + v;
            level_.waypoints[level_.waypoints.size() - 2].position = p - v;
        } else {
            level_.jewels.push_back(
                {generalAxisX_ + offset.x, offset.y + kJewelHeight, generalAxisZ_ + offset.z});
        }
        lastWaipointPos_ = p;
    }

    // Both references must outlive the builder; GenerateLevelLayout finishes Build while its
    // arguments are still alive.
    const LevelPathSettings& s_;
    const RangeDraw& draw_;
    LevelLayout level_;
    float generalAxisX_ = 0, generalAxisZ_ = 0;
    int countRoadOnZ_ = 0;
    // Counts steps along z, gaps included; the start piece and sideways pieces are left out.
    int currentRoadCount_ = 0;
    bool hasLeavedSpace_ = false;
    // Waypoints sit at y = 0.5, so the first one cannot match this start value and reach for a
    // waypoint before it.
    engine::Vec3 lastWaipointPos_{0, 0, 0};
};

}  // namespace

LevelLayout GenerateLevelLayout(const LevelPathSettings& settings, const RangeDraw& draw) {
    return PathBuilder(settings, draw).Build();
}

}  // namespace tapway
