#include "game/tools/LevelPathGenerator.h"

namespace tapway {

void LevelPathGenerator::Start() { GenerateLevel(); }

LevelPathSettings LevelPathGenerator::Settings() const {
    LevelPathSettings s;
    s.ambientVisualFrom = ambientVisualFrom;
    s.firstRoadLengthToBeStraight = firstRoadLengthToBeStraight;
    s.lastRoadLengthToBeStraight = lastRoadLengthToBeStraight;
    s.roadForTurnMaxLength = roadForTurnMaxLength;
    s.roadDistOffset = roadDistOffset;
    s.roadLength = roadLength;
    s.chanceToTurnOnX = chanceToTurnOnX;
    s.chanceToLeaveSpaceOrTightPlace = chanceToLeaveSpaceOrTightPlace;
    s.chanceToTurnRightOver = chanceToTurnRightOver;
    s.chanceOfRoadTightOrSpace = chanceOfRoadTightOrSpace;
    s.chanceToSpawnDecoration = chanceToSpawnDecoration;
    return s;
}

const LevelLayout& LevelPathGenerator::GenerateLevel() {
    layout_ = GenerateLevelLayout(Settings(), draw);
    if (builder) builder(layout_);
    return layout_;
}

}  // namespace tapway
