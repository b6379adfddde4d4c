#pragma once
// Reads a generated layout back as a road: forward stretches and sideways runs cell by cell, found by
// walking from the start along the waypoints. Anything that does not fit the layout rules is a fault.
#include <string>
#include <vector>

#include "game/gameplay/levels/LevelLayout.h"
#include "game/tools/PathGeneratorCore.h"

namespace tapway::testing {

enum class Cell { Plain, Narrow, Gap };

struct RoadRun {
    int forwardCellsBefore = 0;  // forward cells up to and including the turn cell
    int sign = 1;
    std::vector<Cell> cells;
};

struct RoadShape {
    std::vector<std::vector<Cell>> forwardStretches;  // the turn cell ends a stretch
    std::vector<RoadRun> runs;
    std::vector<Cell> forwardCells;  // every forward cell, in order
    std::vector<std::string> faults;
};

// Needs a road without two waypoints on one spot (true for any road offset that is not 1).
RoadShape ReadRoad(const LevelLayout& layout, const LevelPathSettings& settings);

inline bool Special(Cell c) { return c != Cell::Plain; }

}  // namespace tapway::testing
