// The road generator's decisions: scripted draws pin the draw order and each rule, and many seeded roads
// read back as roads that keep the layout rules.
#include <gtest/gtest.h>

#include <deque>
#include <set>
#include <tuple>
#include <utility>

#include "engine/core/Random.h"
#include "game/tools/PathGeneratorCore.h"
#include "tests/game/tools/RoadCheck.h"

namespace tapway {
namespace {

using testing::Cell;
using testing::ReadRoad;
using testing::RoadShape;
using testing::Special;

// Hands out scripted values, then the top of each range (a 1-100 draw of 100 wins no chance).
class ScriptedDraw {
  public:
    explicit ScriptedDraw(std::deque<int> values) : values_(std::move(values)) {}
    // The returned function keeps a pointer to this object, so the ScriptedDraw must outlive the
    // generator call that uses it.
    RangeDraw Fn() {
        return [this](int lo, int hi) {
            // Recorded before the script is looked at, so draws made after it has run out are
            // counted too.
            calls.push_back({lo, hi});
            // The upper bound is exclusive: a chance draw asks for 1 to 101 and gets 100 here.
            if (values_.empty()) return hi - 1;
            const int v = values_.front();
            values_.pop_front();
            // An EXPECT, because an ASSERT returns without a value and cannot stand in a lambda
            // that returns int.
            EXPECT_TRUE(v >= lo && v < hi) << v << " scripted for " << lo << ".." << hi;
            return v;
        };
    }
    // False after a run means the generator made fewer draws than the case expected.
    bool Used() const { return values_.empty(); }
    // Bounds of each draw in order, low inclusive and high exclusive.
    std::vector<std::pair<int, int>> calls;

