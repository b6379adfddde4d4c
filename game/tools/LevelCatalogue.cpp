/*
 * Generates the game's level files and measures how hard their taps are to time. A level's place
 * in the game fixes its settings, its wanted number of taps and its random seeds;
 * GenerateCatalogueLevel then tries seed after seed, widens narrow pieces that come too fast after
 * a turn, and refuses roads whose taps or jumps lie too close together. WriteGameCatalogue saves
 * the result chapter by chapter and can gather each world's tightest timings. World, chapter and
 * level count from 0 throughout, and only the level names count from 1.
 */
#include "game/tools/LevelCatalogue.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "engine/core/Random.h"
#include "game/gameplay/levels/LevelLayoutJson.h"
#include "game/gameplay/levels/RoadGeometry.h"

namespace tapway {
namespace {

// Linear from `first` at the game's first chapter to `last` at its thirtieth, rounded to whole steps.
int Rise(int first, int last, int chapterOfGame) {
    // Thirty chapters make 29 steps. Adding `span` before dividing by twice `span` rounds to the
    // nearest integer: Rise(14, 30, 10) is 14 + (320 + 29) / 58 = 20. The rounding relies on
    // `last` not being below `first`, since integer division cuts towards zero.
    const int span = kCatalogueWorlds * kCatalogueChapters - 1;
    const int delta = last - first;
    return first + (2 * delta * chapterOfGame + span) / (2 * span);
}

std::string Two(int n) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

// Whatever is neither Right nor Left heads along +z.
engine::Vec3 HeadingOf(ArrowDir d) {
    return d == ArrowDir::Right  ? engine::Vec3(1, 0, 0)
           : d == ArrowDir::Left ? engine::Vec3(-1, 0, 0)
                                 : engine::Vec3(0, 0, 1);
}

// The narrow pieces on the stretch that turn `i` leads onto: from its waypoint along its heading, within a
// piece of the stretch's middle line, up to the next turn (or the finish).
std::vector<size_t> NarrowPiecesAfterTurn(const LevelLayout& layout, size_t i) {
    const auto& w = layout.waypoints;
    const engine::Vec3 heading = HeadingOf(w[i].direction);
    // Swapping x and z gives the perpendicular axis; its sign does not matter, as only the
    // absolute offset is compared.
    const engine::Vec3 across{heading.z, 0, heading.x};
    // A jump does not change the heading, so the stretch runs on through jumps to the next turn.
    size_t next = i + 1;
    while (next < w.size() && w[next].direction == ArrowDir::Jump) ++next;
    const engine::Vec3 start = w[i].position;
    // The extra half piece takes in the piece under the next turn itself.
    const float length = glm::dot((next < w.size() ? w[next].position : layout.finish) - start, heading) +
                         road::kPieceSize / 2;
    std::vector<size_t> found;
    for (size_t p = 0; p < layout.pieces.size(); ++p) {
        if (layout.pieces[p].kind != LevelPiece::Kind::Narrow) continue;
        // Both axes have y = 0, so height differences drop out of the two dot products.
        const engine::Vec3 d = layout.pieces[p].position - start;
        const float along = glm::dot(d, heading);
        // `along` > 0 leaves out a piece centred on the turn, and half a spacing across keeps out
        // pieces of a parallel stretch.
        if (std::abs(glm::dot(d, across)) < road::kPieceSpacing / 2 && along > 0 && along < length)
            found.push_back(p);
    }
    return found;
}

bool IsTurn(ArrowDir d) { return d != ArrowDir::Jump; }

}  // namespace

// Works in two passes: the first turns the road between waypoints into seconds, the second uses
// those gaps to limit how early or late each tap may come. A figure with nothing to measure keeps
// its default, and among equals the first waypoint is reported.
TapTiming LevelTapTiming(const LevelLayout& layout) {
    TapTiming t;
    const auto& w = layout.waypoints;
    // A speed of zero or less would break the divisions below, so 1 stands in for it.
    const float speed = layout.playerSpeedInThisLevel > 0 ? layout.playerSpeedInThisLevel : 1;
    std::vector<float> gaps;  // seconds from waypoint i to waypoint i + 1
    float sinceJump = -1;     // road from the last jump's waypoint, while there was one
    for (size_t i = 0; i + 1 < w.size(); ++i) {
        const engine::Vec3 d = w[i + 1].position - w[i].position;
        const float distance = std::abs(d.x) + std::abs(d.z);  // the road runs along the axes
        float seconds = distance / speed;
        if (w[i].direction == ArrowDir::Jump) {
            // The first stretch after a jump runs at the jump's speed and the rest at the level's.
            // Were the stretch 4 at speed 8, a gap of 10 at level speed 2 would take 0.5 + 3 = 3.5
            // seconds.
            const float fast = std::min(distance, road::kJumpSpeedStretch);
            seconds = fast / road::kJumpSpeed + (distance - fast) / speed;
            sinceJump = 0;
        }
        gaps.push_back(seconds);
        if (seconds < t.closestPair) t.closestPair = seconds, t.closestPairIndex = int(i + 1);
        // Road adds up across turns until the next jump, which is compared here before the next
        // round starts again from 0. This figure is a distance, not a time.
        if (sinceJump >= 0) {
            sinceJump += distance;
            if (w[i + 1].direction == ArrowDir::Jump && sinceJump < t.closestJumps)
                t.closestJumps = sinceJump, t.closestJumpsIndex = int(i + 1);
        }
    }
    for (size_t i = 0; i < w.size(); ++i) {
        const bool jump = w[i].direction == ArrowDir::Jump;
        float early = (jump ? kJumpEarly : kTurnEarly) / speed;
        float late = (jump ? kJumpLate : kTurnLate) / speed;
        // A turn onto a narrow piece forgives less, so both sides of its window shrink to that
        // tolerance at most.
        if (IsTurn(w[i].direction) && !NarrowPiecesAfterTurn(layout, i).empty()) {
            early = std::min(early, kTurnOntoNarrow / speed);
            late = std::min(late, kTurnOntoNarrow / speed);
        }
        // A tap cannot come before the previous one, nor after the next one is due.
        if (i > 0) early = std::min(early, gaps[i - 1]);
        if (i + 1 < w.size()) late = std::min(late, gaps[i]);
        // The three minima are tracked apart and may belong to different waypoints.
        if (early + late < t.narrowestWindow)
            t.narrowestWindow = early + late, t.narrowestWindowIndex = int(i);
        if (late < t.narrowestLate) t.narrowestLate = late, t.narrowestLateIndex = int(i);
        if (early < t.narrowestEarly) t.narrowestEarly = early, t.narrowestEarlyIndex = int(i);
    }
    return t;
}

int WidenNarrowPiecesAfterTightTurns(LevelLayout& layout) {
    const float speed = layout.playerSpeedInThisLevel > 0 ? layout.playerSpeedInThisLevel : 1;
    // The time allowed depends only on the level's speed, so one test settles the whole level:
    // slow levels keep their narrow pieces.
    if (kTurnOntoNarrow / speed >= kPersonTapWindowSeconds) return 0;
    int widened = 0;
    for (size_t i = 0; i < layout.waypoints.size(); ++i) {
        if (!IsTurn(layout.waypoints[i].direction)) continue;
        for (size_t p : NarrowPiecesAfterTurn(layout, i)) {
            // A piece made plain is no longer found by a later turn, so it is counted once.
            // Changing the kind in place leaves the collected indices valid.
            layout.pieces[p].kind = LevelPiece::Kind::Plain;
            layout.pieces[p].yaw = 0;
            ++widened;
        }
    }
    return widened;
}

LevelPathSettings CatalogueLevelSettings(int world, int chapter, int level) {
    const int k = world * kCatalogueChapters + chapter;
    LevelPathSettings s;
    s.ambientVisualFrom = AmbientVisual(world);
    // The road's geometry stays at the defaults, which keep every gap jumpable and every turn reachable.
    s.roadDistOffset = 1.25f;
    s.firstRoadLengthToBeStraight = 4;
    s.lastRoadLengthToBeStraight = 3;
    // The road also grows within a chapter, by one for every eight levels: the first chapter runs
    // from 14 to 16 over its 24 levels.
    s.roadLength = Rise(14, 30, k) + level / 8;
    s.roadForTurnMaxLength = Rise(4, 7, k);
    s.chanceToTurnOnX = Rise(15, 35, k);
    s.chanceToLeaveSpaceOrTightPlace = Rise(10, 40, k);
    s.chanceOfRoadTightOrSpace = 50;
    s.chanceToTurnRightOver = 70;
    s.chanceToSpawnDecoration = 50;
    // Slow enough in the first world that a tap a quarter second late still turns on a plain piece.
    s.playerSpeedInThisLevel = float(Rise(210, 360, k)) / 100.0f;
    // Indices 0, 2, 9 give "WORLD_01_CHAPTER_03_LEVEL_10".
    s.levelName = "WORLD_" + Two(world + 1) + "_CHAPTER_" + Two(chapter + 1) + "_LEVEL_" + Two(level + 1);
    return s;
}

int CatalogueLevelMoves(int world, int chapter, int level) {
    const int last = kCatalogueWorlds * kCatalogueChapters * kChapterLevelCount - 1;
    // The level's index in the whole game. The wanted taps rise level by level, with the same
    // rounding as Rise, and meet the first and last values exactly.
    const int g = (world * kCatalogueChapters + chapter) * kChapterLevelCount + level;
    return kFirstLevelMoves + (2 * (kLastLevelMoves - kFirstLevelMoves) * g + last) / (2 * last);
}

uint64_t CatalogueLevelSeed(int world, int chapter, int level, int attempt) {
    const int g = (world * kCatalogueChapters + chapter) * kChapterLevelCount + level;
    // The 720 level indices stay below the step of 1000, so no two pairs of level and attempt
    // share a seed. Changing the formula changes the whole catalogue.
    return 0x7A9E'1E7E'0000ull + uint64_t(attempt) * 1000u + uint64_t(g);
}

// `refused` and `widened` may be null; otherwise counts are added to them, so one counter can
// serve many levels.
LevelLayout GenerateCatalogueLevel(int world, int chapter, int level, int* refused, int* widened) {
    const LevelPathSettings settings = CatalogueLevelSettings(world, chapter, level);
    const int wanted = CatalogueLevelMoves(world, chapter, level);
    // As a designer would: generate again until the road asks for the wanted number of taps, none of them
    // closer to the previous one than a person can tap, and no jump due before the previous one has landed.
    LevelLayout closest;
    int closestMiss = -1, closestWidened = 0;
    for (int attempt = 0; attempt < kMaxCatalogueAttempts; ++attempt) {
        // Seeding before each attempt makes a level independent of the levels and attempts
        // generated before it.
        engine::Random::InitState(CatalogueLevelSeed(world, chapter, level, attempt));
        LevelLayout layout = GenerateLevelLayout(settings);
        const int madePlain = WidenNarrowPiecesAfterTightTurns(layout);
        const TapTiming timing = LevelTapTiming(layout);
        if (timing.closestPair < kMinTapSpacingSeconds || timing.closestJumps < kMinJumpSpacing) {
            if (refused) ++*refused;
            continue;
        }
        const int moves = int(layout.waypoints.size());
        int miss = moves > wanted ? moves - wanted : wanted - moves;
        // Too few jewels rules out an exact match and ranks the road behind those with enough: 2
        // taps off scores 2, the right number with too few jewels scores 1000.
        if (int(layout.jewels.size()) < kFirstLevelMoves) miss += 1000;
        if (miss == 0) {
            if (widened) *widened += madePlain;
            return layout;
        }
        // -1 means nothing is kept yet; on a tie the earlier attempt stays.
        if (closestMiss < 0 || miss < closestMiss) {
            closestMiss = miss;
            closest = std::move(layout);
            closestWidened = madePlain;
        }
    }
    // Only the pieces widened in the road that is returned are counted, not those of discarded
    // attempts.
    if (widened) *widened += closestWidened;
    return closest;
}

ChapterCatalogue GenerateCatalogueChapter(int world, int chapter, int* refused, int* widened) {
    ChapterCatalogue catalogue;
    for (int level = 0; level < kChapterLevelCount; ++level)
        catalogue.levels.push_back(GenerateCatalogueLevel(world, chapter, level, refused, widened));
    return catalogue;
}

// Stops at the first file that cannot be saved; chapters written before it stay on disk, and the
// report covers only those.
bool WriteGameCatalogue(const std::string& resourceDir, std::string* error,
                        std::vector<WorldTapReport>* report) {
    if (report) report->assign(kCatalogueWorlds, WorldTapReport{});
    for (int world = 0; world < kCatalogueWorlds; ++world)
        for (int chapter = 0; chapter < kCatalogueChapters; ++chapter) {
            const std::string asset = ChapterCatalogueAssetPath(world, ChapterAssetName(chapter));
            const std::string file = (std::filesystem::path(resourceDir) / (asset + ".json")).string();
            int refused = 0, widened = 0;
            const ChapterCatalogue catalogue = GenerateCatalogueChapter(world, chapter, &refused, &widened);
            // Resources the package installs for every user: readable by all.
            if (!SaveChapterCatalogueFile(file, catalogue, error, 0644)) return false;
            if (!report) continue;
            WorldTapReport& r = (*report)[size_t(world)];
            r.refusedLayouts += refused;
            r.widenedPieces += widened;
            for (const LevelLayout& level : catalogue.levels) {
                // Measured on the finished road, after widening, so the report describes what the
                // player gets.
                const TapTiming t = LevelTapTiming(level);
                // Each figure keeps its own level name, so `worst` combines the tightest values of
                // several levels and need not match one level's timing.
                if (t.closestPair < r.worst.closestPair) {
                    r.worst.closestPair = t.closestPair, r.worst.closestPairIndex = t.closestPairIndex;
                    r.closestLevel = level.name;
                }
                if (t.narrowestWindow < r.worst.narrowestWindow) {
                    r.worst.narrowestWindow = t.narrowestWindow;
                    r.worst.narrowestWindowIndex = t.narrowestWindowIndex;
                    r.narrowestLevel = level.name;
                }
                if (t.narrowestLate < r.worst.narrowestLate) {
                    r.worst.narrowestLate = t.narrowestLate,
                    r.worst.narrowestLateIndex = t.narrowestLateIndex;
                    r.narrowestLateLevel = level.name;
                }
                if (t.narrowestEarly < r.worst.narrowestEarly) {
                    r.worst.narrowestEarly = t.narrowestEarly;
                    r.worst.narrowestEarlyIndex = t.narrowestEarlyIndex;
                    r.narrowestEarlyLevel = level.name;
                }
            }
        }
    return true;
}

}  // namespace tapway
