#pragma once
// The generator's test scene manager: hands each generated road to the player, starts and retries the run
// on it, and exports the road as a level file a catalogue can hold.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Singleton.h"
#include "engine/ui/Button.h"
#include "game/gameplay/PlayerController.h"
#include "game/gameplay/levels/ArrowDir.h"
#include "game/gameplay/levels/LevelLayout.h"

namespace tapway {

class CameraFollowScript;
class CameraMovementDebug;
class LevelHolderScript;
class LevelPathGenerator;
class LevelsGameplayManager;

class GameManagerDebug : public engine::Behaviour<GameManagerDebug>,
                         public engine::SceneSingleton<GameManagerDebug> {
  public:
    engine::Ref<engine::Transform> playerTransform;
    engine::Ref<tapway::CameraFollowScript> CameraFollowScript;
    engine::Ref<tapway::LevelPathGenerator> LevelPathGenerator;
    std::vector<ArrowDir> wayArrowData;
    WaypointObjectList waypointObjects;
    engine::Ref<engine::Transform> waypointsParent;
    engine::Ref<engine::ui::Button> startGameButton;
    engine::Ref<engine::ui::Button> retryGameButton;
    // Beyond the generator's own buttons: writes the road in the catalogue's format.
    engine::Ref<engine::ui::Button> exportButton;
    std::string exportPath = "GeneratedLevel.json";
    // Builds the road's objects from its layout (the scene's level content).
    engine::Ref<LevelsGameplayManager> levelContent;
    engine::Ref<CameraMovementDebug> testCamera;

    void Awake() override;
    void Start() override;
    void Update() override;

    void ReturnWaypointDataToPlayer(engine::Transform* wayArrowsParent);
    void OnStartGame();
    void OnRetryGame();
    // Replaces the previous road's objects with `layout`'s and hands them over (the generator's builder).
    void BuildGeneratedLevel(const LevelLayout& layout);
    // Writes the current road as a chapter file whose 24 levels are that road; false with `error` set when
    // there is no road or the file cannot be written.
    bool ExportLevel(const std::string& path, std::string* error = nullptr) const;

    LevelHolderScript* currentLevel() const { return currentLevel_.get(); }

  private:
    PlayerController* Player() const;

    engine::Ref<LevelHolderScript> currentLevel_;
    engine::Ref<engine::Object> currentLevelObject_;
    LevelLayout layout_;
    bool hasLayout_ = false;
};

}  // namespace tapway
