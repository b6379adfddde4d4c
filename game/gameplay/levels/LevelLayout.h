#pragma once
// A level road as data: what the path generator writes and what the chapter catalogues store. The
// gameplay scene rebuilds the level's objects (root, road, waypoint and jewel holders, finish) from it.
// Positions are relative to the level root; the road starts near the origin and runs towards +z.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/gameplay/levels/ArrowDir.h"

namespace tapway {

struct LevelPiece {
    enum class Kind : int { Plain = 0, Narrow = 1, Start = 2 };
    Kind kind = Kind::Plain;
    engine::Vec3 position{};
    float yaw = 0;  // degrees about the vertical axis
};

struct LevelWaypoint {
    ArrowDir direction = ArrowDir::Forward;
    engine::Vec3 position{};
    float yaw = 0;  // the arrow's turn, degrees
};

struct LevelLayout {
    std::string name;
    int style = 0;  // road style: 0, 1, 2 for the three worlds
    float playerSpeedInThisLevel = 2.3f;
    std::vector<LevelPiece> pieces;        // in the order they were laid
    std::vector<LevelWaypoint> waypoints;  // in the order of play
    std::vector<engine::Vec3> jewels;
    std::vector<engine::Vec3> decorations;
    engine::Vec3 finish{};
};

// One chapter's levels, in level order (element i is level-in-chapter i).
struct ChapterCatalogue {
    std::vector<LevelLayout> levels;
};

}  // namespace tapway
