#include "game/tools/LevelCatalogue.h"

#include <cstdio>
#include <filesystem>

#include "engine/core/Random.h"
#include "game/gameplay/levels/LevelLayoutJson.h"

namespace tapway {
namespace {

// Linear from `first` at the game's first chapter to `last` at its thirtieth, rounded to whole steps.
int Rise(int first, int last, int chapterOfGame) {
    const int span = kCatalogueWorlds * kCatalogueChapters - 1;
    const int delta = last - first;
    return first + (2 * delta * chapterOfGame + span) / (2 * span);
}

std::string Two(int n) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

}  // namespace

LevelPathSettings CatalogueLevelSettings(int world, int chapter, int level) {
    const int k = world * kCatalogueChapters + chapter;
    LevelPathSettings s;
    s.ambientVisualFrom = AmbientVisual(world);
    // The road's geometry stays at the defaults, which keep every gap jumpable and every turn reachable.
    s.roadDistOffset = 1.25f;
    s.firstRoadLengthToBeStraight = 4;
    s.lastRoadLengthToBeStraight = 3;
    s.roadLength = Rise(14, 30, k) + level / 8;
    s.roadForTurnMaxLength = Rise(4, 7, k);
    s.chanceToTurnOnX = Rise(15, 35, k);
    s.chanceToLeaveSpaceOrTightPlace = Rise(10, 35, k);
    s.chanceOfRoadTightOrSpace = 50;
    s.chanceToTurnRightOver = 70;
    s.chanceToSpawnDecoration = 50;
    s.playerSpeedInThisLevel = float(Rise(230, 360, k)) / 100.0f;
    s.levelName = "WORLD_" + Two(world + 1) + "_CHAPTER_" + Two(chapter + 1) + "_LEVEL_" + Two(level + 1);
    return s;
}

int CatalogueLevelMoves(int world, int chapter, int level) {
    const int last = kCatalogueWorlds * kCatalogueChapters * kChapterLevelCount - 1;
    const int g = (world * kCatalogueChapters + chapter) * kChapterLevelCount + level;
    return kFirstLevelMoves + (2 * (kLastLevelMoves - kFirstLevelMoves) * g + last) / (2 * last);
}

uint64_t CatalogueLevelSeed(int world, int chapter, int level, int attempt) {
    const int g = (world * kCatalogueChapters + chapter) * kChapterLevelCount + level;
    return 0x7A9E'1E7E'0000ull + uint64_t(attempt) * 1000u + uint64_t(g);
}

LevelLayout GenerateCatalogueLevel(int world, int chapter, int level) {
    const LevelPathSettings settings = CatalogueLevelSettings(world, chapter, level);
    const int wanted = CatalogueLevelMoves(world, chapter, level);
    // As a designer would: generate again until the road asks for the wanted number of taps.
    LevelLayout closest;
    int closestMiss = -1;
    for (int attempt = 0; attempt < kMaxCatalogueAttempts; ++attempt) {
        engine::Random::InitState(CatalogueLevelSeed(world, chapter, level, attempt));
        LevelLayout layout = GenerateLevelLayout(settings);
        const int moves = int(layout.waypoints.size());
        int miss = moves > wanted ? moves - wanted : wanted - moves;
        if (int(layout.jewels.size()) < kFirstLevelMoves) miss += 1000;
        if (miss == 0) return layout;
        if (closestMiss < 0 || miss < closestMiss) {
            closestMiss = miss;
            closest = std::move(layout);
        }
    }
    return closest;
}

ChapterCatalogue GenerateCatalogueChapter(int world, int chapter) {
    ChapterCatalogue catalogue;
    for (int level = 0; level < kChapterLevelCount; ++level)
        catalogue.levels.push_back(GenerateCatalogueLevel(world, chapter, level));
    return catalogue;
}

bool WriteGameCatalogue(const std::string& resourceDir, std::string* error) {
    for (int world = 0; world < kCatalogueWorlds; ++world)
        for (int chapter = 0; chapter < kCatalogueChapters; ++chapter) {
            const std::string asset = ChapterCatalogueAssetPath(world, ChapterAssetName(chapter));
            const std::string file = (std::filesystem::path(resourceDir) / (asset + ".json")).string();
            if (!SaveChapterCatalogueFile(file, GenerateCatalogueChapter(world, chapter), error))
                return false;
        }
    return true;
}

}  // namespace tapway
