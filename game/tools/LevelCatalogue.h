#pragma once
// The game's 720 levels: generator settings that rise with world and chapter, fixed seeds, and the
// 30 chapter files written into a resource folder.
#include <cstdint>
#include <string>

#include "game/gameplay/levels/LevelLayout.h"
#include "game/tools/PathGeneratorCore.h"

namespace tapway {

inline constexpr int kCatalogueWorlds = 3;
inline constexpr int kCatalogueChapters = 10;

// Every level asks for at least three taps, so it keeps jewels after an artefact and a cluster take theirs.
inline constexpr int kFirstLevelMoves = 3;
inline constexpr int kLastLevelMoves = 20;
inline constexpr int kMaxCatalogueAttempts = 2000;

// Indices are 0-based.
LevelPathSettings CatalogueLevelSettings(int world, int chapter, int level);
// Waypoints wanted in a level: rising evenly from the game's first level to its last.
int CatalogueLevelMoves(int world, int chapter, int level);
uint64_t CatalogueLevelSeed(int world, int chapter, int level, int attempt);
LevelLayout GenerateCatalogueLevel(int world, int chapter, int level);
ChapterCatalogue GenerateCatalogueChapter(int world, int chapter);

// Writes <resourceDir>/Levels/World_0W/Chapter_CC.json for every world and chapter.
bool WriteGameCatalogue(const std::string& resourceDir, std::string* error = nullptr);

}  // namespace tapway
