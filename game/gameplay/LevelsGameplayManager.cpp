/*
 * Turns the current world and chapter into a catalogue path, reads the catalogue and builds an
 * inactive template object for each of its level layouts. The work happens either on request or
 * beforehand, in scene build steps that fill the same list. builtFor_ names the catalogue whose
 * templates are complete and preparingFor_ one still being built, so a request reuses a finished
 * set and replaces a partial one. Dropping the templates clears both names.
 */
#include "game/gameplay/LevelsGameplayManager.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/DataManager.h"
#include "game/gameplay/LevelHolderScript.h"
#include "game/gameplay/WaypointScript.h"
#include "game/gameplay/levels/LevelLayoutJson.h"

namespace tapway {
namespace {

// Held in a function so that the source is constructed on first use, even if it is set during
// static initialisation. An empty source selects LoadChapterCatalogueAsset.
LevelsGameplayManager::CatalogueSource& Source() {
    static LevelsGameplayManager::CatalogueSource source;
    return source;
}

// The copy is switched on whatever the state of its original. The yaw goes on top of the
// original's own rotation, so a model stored tilted keeps its tilt.
engine::Object& Place(const engine::Object& original, engine::Transform& parent,
                      const engine::Vec3& localPosition, float yaw) {
    engine::Object& copy = engine::Engine::Get().Instantiate(original, &parent);
    copy.SetActive(true);
    copy.transform().SetLocalPosition(localPosition);
    copy.transform().SetLocalRotation(engine::math::Yaw(yaw) * original.transform().localRotation());
    return copy;
}

engine::Object& Holder(const char* name, engine::Transform& root) {
    return engine::Engine::Get().CreateObject(name, &root);
}

}  // namespace

void LevelsGameplayManager::SetCatalogueSource(CatalogueSource source) { Source() = std::move(source); }

// Both indices count from 0 and are checked against the lists: a missing data manager, a negative
// index or one past the end gives an empty path.
std::string LevelsGameplayManager::CurrentChapterAssetPath() const {
    DataManager* data = DataManager::Instance();
    if (!data) return {};
    const int world = data->CurrentGameplayWorld;
    const int chapter = data->CurrentGameplayChapter;
    if (world < 0 || size_t(world) >= LevelsManagement.size()) return {};
    const auto& names = LevelsManagement[size_t(world)].ChapterLevelsListsStrings;
    if (chapter < 0 || size_t(chapter) >= names.size()) return {};
    return ChapterCatalogueAssetPath(world, names[size_t(chapter)]);
}

engine::Object& LevelsGameplayManager::BuildLevelTemplate(const LevelLayout& layout) {
    engine::Engine& engine = engine::Engine::Get();
    engine::Object& root = engine.CreateTemplate(layout.name.empty() ? "Level" : layout.name,
                                                 templatesHolder ? templatesHolder.get() : nullptr);
    root.SetActive(false);
    auto& holder = root.AddComponent<LevelHolderScript>();
    holder.PlayerSpeedInThisLevel = layout.playerSpeedInThisLevel;

    const LevelAmbientVisualsClass* style = nullptr;
    // A style outside the list takes the nearest end: with three styles, 7 uses entry 2 and -1
    // uses entry 0. With no styles, road pieces and decorations are left out, but waypoints,
    // jewels and finish are still placed.
    if (!LevelAmbientVisuals.empty())
        style =
            &LevelAmbientVisuals[size_t(std::clamp(layout.style, 0, int(LevelAmbientVisuals.size()) - 1))];

    engine::Object& path = Holder("LevelPathHolder", root.transform());
    for (const LevelPiece& piece : layout.pieces) {
        const engine::Object* original = nullptr;
        if (style) {
            if (piece.kind == LevelPiece::Kind::Plain) original = style->RoadToSpawn.get();
            if (piece.kind == LevelPiece::Kind::Narrow) original = style->RoadTightToSpawn.get();
            if (piece.kind == LevelPiece::Kind::Start) original = style->RoadPartStartFinishToSpawn.get();
        }
        if (original) Place(*original, path.transform(), piece.position, piece.yaw);
    }

    engine::Object& waypoints = Holder("LevelWaypointsHolder", root.transform());
    for (const LevelWaypoint& w : layout.waypoints) {
        // Without a waypoint original a bare object is created, so the holder still gets one child
        // per layout waypoint in the same order; it takes the position but not the yaw.
        engine::Object& copy = waypointToSpawn
                                   ? Place(*waypointToSpawn, waypoints.transform(), w.position, w.yaw)
                                   : Holder("Waypoint", waypoints.transform());
        if (!waypointToSpawn) copy.transform().SetLocalPosition(w.position);
        WaypointScript* script = copy.GetComponent<WaypointScript>();
        if (!script) script = &copy.AddComponent<WaypointScript>();
        script->ArrowDirection = w.direction;
        script->ShowDirectionMark();
    }

    engine::Object& jewels = Holder("LevelJewelsHolder", root.transform());
    if (jewelToSpawn)
        for (const engine::Vec3& j : layout.jewels) Place(*jewelToSpawn, jewels.transform(), j, 0);

    if (style && style->DecorationItem)
        for (const engine::Vec3& d : layout.decorations)
            Place(*style->DecorationItem, root.transform(), d, 0);

    engine::Object& finish = levelFinishedTriggerToSpawn
                                 ? Place(*levelFinishedTriggerToSpawn, root.transform(), layout.finish, 0)
                                 : Holder("LevelFinish", root.transform());
    if (!levelFinishedTriggerToSpawn) finish.transform().SetLocalPosition(layout.finish);

    // Counted from the objects placed, not from the layout, so the total is 0 when there is no
    // jewel original.
    holder.TotalJewels = jewels.transform().childCount();
    holder.LevelWaypointsHolder = &waypoints.transform();
    holder.LevelJewelsHolder = &jewels.transform();
    holder.LevelEndPoint = &finish.transform();
    return root;
}

// Asking again for the same chapter returns the templates already built. The pointers are good
// only until the templates are dropped, for instance by a release or a request for another
// chapter.
std::vector<engine::Object*> LevelsGameplayManager::RequestCurrentChapterLevelsPrefab() {
    std::vector<engine::Object*> out;
    const std::string path = CurrentChapterAssetPath();
    if (path.empty()) {
        lastError_ = "No catalogue entry for the current world and chapter";
        engine::log::Error(lastError_);
        return out;
    }
    if (builtFor_ != path) {
        // Dropped before the read, which also clears builtFor_: after a failed read the list is
        // empty and the next request tries again. A half-prepared set goes too, and with
        // preparingFor_ cleared its remaining build steps do nothing.
        DropTemplates();
        std::string error;
        std::optional<ChapterCatalogue> catalogue =
            Source() ? Source()(path, &error) : LoadChapterCatalogueAsset(path, &error);
        if (!catalogue) {
            lastError_ = error.empty() ? path + ": cannot be loaded" : error;
            engine::log::Error("Chapter catalogue ", lastError_);
            return out;
        }
        for (const LevelLayout& layout : catalogue->levels)
            builtTemplates_.emplace_back(&BuildLevelTemplate(layout));
        builtFor_ = path;
    }
    for (auto& t : builtTemplates_) out.push_back(t.get());
    return out;
}

void LevelsGameplayManager::ReleaseChapterTemplates() { DropTemplates(); }

void LevelsGameplayManager::DropTemplates() {
    for (auto& t : builtTemplates_)
        if (t) engine::Destroy(*t);
    builtTemplates_.clear();
    builtFor_.clear();
    preparingFor_.clear();
}

// The number of levels is unknown until the first step has read the catalogue, so kMaxLevels steps
// are queued up front and the spare ones return at once. The steps share the catalogue through a
// shared pointer, which keeps it alive between them.
void LevelsGameplayManager::PrepareCurrentChapterLevels() {
    engine::SceneManager& scenes = engine::Engine::Get().scenes();
    const engine::Ref<LevelsGameplayManager> self(this);
    auto chapter = std::make_shared<std::optional<ChapterCatalogue>>();
    scenes.AddBuildStep([self, chapter] {
        const std::string path = self ? self->CurrentChapterAssetPath() : std::string();
        // An empty path also covers a manager that is gone, so self is not followed in that case.
        if (path.empty() || self->builtFor_ == path) return;
        std::string unused;  // the request reads it again and reports the failure
        *chapter = Source() ? Source()(path, &unused) : LoadChapterCatalogueAsset(path, &unused);
        if (!*chapter) return;
        self->DropTemplates();
        self->preparingFor_ = path;
    });
    for (int step = 0; step < kMaxLevels; ++step)
        scenes.AddBuildStep([self, chapter, step] {
            if (!self || !*chapter || self->preparingFor_.empty()) return;
            const std::vector<LevelLayout>& levels = (*chapter)->levels;
            // The last step builds whatever a longer catalogue holds beyond one level a step.
            const size_t end = step + 1 == kMaxLevels ? levels.size() : size_t(step) + 1;
            // Continues from the number already built, one level a step. With three levels, step 2
            // completes the set; builtFor_ then takes the path and the catalogue is freed, so
            // later steps have nothing to do.
            for (size_t i = self->builtTemplates_.size(); i < end && i < levels.size(); ++i)
                self->builtTemplates_.emplace_back(&self->BuildLevelTemplate(levels[i]));
            if (self->builtTemplates_.size() == levels.size()) {
                self->builtFor_ = std::exchange(self->preparingFor_, {});
                chapter->reset();
            }
        });
}

engine::Object* LevelsGameplayManager::RequestChapterFinishPortal() const {
    DataManager* data = DataManager::Instance();
    if (!data || data->CurrentGameplayWorld < 0 ||
        size_t(data->CurrentGameplayWorld) >= LevelsManagement.size())
        return nullptr;
    return LevelsManagement[size_t(data->CurrentGameplayWorld)].ChapterFinishPortal.get();
}

engine::Object* LevelsGameplayManager::RequestWorldFinishPortal() const {
    DataManager* data = DataManager::Instance();
    if (!data || data->CurrentGameplayWorld < 0 ||
        size_t(data->CurrentGameplayWorld) >= LevelsManagement.size())
        return nullptr;
    return LevelsManagement[size_t(data->CurrentGameplayWorld)].WorldFinishPortal.get();
}

}  // namespace tapway
