/*
 * Checks a level layout by walking its road from the start and recording the cells it meets. The
 * constructor indexes the pieces by exact x and z; Walk then steps forward, hands turns to
 * RunSideways and stops at the finish, with Visit classifying the cells for both. They share one
 * cursor into the waypoints, next_: NextIs peeks at it and Expect moves it on, so waypoints must
 * be listed in road order. A fault ends the forward walk but not the closing checks, so later
 * faults may merely follow from the first.
 */
#include "tests/game/tools/RoadCheck.h"

#include <map>
#include <set>
#include <sstream>
#include <utility>

namespace tapway::testing {
namespace {

using Key = std::pair<float, float>;

std::string At(float x, float z) {
    std::ostringstream out;
    out << "(" << x << ", " << z << ")";
    return out.str();
}

class Walker {
  public:
    Walker(const LevelLayout& l, const LevelPathSettings& s) : l_(l), s_(s) {
        for (size_t i = 1; i < l.pieces.size(); ++i) {
            const LevelPiece& p = l.pieces[i];
            if (p.kind == LevelPiece::Kind::Start) Fault("a second start piece");
            if (p.position.y != 0) Fault("piece above the ground at " + At(p.position.x, p.position.z));
            if (!pieces_.emplace(Key{p.position.x, p.position.z}, p).second)
                Fault("two pieces at " + At(p.position.x, p.position.z));
        }
    }

    RoadShape Walk() {
        if (l_.pieces.empty() || l_.pieces[0].kind != LevelPiece::Kind::Start ||
            l_.pieces[0].position != engine::Vec3{0, 0, kStartPieceOffsetZ} || l_.pieces[0].yaw != 0)
            Fault("the first piece is not the start piece at (0, 0, -0.6)");
        shape_.forwardStretches.emplace_back();
        // A fault from the constructor or the start check keeps this loop from running at all.
        for (int guard = 0; guard < 10000 && shape_.faults.empty(); ++guard) {
            // The step comes before the visit, so with an offset of 2.3 the first forward cell is
            // at z 2.3, not 0. After a sideways run it likewise moves off the run's last cell,
            // which is not counted again.
            z_ += s_.roadDistOffset;
            const Cell c = Visit(/*forward=*/true, 0);
            shape_.forwardCells.push_back(c);
            // The cell is already counted here: with a straight start of 3, the fourth cell is the
            // first that may have decorations.
            if (int(shape_.forwardCells.size()) > s_.firstRoadLengthToBeStraight) passCells_.insert({x_, z_});
            shape_.forwardStretches.back().push_back(c);
            // Same sum as the generator's, so the float comparison is exact.
            if (x_ == l_.finish.x && z_ + kFinishOffsetZ == l_.finish.z && next_ == l_.waypoints.size())
                break;
            if (z_ > l_.finish.z) {
                Fault("walked past the finish");
                break;
            }
            if (NextIs(ArrowDir::Right) || NextIs(ArrowDir::Left)) {
                if (c != Cell::Plain) Fault("a turn on a special piece at " + At(x_, z_));
                turnCells_.insert({x_, z_});
                RunSideways();
                shape_.forwardStretches.emplace_back();
            }
        }
        if (next_ != l_.waypoints.size()) Fault("waypoints left over after the finish");
        // z_ only grows and a run keeps one direction, so with a positive offset no piece is
        // visited twice and equal counts mean that each was reached.
        if (visited_ != pieces_.size()) Fault("pieces off the road");
        CheckJewels();
        CheckDecorations();
        if (l_.finish.y != 0) Fault("finish above the ground");
        // The result is moved out and the position and cursor are not reset, so a Walker is good
        // for one Walk.
        return std::move(shape_);
    }

  private:
    void Fault(std::string text) { shape_.faults.push_back(std::move(text)); }

    bool NextIs(ArrowDir dir) const {
        if (next_ >= l_.waypoints.size()) return false;
        const LevelWaypoint& w = l_.waypoints[next_];
        return w.direction == dir && w.position == engine::Vec3{x_, kWaypointHeight, z_};
    }

