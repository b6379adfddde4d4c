#pragma once
// The road generator's decisions as a pure function: settings and a source of draws in, a level layout out.
#include <functional>
#include <string>

#include "game/gameplay/levels/ArrowDir.h"
#include "game/gameplay/levels/LevelLayout.h"

namespace tapway {

enum class AmbientVisual : int { World_01 = 0, World_02 = 1, World_03 = 2 };

// The designer settings of the generator; chances are percentages.
struct LevelPathSettings {
    AmbientVisual ambientVisualFrom = AmbientVisual::World_01;
    int firstRoadLengthToBeStraight = 4;
    int lastRoadLengthToBeStraight = 3;
    int roadForTurnMaxLength = 6;  // exclusive bound of a sideways run's drawn length
    float roadDistOffset = 1.25f;
    int roadLength = 15;
    int chanceToTurnOnX = 20;
    int chanceToLeaveSpaceOrTightPlace = 20;
    int chanceToTurnRightOver = 70;
    int chanceOfRoadTightOrSpace = 50;
    int chanceToSpawnDecoration = 50;
    float playerSpeedInThisLevel = 2.3f;
    std::string levelName = "**[RENAME] WORLD_XX_CHAPTER_XX_LEVEL_XX";
};

// Integer draw: min included, max excluded (the engine's uniform range).
using RangeDraw = std::function<int(int min, int maxExclusive)>;

// The sideways-run choice.
struct RoadInfoAxisX {
    int randomRoadNumber = 0;
    bool axisPositive = true;
    ArrowDir waypointDirection = ArrowDir::Right;
};

// Builds one level from scratch; an empty `draw` uses engine::Random::Range.
LevelLayout GenerateLevelLayout(const LevelPathSettings& settings, const RangeDraw& draw = {});

// Offsets of the generated layout, shared with whoever turns it into objects.
inline constexpr float kWaypointHeight = 0.5f;
inline constexpr float kJewelHeight = 0.8f;
inline constexpr float kStartPieceOffsetZ = -0.6f;
inline constexpr float kFinishOffsetZ = 1.6f;
inline constexpr float kDecorationOffsetX = 3.0f;
inline constexpr float kWaypointSeparation = 0.15f;

}  // namespace tapway