  private:
    std::deque<int> values_;
};

struct Wp {
    ArrowDir dir;
    engine::Vec3 pos;
    // 90 on a run towards +x, -90 towards -x and 0 forward. A Jump has the yaw of the stretch it
    // lies on.
    float yaw;
};

struct ScriptCase {
    const char* name;
    int roadLength;
    // Distance between piece centres, so it scales every expected position: the first pass lies at
    // 5 x 1.25 = 6.25, or at 5 when this is 1.
    float roadDistOffset;
    // Often shorter than the draws: the first case scripts 6 values for 15 draws, and the other 9
    // come back as 100.
    std::deque<int> script;
    const char* draws;  // c: a 1-100 draw, n: a run length draw
    const char* kinds;  // pieces in laying order: S start, P plain, N narrow
    std::vector<Wp> waypoints;
    size_t jewels;
    std::vector<engine::Vec3> decorations;
    engine::Vec3 finish;
};

const ScriptCase kScripted[] = {
    {"gap on a run towards -x",
     8,
     1.25f,
     {1, 1, 3, 100, 1, 100},
     // pass 1: turn, no extra piece, length 3, Left; run: special, gap; then three plain passes
     "ccnccc"
     "ccc"
     "ccc"
     "ccc",
     "SPPPP"
     "P"
     "PP"
     "PPP"
     "PPP",
     {{ArrowDir::Left, {0, 0.5f, 6.25f}, -90},
      {ArrowDir::Jump, {-1.5f, 0.5f, 6.25f}, -90},  // x + 1 from the gap centre at -2.5
      {ArrowDir::Forward, {-3.75f, 0.5f, 6.25f}, 0}},
     3,
     {},
     {-3.75f, 0, 13.75f + 1.6f}},
    {"extra piece first; run clipped to the pieces left",
     7,
     1.25f,
     {20, 71, 5, 50},
     "ccnc"
     "ccc",
     "SPPPP"
     "PP"
     "PP"
     "P"
     "PPP",
     {{ArrowDir::Right, {0, 0.5f, 7.5f}, 90}, {ArrowDir::Forward, {2.5f, 0.5f, 7.5f}, 0}},
     2,
     {},
     {2.5f, 0, 12.5f + 1.6f}},
    {"no run when one forward piece is left",
     6,
     1.25f,
     {1, 71},
     "cc",
     "SPPPP"
     "PP"
     "PPP",
     {},
     0,
     {},
     {0, 0, 11.25f + 1.6f}},
    {"narrow on a forward pass; never two specials in a row; decorations",
     7,
     1.25f,
     {100, 50, 50, 21, 20, 50, 51, 100, 1, 50, 51},
     "ccc"
     "cccc"
     "cccc",
     "SPPPP"
     "P"
     "N"
     "P"
     "PPP",
     {},
     0,
     {{-3, 0, 6.25f}, {3, 0, 8.75f}},
     {0, 0, 12.5f + 1.6f}},
    {"narrow on a run; one special per run",
     9,
     1.25f,
     {1, 1, 4, 1, 20, 50, 1},
     "ccnc"
     "cc"
     "c"
     "ccc"
     "ccc"
     "ccc"
     "ccc",
     "SPPPP"
     "P"
     "PNPP"
     "PPPP"
     "PPP",
     {{ArrowDir::Right, {0, 0.5f, 6.25f}, 90}, {ArrowDir::Forward, {5, 0.5f, 6.25f}, 0}},
     2,
     {},
     {5, 0, 15 + 1.6f}},
    {"two moves on one spot are pulled apart",
     6,
     1.0f,
     {1, 1, 1, 1, 100, 1, 100, 100},
     // a one-piece run to +x, then a gap whose Jump lands on the Forward waypoint's spot
     "ccnc"
     "cccc",
     "SPPPP"
     "P"
     "P"
     "PPP",
     {{ArrowDir::Right, {0, 0.5f, 5}, 90},
      {ArrowDir::Forward, {1, 0.5f, 5 - 0.15f}, 0},
      {ArrowDir::Jump, {1, 0.5f, 5 + 0.15f}, 0}},
     2,
     {},
     {1, 0, 9 + 1.6f}},
};

// A gap lays no piece, so it has no letter: a run of three cells with a gap in the middle reads
// PP.
std::string KindsOf(const LevelLayout& l) {
    std::string out;
    for (const LevelPiece& p : l.pieces)
        out += p.kind == LevelPiece::Kind::Start ? 'S' : p.kind == LevelPiece::Kind::Narrow ? 'N' : 'P';
    return out;
}

TEST(PathGenerator, ScriptedDrawsFollowTheRules) {
    for (const ScriptCase& c : kScripted) {
        SCOPED_TRACE(c.name);
        LevelPathSettings s;
        s.roadLength = c.roadLength;
        s.roadDistOffset = c.roadDistOffset;
        // One ScriptedDraw per case, so neither values nor recorded calls carry over.
        ScriptedDraw draw(c.script);
        const LevelLayout l = GenerateLevelLayout(s, draw.Fn());
        EXPECT_TRUE(draw.Used());

        std::string draws;
        for (const auto& [lo, hi] : draw.calls) {
            EXPECT_EQ(lo, 1);
            // The upper bound tells the kinds of draw apart: 101 for a chance, the turn maximum
            // for a run length. Any other bound becomes '?', which no expected string contains,
            // and so fails.
            draws += hi == 101 ? 'c' : hi == s.roadForTurnMaxLength ? 'n' : '?';
        }
        EXPECT_EQ(draws, c.draws);
        EXPECT_EQ(KindsOf(l), c.kinds);
        ASSERT_EQ(l.waypoints.size(), c.waypoints.size());
        for (size_t i = 0; i < c.waypoints.size(); ++i) {
            EXPECT_EQ(l.waypoints[i].direction, c.waypoints[i].dir) << i;
            EXPECT_EQ(l.waypoints[i].position, c.waypoints[i].pos) << i;
            EXPECT_EQ(l.waypoints[i].yaw, c.waypoints[i].yaw) << i;
        }
        EXPECT_EQ(l.jewels.size(), c.jewels);
        EXPECT_EQ(l.decorations, c.decorations);
        EXPECT_EQ(l.finish, c.finish);
    }
}

TEST(PathGenerator, NarrowPiecesLieAcrossTheirStretch) {
    LevelPathSettings s;
    s.roadLength = 7;
    // The first pass makes no draw for a special: 100 means no turn and 100 no decoration. In the
    // second pass 21 just misses the turn, 20 wins a special and 50 makes it narrow.
    ScriptedDraw forward({100, 100, 21, 20, 50});
    const LevelLayout f = GenerateLevelLayout(s, forward.Fn());
    // Index 6 follows the start, four straight pieces and the first pass. Its z is 6 x 1.25 = 7.5.
    ASSERT_EQ(KindsOf(f)[6], 'N');
    EXPECT_EQ(f.pieces[6].position, (engine::Vec3{0, 0, 7.5f}));
    EXPECT_EQ(f.pieces[6].yaw, 90);

    s.roadLength = 9;
    // Turn, no extra piece, length 4, Right, special, narrow. The turn piece is index 5, the run's
    // first piece is 6 at x 1.25, and the narrow one is 7 at x 2.5.
    ScriptedDraw sideways({1, 1, 4, 1, 20, 50});
    const LevelLayout r = GenerateLevelLayout(s, sideways.Fn());
    ASSERT_EQ(KindsOf(r)[7], 'N');
    EXPECT_EQ(r.pieces[7].position, (engine::Vec3{2.5f, 0, 6.25f}));
    EXPECT_EQ(r.pieces[7].yaw, 0);
}

TEST(PathGenerator, TheSpotOfTwoMovesKeepsOneJewel) {
    // Taken by position, so a case added before it in the table would change what is tested. With
    // a spacing of 1 the gap centre is at z 6 and its Jump 1 before it, at 5, exactly where the
    // run's Forward waypoint stands; the earlier move goes back 0.15 and the later one forward
    // 0.15.
    const ScriptCase& c = kScripted[5];
    LevelPathSettings s;
    s.roadLength = c.roadLength;
    s.roadDistOffset = c.roadDistOffset;
    ScriptedDraw draw(c.script);
    const LevelLayout l = GenerateLevelLayout(s, draw.Fn());
    // Three waypoints but two jewels, because the pair shares one.
    ASSERT_EQ(l.jewels.size(), 2u);
    EXPECT_EQ(l.jewels[0], (engine::Vec3{0, 0.8f, 5}));
    EXPECT_EQ(l.jewels[1], (engine::Vec3{1, 0.8f, 5}));  // the shared spot itself, not a moved waypoint
}

TEST(PathGenerator, ShortRoadHasNoPassesNoWaypointsNoDraws) {
    // The four opening and three closing pieces are laid even when the length is smaller than the
    // opening. A length of 4 is used up by the opening, so no pass runs.
    for (int roadLength : {0, 1, 4}) {
        LevelPathSettings s;
        s.roadLength = roadLength;
        ScriptedDraw draw({});
        const LevelLayout l = GenerateLevelLayout(s, draw.Fn());
        EXPECT_TRUE(draw.calls.empty()) << roadLength;
        EXPECT_EQ(KindsOf(l), "SPPPPPPP") << roadLength;
        EXPECT_TRUE(l.waypoints.empty());
        EXPECT_TRUE(l.jewels.empty());
        EXPECT_TRUE(l.decorations.empty());
        // Seven pieces of 1.25 end at 8.75.
        EXPECT_EQ(l.finish, (engine::Vec3{0, 0, 8.75f + 1.6f}));
    }
}

struct SettingsCase {
    const char* name;
    LevelPathSettings settings;
};

// Raises the chances and the length so that a few hundred seeds reach many decisions. A turn
// maximum of 9 is exclusive and allows runs of up to 8 pieces.
LevelPathSettings Busy() {
    LevelPathSettings s;
    s.roadLength = 40;
    s.chanceToTurnOnX = 60;
    s.chanceToLeaveSpaceOrTightPlace = 80;
    s.chanceToTurnRightOver = 30;
    s.roadForTurnMaxLength = 9;
    return s;
}

LevelPathSettings Gaps() {
    LevelPathSettings s = Busy();
    // Draws start at 1, so a chance of 0 never wins a narrow piece and each special becomes a gap.
    s.chanceOfRoadTightOrSpace = 0;
    s.chanceToLeaveSpaceOrTightPlace = 100;
    return s;
}

// Seeded roads read back as roads, and every rule about special pieces and runs holds.
TEST(PathGenerator, SeededRoadsKeepTheRules) {
    const SettingsCase cases[] = {{"defaults", LevelPathSettings{}}, {"busy", Busy()}, {"all gaps", Gaps()}};
    for (const SettingsCase& c : cases) {
        const LevelPathSettings& s = c.settings;
        int runs = 0, specials = 0, gaps = 0;
        for (uint64_t seed = 1; seed <= 400; ++seed) {
            SCOPED_TRACE(std::string(c.name) + " seed " + std::to_string(seed));
            // Seeding before every road makes a failing seed repeatable alone, whatever ran before
            // it.
            engine::Random::InitState(seed);
            // Without a draw function the generator takes its values from the shared engine random
            // state seeded above.
            const LevelLayout l = GenerateLevelLayout(s);
            const RoadShape road = ReadRoad(l, s);
            ASSERT_TRUE(road.faults.empty()) << road.faults.front();

            const int first = s.firstRoadLengthToBeStraight, last = s.lastRoadLengthToBeStraight;
            const int forward = int(road.forwardCells.size());
            // The passes stop at roadLength, or one past it when the last pass added its extra piece.
            EXPECT_TRUE(forward == s.roadLength + last || forward == s.roadLength + last + 1) << forward;
            // The opening and closing pieces and the first pass hold no special, so the player
            // starts and ends on plain road.
            for (int i = 0; i < first; ++i) EXPECT_EQ(road.forwardCells[i], Cell::Plain);
            EXPECT_EQ(road.forwardCells[first], Cell::Plain) << "the first pass";
            for (int i = forward - last; i < forward; ++i) EXPECT_EQ(road.forwardCells[i], Cell::Plain);
            for (const auto& stretch : road.forwardStretches)
                for (size_t i = 1; i < stretch.size(); ++i)
                    EXPECT_FALSE(Special(stretch[i - 1]) && Special(stretch[i])) << "two specials in a row";

            for (size_t r = 0; r < road.runs.size(); ++r) {
                const auto& run = road.runs[r];
                const int m = int(run.cells.size());
                EXPECT_LE(m, s.roadForTurnMaxLength - 1);
                // Forward pieces still to come when the run was chosen (the turn cell not yet counted).
                EXPECT_LE(m, s.roadLength - (run.forwardCellsBefore - 1));
                // Both ends of a run must be plain, so a special needs a run of at least three
                // cells.
                EXPECT_EQ(run.cells.front(), Cell::Plain);
                EXPECT_EQ(run.cells.back(), Cell::Plain);
                int inRun = 0;
                for (Cell cell : run.cells) inRun += Special(cell);
                EXPECT_LE(inRun, 1);
                // Runs start in a pass at the earliest, so the opening pieces and the turn cell
                // itself are already counted before the first one.
                if (r == 0) {
                    EXPECT_GE(run.forwardCellsBefore, first + 1);
                }
                specials += inRun;
            }
            runs += int(road.runs.size());
            // A gap counts in both totals, since it is one kind of special.
            for (Cell cell : road.forwardCells) specials += Special(cell), gaps += cell == Cell::Gap;

            // At the default spacing of 1.25 a Jump, 1 before its gap, stands 0.25 past the
            // previous piece centre. It never meets another move there, so distinct waypoint
            // positions and jewels must agree in number.
            std::set<std::tuple<float, float, float>> spots;
            for (const LevelWaypoint& w : l.waypoints)
                spots.insert({w.position.x, w.position.y, w.position.z});
            EXPECT_EQ(l.jewels.size(), spots.size()) << "one jewel per spot";
        }
        // The seeds reach every kind of decision.
        EXPECT_GT(runs, 50) << c.name;
        EXPECT_GT(specials, 50) << c.name;
        EXPECT_GT(gaps, 20) << c.name;
    }
}

TEST(PathGenerator, DefaultRunsNeverExceedFive) {
    int longest = 0;
    for (uint64_t seed = 1; seed <= 2000; ++seed) {
        engine::Random::InitState(seed);
        const LevelPathSettings s;
        const RoadShape road = ReadRoad(GenerateLevelLayout(s), s);
        ASSERT_TRUE(road.faults.empty()) << road.faults.front();
        for (const auto& run : road.runs) longest = std::max(longest, int(run.cells.size()));
    }
    // Equality checks both sides: no run is longer than 5, and over 2000 seeds the longest allowed
    // length really occurs.
    EXPECT_EQ(longest, 5);
}

TEST(PathGenerator, SameDrawsSameRoad) {
    const LevelPathSettings s = Busy();
    engine::Random::InitState(77);
    const LevelLayout a = GenerateLevelLayout(s);
    // Without seeding again the second road would go on from where the first stopped drawing, and
    // differ.
    engine::Random::InitState(77);
    const LevelLayout b = GenerateLevelLayout(s);
    ASSERT_EQ(a.pieces.size(), b.pieces.size());
    for (size_t i = 0; i < a.pieces.size(); ++i) EXPECT_EQ(a.pieces[i].position, b.pieces[i].position);
    ASSERT_EQ(a.waypoints.size(), b.waypoints.size());
    EXPECT_EQ(a.jewels, b.jewels);
    EXPECT_EQ(a.decorations, b.decorations);
}

}  // namespace
}  // namespace tapway
