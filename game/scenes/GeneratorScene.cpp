/*
 * Assembles a scene for trying out generated roads: the shared level content and the runner come
 * first, then a following camera, a tool bar and two tool objects. LevelPathGenerator gets the
 * generate button and a builder callback that passes a layout on to GameManagerDebug, which holds
 * the start, retry and export buttons. The runner, camera and buttons are built before the manager
 * because it is wired to them.
 */
#include "game/scenes/GeneratorScene.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Ui.h"
#include "engine/ui/Widgets.h"
#include "game/app/ClickSound.h"
#include "game/audio/SoundManagerContent.h"
#include "game/content/ui/ScreenWidgets.h"
#include "game/content/world/Looks.h"
#include "game/core/DataManager.h"
#include "game/gameplay/LevelsGameplayManager.h"
#include "game/gameplay/PlayerController.h"
#include "game/gameplay/visuals/CharacterAnimator.h"
#include "game/scenes/SceneContent.h"
#include "game/tools/CameraMovementDebug.h"
#include "game/tools/GameManagerDebug.h"
#include "game/tools/LevelPathGenerator.h"

namespace tapway {
namespace {

using namespace engine;
using namespace engine::ui;

// The tool bar's buttons, side by side.
Button& ToolButton(Object& bar, const std::string& name, float x, const std::string& label, Vec4 tint) {
    return widgets::TextButton(bar, name, {x, 0}, {240, 140}, tint, label, 44);
}

}  // namespace

void BuildGeneratorScene() {
    Engine& engine = Engine::Get();
    looks::InstallWorldLightingHook();
    BuildSoundManager();
    const LevelContent content = BuildLevelContent();

    PlayerRig rig = BuildPlayerRig();
    PlayerController& controller = *rig.controller;
    CharacterAnimator* animator = nullptr;
    // Only the model at index 0 is shown, and its animator is the one the controller gets.
    for (size_t i = 0; i < rig.characters.size(); ++i) {
        rig.characters[i]->SetActive(i == 0);
        if (i == 0) animator = rig.characters[i]->GetComponentInChildren<CharacterAnimator>(true);
    }
    controller.UpdateAnimatorOnNewSelected(animator);
    controller.SetEnabled(false);  // stands still until the start button

    // Looking down on the road at 60 degrees from behind the runner.
    Object& cameraObject = engine.CreateObject("TestCamera");
    looks::AddCameraLook(cameraObject);
    Camera& camera = *cameraObject.GetComponent<Camera>();
    camera.orthographic = true;
    camera.orthographicSize = 10;
    cameraObject.transform().SetRotation(math::Euler(60, 0, 0));
    auto& cameraMovement = cameraObject.AddComponent<CameraMovementDebug>();
    cameraMovement.targetToFollow = rig.player->transform();
    // 17.3 / 10 is about tan 60, so this offset points straight back along the camera's 60 degree
    // pitch, about 20 units away. Change the pitch and the offset together, or the runner leaves
    // the middle of the view.
    cameraMovement.followOffset = {0, 17.3f, -10};

    Canvas& canvas = CreateCanvas("GeneratorCanvas", 10);
    Object& bar = AddBox(canvas.gameObject(), "Buttons", {0.5f, 0}, {0, 110}, {1060, 160});
    AddPanel(bar, SpriteShape::RoundedRect, {0.05f, 0.06f, 0.1f, 0.6f});
    // Centres are 260 apart and buttons 240 wide, which leaves gaps of 20. The outer edges fall at
    // 390 + 120 = 510, inside the bar's half width of 530.
    Button& generate = ToolButton(bar, "GenerateButton", -390, "generator.generate", {0.55f, 0.4f, 0.85f, 1});
    Button& start = ToolButton(bar, "StartButton", -130, "generator.start", {0.35f, 0.78f, 0.45f, 1});
    Button& retry = ToolButton(bar, "RetryButton", 130, "generator.retry", {0.26f, 0.3f, 0.45f, 1});
    Button& save = ToolButton(bar, "ExportButton", 390, "generator.export", {0.98f, 0.6f, 0.25f, 1});
    generate.onClick.AddListener([] { PlayClickSound(); });

    Object& managerObject = engine.CreateObject("GameManagerDebug");
    auto& manager = managerObject.AddComponent<GameManagerDebug>();
    manager.playerTransform = rig.player->transform();
    manager.startGameButton = start;
    manager.retryGameButton = retry;
    manager.exportButton = save;
    manager.levelContent = content.catalogue;
    manager.testCamera = cameraMovement;
    // This scene creates no DataManager itself, so without a living one the export path keeps its
    // default.
    if (DataManager::Instance()) manager.exportPath = DataManager::DataDirectory() + "/GeneratedLevel.json";

    auto& generator = engine.CreateObject("LevelPathGenerator").AddComponent<LevelPathGenerator>();
    generator.generateButton = generate;
    // The callback holds a Ref and checks it on each call, since the generator is a separate
    // object and may outlive the manager.
    const Ref<GameManagerDebug> debug(manager);
    generator.builder = [debug](const LevelLayout& layout) {
        if (GameManagerDebug* m = debug.get()) m->BuildGeneratedLevel(layout);
    };
    manager.LevelPathGenerator = generator;
}

}  // namespace tapway
