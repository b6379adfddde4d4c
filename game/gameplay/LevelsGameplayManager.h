#pragma once
// The chapter catalogue: maps the current world and chapter to its catalogue asset, rebuilds the asset's
// level layouts as level templates from the scene's content, and hands out the chapter and world portals.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Singleton.h"
#include "game/gameplay/levels/LevelLayout.h"

namespace tapway {

// One road style: the pieces and decoration of a world.
struct LevelAmbientVisualsClass {
    std::string chapterName;
    engine::Ref<engine::Object> RoadToSpawn;
    engine::Ref<engine::Object> RoadTightToSpawn;
    engine::Ref<engine::Object> RoadPartStartFinishToSpawn;
    engine::Ref<engine::Object> DecorationItem;
};

class LevelsGameplayManager : public engine::Behaviour<LevelsGameplayManager>,
                              public engine::SceneSingleton<LevelsGameplayManager> {
  public:
    struct LevelsManagementClass {
        std::string WorldName;
        std::vector<std::string> ChapterLevelsListsStrings;
        engine::Ref<engine::Object> ChapterFinishPortal;
        engine::Ref<engine::Object> WorldFinishPortal;
    };

    std::vector<LevelsManagementClass> LevelsManagement;
    // Level content the templates are built from.
    std::vector<LevelAmbientVisualsClass> LevelAmbientVisuals;
    engine::Ref<engine::Object> waypointToSpawn;
    engine::Ref<engine::Object> jewelToSpawn;
    engine::Ref<engine::Object> levelFinishedTriggerToSpawn;
    engine::Ref<engine::Transform> templatesHolder;

    // Reads a catalogue asset; the game's resources unless a test or tool sets another source.
    using CatalogueSource =
        std::function<std::optional<ChapterCatalogue>(const std::string& assetPath, std::string* error)>;
    static void SetCatalogueSource(CatalogueSource source);

    void Awake() override { SetInstance(this); }

    // From the gameplay scene's builder: the current chapter's templates become build steps of the scene
    // (the catalogue read, then one level a step), so a background load spreads them over frames behind
    // the loading screen and RequestCurrentChapterLevelsPrefab finds them built. A catalogue that cannot
    // be read is left for the request to read and report.
    void PrepareCurrentChapterLevels();
    std::vector<engine::Object*> RequestCurrentChapterLevelsPrefab();
    engine::Object* RequestChapterFinishPortal() const;
    engine::Object* RequestWorldFinishPortal() const;

    // "Levels/World_0" + (world + 1) + "/" + the chapter's asset name; empty when the entry is missing.
    std::string CurrentChapterAssetPath() const;
    // A level template (inactive root with LevelHolderScript, holders, pieces, finish) for one layout.
    engine::Object& BuildLevelTemplate(const LevelLayout& layout);
    // Drops the built templates once the chapter's levels are placed; a later request builds them again.
    void ReleaseChapterTemplates();
    const std::string& lastError() const { return lastError_; }

  private:
    void DropTemplates();

    std::vector<engine::Ref<engine::Object>> builtTemplates_;
    std::string builtFor_;
    std::string preparingFor_;
    std::string lastError_;
};

}  // namespace tapway
