#pragma once
// The generator as a scene component: designer settings, a new road on start and on each GenerateLevel().
// Turning the layout into scene objects is the `builder` hook's job (the test scene supplies it).
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "game/gameplay/levels/LevelLayout.h"
#include "game/tools/PathGeneratorCore.h"

namespace tapway {

class LevelPathGenerator : public engine::Behaviour<LevelPathGenerator> {
  public:
    AmbientVisual ambientVisualFrom = AmbientVisual::World_01;
    int firstRoadLengthToBeStraight = 4;
    int lastRoadLengthToBeStraight = 3;
    int roadForTurnMaxLength = 6;
    float roadDistOffset = 1.25f;
    int roadLength = 15;
    int chanceToTurnOnX = 20;
    int chanceToLeaveSpaceOrTightPlace = 20;
    int chanceToTurnRightOver = 70;
    int chanceOfRoadTightOrSpace = 50;
    int chanceToSpawnDecoration = 50;

    // Receives every new road; it replaces the previous level's objects.
    std::function<void(const LevelLayout&)> builder;
    // Draw source for tests; empty means engine::Random.
    RangeDraw draw;

    // Before the first frame, so a builder set after AddComponent sees the first road.
    void Start() override;
    const LevelLayout& GenerateLevel();
    const LevelLayout& CurrentLayout() const { return layout_; }
    int TotalJewels() const { return int(layout_.jewels.size()); }

    LevelPathSettings Settings() const;

  private:
    LevelLayout layout_;
};

}  // namespace tapway