    void Expect(ArrowDir dir, engine::Vec3 position, float yaw, const char* what) {
        if (next_ >= l_.waypoints.size()) return Fault(std::string("missing ") + what + " at " + At(x_, z_));
        const LevelWaypoint& w = l_.waypoints[next_++];
        if (w.direction != dir || w.position != position || w.yaw != yaw)
            Fault(std::string("wrong ") + what + " near " + At(x_, z_));
    }

    // sign matters only sideways, 1 to the right and -1 to the left. For a gap at x -4.6 in a run
    // to the left, the Jump is expected at x -3.6 with yaw -90.
    Cell Visit(bool forward, float sign) {
        const auto it = pieces_.find({x_, z_});
        if (it == pieces_.end()) {
            // A gap: its Jump stands one unit before the gap's centre, the arrow along the run.
            if (forward)
                Expect(ArrowDir::Jump, {x_, kWaypointHeight, z_ + -1.0f}, 0, "jump before a forward gap");
            else
                Expect(ArrowDir::Jump, {x_ + -sign, kWaypointHeight, z_}, sign * 90,
                       "jump before a sideways gap");
            return Cell::Gap;
        }
        ++visited_;
        const LevelPiece& p = it->second;
        if (p.kind == LevelPiece::Kind::Narrow) {
            if (p.yaw != (forward ? 90.0f : 0.0f)) Fault("narrow piece turned wrong at " + At(x_, z_));
            return Cell::Narrow;
        }
        if (p.yaw != 0) Fault("plain piece turned at " + At(x_, z_));
        return Cell::Plain;
    }

    void RunSideways() {
        // Read before Expect moves next_ past the turn; the caller's NextIs has shown that this
        // index exists.
        const bool right = l_.waypoints[next_].direction == ArrowDir::Right;
        const float sign = right ? 1.0f : -1.0f;
        Expect(right ? ArrowDir::Right : ArrowDir::Left, {x_, kWaypointHeight, z_}, sign * 90, "turn");
        RoadRun run;
        run.sign = int(sign);
        run.forwardCellsBefore = int(shape_.forwardCells.size());
        for (int guard = 0; guard < 1000; ++guard) {
            x_ += sign * s_.roadDistOffset;
            run.cells.push_back(Visit(/*forward=*/false, sign));
            if (NextIs(ArrowDir::Forward)) break;
            // Gaps use up waypoints through Visit, so the list can run out during a run; the
            // unfinished run is then left out of runs.
            if (next_ >= l_.waypoints.size()) {
                Fault("a sideways run without its Forward waypoint");
                return;
            }
        }
        Expect(ArrowDir::Forward, {x_, kWaypointHeight, z_}, 0, "turn back");
        shape_.runs.push_back(std::move(run));
    }

    void CheckJewels() {
        if (l_.jewels.size() != l_.waypoints.size()) return Fault("not one jewel per waypoint");
        for (size_t i = 0; i < l_.jewels.size(); ++i) {
            const engine::Vec3& w = l_.waypoints[i].position;
            if (l_.jewels[i] != engine::Vec3{w.x, kJewelHeight, w.z}) Fault("jewel not on its waypoint");
        }
    }

    void CheckDecorations() {
        // Beside a forward piece of a pass: not on the straight start, not on a turn.
        for (const engine::Vec3& d : l_.decorations) {
            bool beside = false;
            // Tries the road cell on either side. A turn cell does not count, but a suitable cell
            // on the other side still does.
            for (float side : {kDecorationOffsetX, -kDecorationOffsetX})
                beside =
                    beside || (passCells_.count({d.x + side, d.z}) && !turnCells_.count({d.x + side, d.z}));
            if (d.y != 0 || !beside) Fault("decoration not beside a forward piece at " + At(d.x, d.z));
        }
    }

    const LevelLayout& l_;
    const LevelPathSettings& s_;
    std::map<Key, LevelPiece> pieces_;
    std::set<Key> turnCells_;
    std::set<Key> passCells_;
    size_t visited_ = 0;
    size_t next_ = 0;
    float x_ = 0, z_ = 0;
    RoadShape shape_;
};

}  // namespace

// An empty layout is accepted and comes back with faults and one empty forward stretch.
RoadShape ReadRoad(const LevelLayout& layout, const LevelPathSettings& settings) {
    return Walker(layout, settings).Walk();
}

}  // namespace tapway::testing
