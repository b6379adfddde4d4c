#pragma once
// The game's 720 levels: generator settings that rise with world and chapter, fixed seeds, and the
// 30 chapter files written into a resource folder.
#include <cstdint>
#include <string>
#include <vector>

#include "game/gameplay/levels/LevelLayout.h"
#include "game/tools/PathGeneratorCore.h"

namespace tapway {

inline constexpr int kCatalogueWorlds = 3;
inline constexpr int kCatalogueChapters = 10;

// Every level asks for at least three taps, so it keeps jewels after an artefact and a cluster take theirs.
inline constexpr int kFirstLevelMoves = 3;
inline constexpr int kLastLevelMoves = 20;
inline constexpr int kMaxCatalogueAttempts = 2000;

// No two taps of a level closer than this at the level's speed: a person cannot tap faster.
inline constexpr float kMinTapSpacingSeconds = 0.3f;
// Road between two jumps' waypoints: a jump carries the runner 2.75 units, and a tap while it is still
// coming down adds the jump to a falling body, which then drops into the gap. Two gaps with one piece
// between (2.5 apart) are refused; with two pieces between (3.75) the runner lands with time to spare.
inline constexpr float kMinJumpSpacing = 3.1f;

// How far before and after its waypoint a tap may land and still keep the runner on the road, in road units
// (measured on the scene's road, with room to spare): a turn keeps the runner on the new stretch, a jump is
// accepted 0.95 before its waypoint and lands from as late as the runner still stands before the gap. A
// turn keeps its sideways offset along the whole stretch it leads onto, so one onto a stretch with a narrow
// piece has only the narrow piece's half width either way.
inline constexpr float kTurnEarly = 0.65f, kTurnLate = 0.65f;
inline constexpr float kJumpEarly = 0.95f, kJumpLate = 0.6f;
inline constexpr float kTurnOntoNarrow = 0.3f;

// The least time either side of its moment a person needs for a tap: a player reacting to the arrow taps
// up to a quarter second late. A narrow piece stands only on a stretch whose turn leaves at least this.
inline constexpr float kPersonTapWindowSeconds = 0.25f;

// When the taps of a level fall, taken at their waypoints while running at the level's speed (and the jump
// speed after a jump), and how much time each tap leaves.
struct TapTiming {
    float closestPair = 1e9f;      // seconds between the two closest taps
    int closestPairIndex = -1;     // waypoint index of the later of the two
    float narrowestWindow = 1e9f;  // seconds in which the tightest tap still succeeds, early and late
    int narrowestWindowIndex = -1;
    float narrowestLate = 1e9f;  // seconds after its moment the least forgiving tap may still come
    int narrowestLateIndex = -1;
    float narrowestEarly = 1e9f;  // seconds before its moment
    int narrowestEarlyIndex = -1;
    float closestJumps = 1e9f;  // road units between the waypoints of two jumps in a row
    int closestJumpsIndex = -1;
};
TapTiming LevelTapTiming(const LevelLayout& layout);

// Makes plain every narrow piece on a stretch whose turn would leave a person less than
// kPersonTapWindowSeconds either way at the level's speed; returns how many.
int WidenNarrowPiecesAfterTightTurns(LevelLayout& layout);

// Per world: the closest pair of taps and the narrowest tap windows over its 240 levels.
struct WorldTapReport {
    TapTiming worst;  // each figure over the whole world
    std::string closestLevel, narrowestLevel, narrowestLateLevel, narrowestEarlyLevel;
    int refusedLayouts = 0;  // layouts generated and refused for taps or jumps too close together
    int widenedPieces = 0;   // narrow pieces made plain after a turn too tight for them
};

// Indices are 0-based.
LevelPathSettings CatalogueLevelSettings(int world, int chapter, int level);
// Waypoints wanted in a level: rising evenly from the game's first level to its last.
int CatalogueLevelMoves(int world, int chapter, int level);
uint64_t CatalogueLevelSeed(int world, int chapter, int level, int attempt);
// `refused`, when given, counts the layouts turned down for taps too close together; `widened` the narrow
// pieces made plain.
LevelLayout GenerateCatalogueLevel(int world, int chapter, int level, int* refused = nullptr,
                                   int* widened = nullptr);
ChapterCatalogue GenerateCatalogueChapter(int world, int chapter, int* refused = nullptr,
                                          int* widened = nullptr);

// Writes <resourceDir>/Levels/World_0W/Chapter_CC.json for every world and chapter; `report`, when given,
// receives one entry per world.
bool WriteGameCatalogue(const std::string& resourceDir, std::string* error = nullptr,
                        std::vector<WorldTapReport>* report = nullptr);

}  // namespace tapway
