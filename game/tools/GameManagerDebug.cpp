/*
 * Runs a generated road in the test scene. BuildGeneratedLevel makes the road's objects, passes
 * its waypoints to the player and ends in OnRetryGame, so a new road and a retried one both wait
 * in the same state with the player disabled. OnStartGame enables the player, and from then on
 * Update turns presses into moves. The layout is kept as well, for ExportLevel.
 */
#include "game/tools/GameManagerDebug.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/ui/UiService.h"
#include "game/app/ClickSound.h"
#include "game/gameplay/CameraFollowScript.h"
#include "game/gameplay/LevelHolderScript.h"
#include "game/gameplay/LevelsGameplayManager.h"
#include "game/gameplay/WaypointScript.h"
#include "game/gameplay/levels/LevelLayoutJson.h"
#include "game/tools/CameraMovementDebug.h"
#include "game/tools/LevelPathGenerator.h"

namespace tapway {
namespace {

WaypointScript* WaypointOf(engine::Transform* t) {
    return t ? t->gameObject().GetComponent<WaypointScript>() : nullptr;
}

}  // namespace

void GameManagerDebug::Awake() {
    SetInstance(this);
    // The listeners hold this Ref instead of `this`, so a click that comes after the manager is
    // destroyed finds it empty and does not call into it.
    engine::Ref<GameManagerDebug> self(*this);
    if (startGameButton)
        startGameButton->onClick.AddListener([self] {
            if (self) self->OnStartGame();
            PlayClickSound();
        });
    if (retryGameButton)
        retryGameButton->onClick.AddListener([self] {
            if (self) self->OnRetryGame();
            PlayClickSound();
        });
    if (exportButton)
        exportButton->onClick.AddListener([self] {
            if (!self) return;
            std::string error;
            if (self->ExportLevel(self->exportPath, &error))
                engine::log::Info("Generated road written to ", self->exportPath);
            else
                engine::log::Error("Generated road not written: ", error);
            PlayClickSound();
        });
}

void GameManagerDebug::Start() {
    if (PlayerController* player = Player()) player->UpdateCharacterFootsteps(0);
}

// Looked up on each call, so callers must handle null, both for an unset transform and for an
// object without the component.
PlayerController* GameManagerDebug::Player() const {
    return playerTransform ? playerTransform->gameObject().GetComponent<PlayerController>() : nullptr;
}

// No level flow here: a press on the road view is the player's tap.
void GameManagerDebug::Update() {
    PlayerController* player = Player();
    // A disabled player is one waiting for the start button, so presses on the road do nothing
    // until OnStartGame.
    if (!player || !player->enabled() || player->NoPlayerFunctionality) return;
    // With a second finger down the touch is a pinch, not a tap.
    if (!engine::Input::GetMouseButtonDown(0) || engine::Input::touchCount() > 1) return;
    if (auto* ui = engine::Engine::Get().GetService<engine::ui::UiService>();
        ui && ui->IsPointerOverGameObject())
        return;
    player->RequestNextMove(true);
}

void GameManagerDebug::ReturnWaypointDataToPlayer(engine::Transform* wayArrowsParent) {
    // Both lists are rebuilt together so that one index means the same child in each. A child
    // without a WaypointScript is therefore entered as Forward, not skipped. A null parent leaves
    // both lists empty, and the player is still given them.
    wayArrowData.clear();
    waypointObjects.clear();
    waypointsParent = wayArrowsParent;
    if (wayArrowsParent)
        for (engine::Transform* child : wayArrowsParent->children()) {
            WaypointScript* w = WaypointOf(child);
            wayArrowData.push_back(w ? w->ArrowDirection : ArrowDir::Forward);
            waypointObjects.emplace_back(child);
        }
    // The object list goes over as a separate copy, so clearing waypointObjects on the next call
    // does not empty the one passed here.
    if (PlayerController* player = Player())
        player->ReciveWaypointData(wayArrowData, std::make_shared<WaypointObjectList>(waypointObjects));
}

void GameManagerDebug::OnStartGame() {
    PlayerController* player = Player();
    if (!player) return;
    player->SetEnabled(true);
    // A kinematic body is not moved by forces or gravity, so this is switched off for the run.
    if (engine::Rigidbody* body = player->body()) body->SetKinematic(false);
    // Blocks a second start during a run; OnRetryGame makes the button usable again.
    if (startGameButton) startGameButton->interactable = false;
    // Stops the camera's pan and zoom for the run, while its follow goes on.
    if (testCamera) testCamera->isInPlaymode = true;
}

void GameManagerDebug::OnRetryGame() {
    PlayerController* player = Player();
    if (!player) return;
    player->NoPlayerFunctionality = false;
    if (CameraFollowScript) CameraFollowScript->FollowTarget = true;
    player->OnRetryState();
    // Reads the same parent again, so the player gets the full waypoint data for the new run.
    ReturnWaypointDataToPlayer(waypointsParent.get());
    if (LevelPathGenerator) LevelPathGenerator->RestorePickableObjects();
    // Back to waiting: Update ignores presses until the start button enables the player again.
    player->SetEnabled(false);
    if (startGameButton) startGameButton->interactable = true;
    if (testCamera) testCamera->isInPlaymode = false;
    for (auto& w : waypointObjects)
        if (WaypointScript* script = WaypointOf(w.get())) script->SetArrowActive(true);
}

void GameManagerDebug::BuildGeneratedLevel(const LevelLayout& layout) {
    if (currentLevelObject_) engine::Destroy(*currentLevelObject_);
    currentLevel_.reset();
    // Stored before the check for level content, so the road can be exported even when its objects
    // cannot be built.
    layout_ = layout;
    hasLayout_ = true;
    if (!levelContent) {
        engine::log::Error("Generator test scene without level content");
        return;
    }
    engine::Object& built = levelContent->BuildLevelTemplate(layout);
    // The level in play is an instance of the built template; the template itself is destroyed
    // next, so that only one road stays in the scene.
    engine::Object& level = engine::Engine::Get().Instantiate(built, {0, 0, 0}, engine::math::Identity());
    engine::Destroy(built);
    level.SetActive(true);
    currentLevelObject_ = level;
    currentLevel_ = level.GetComponent<LevelHolderScript>();
    // Set before OnRetryGame below, which calls RestorePickableObjects on this same generator.
    if (LevelPathGenerator && currentLevel_)
        LevelPathGenerator->levelJewelsHolder = currentLevel_->LevelJewelsHolder;
    ReturnWaypointDataToPlayer(currentLevel_ ? currentLevel_->LevelWaypointsHolder.get() : nullptr);
    OnRetryGame();
}

bool GameManagerDebug::ExportLevel(const std::string& path, std::string* error) const {
    // A flag is needed because layout_ exists, default-made, before any road does.
    if (!hasLayout_) {
        if (error) *error = "no road has been generated";
        return false;
    }
    ChapterCatalogue chapter;
    // The single road fills every level slot of the chapter.
    for (int i = 0; i < kChapterLevelCount; ++i) chapter.levels.push_back(layout_);
    return SaveChapterCatalogueFile(path, chapter, error);
}

}  // namespace tapway
