#include "game/scenes/GameplayScene.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Ui.h"
#include "game/app/LoadingScreen.h"
#include "game/audio/SoundManagerContent.h"
#include "game/characters/ShopScenes.h"
#include "game/content/looks/CharacterLooks.h"
#include "game/content/looks/SceneryFade.h"
#include "game/content/world/Looks.h"
#include "game/core/DataManager.h"
#include "game/debug/DebugGameCanvas.h"
#include "game/gameplay/AmbientFogAndLightChanger.h"
#include "game/gameplay/ArtefactPickupScript.h"
#include "game/gameplay/ArtefactsManagementScript.h"
#include "game/gameplay/CameraFollowScript.h"
#include "game/gameplay/CameraRig.h"
#include "game/gameplay/FinishTriggers.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/JewelPickupScript.h"
#include "game/gameplay/JumpTuning.h"
#include "game/gameplay/LevelsGameplayManager.h"
#include "game/gameplay/PlayerController.h"
#include "game/gameplay/TapControlArea.h"
#include "game/gameplay/WaypointScript.h"
#include "game/gameplay/levels/LevelLayoutJson.h"
#include "game/gameplay/levels/RoadGeometry.h"
#include "game/gameplay_ui/GameplayScreens.h"
#include "game/gameplay_ui/GameplayScreensLink.h"
#include "game/gameplay_ui/LostRunCue.h"
#include "game/gameplay_ui/StartGameplayScreen.h"
#include "game/localisation/LanguageSubscriptionHolder.h"
#include "game/menu/ArtefactFoundPopupView.h"
#include "game/scenes/SceneBuilding.h"
#include "game/scenes/SceneContent.h"
#include "game/tutorial/TutorialTapScript.h"
#include "game/tutorial/TutorialView.h"

namespace tapway {
namespace {

using engine::Object;
using engine::Vec3;

using scene::Make;
using scene::Template;

}  // namespace

namespace {

// What the build steps hand on to the later ones.
struct GameplayParts {
    engine::Ref<Object> cluster;
    engine::Ref<ArtefactsManagementScript> artefacts;
    PlayerRig playerRig;
    engine::Ref<CameraFollowScript> follow;
    engine::Ref<CharacterCompanionFollower> companionFollow;
    engine::Ref<Object> extraLife;
    GameplayScreens screens;
};

void BuildArtefacts(GameplayParts& parts, Object& content) {
    auto& artefacts = Make("ArtefactsManager").AddComponent<ArtefactsManagementScript>();
    parts.artefacts = artefacts;
    // The found popup draws above the gameplay screens and lets the taps through to the road.
    Object& popupCanvas = engine::ui::CreateCanvas("ArtefactPopupCanvas", 12).gameObject();
    popupCanvas.transform().SetParent(&artefacts.transform(), false);
    const ArtefactFoundPopupView popup = BuildArtefactFoundPopup(popupCanvas);
    artefacts.artefactPopupWindow = popup.window;
    artefacts.artefactPopupImage = popup.pictureFrame;
    artefacts.artefactStatusStaticTexts = popup.status;
    artefacts.artefactNameTextsStatic = popup.names;
    for (int w = 0; w < kMaxWorlds; ++w) {
        ArtefactsManagementScript::ArtefactPrefabsClass prefabs;
        prefabs.WorldName = "World_0" + std::to_string(w + 1);
        for (int g = 0; g < 3; ++g) {
            const int index = w * 3 + g;
            Object& artefact = Template("Artefact_" + std::to_string(index + 1), content);
            auto& sphere = artefact.AddComponent<engine::SphereCollider>();
            sphere.radius = 0.4f;
            sphere.isTrigger = true;
            auto& pickup = artefact.AddComponent<ArtefactPickupScript>();
            pickup.artefactIndex = index;
            pickup.artefactPoints = 100;
            looks::AddArtefactLook(artefact, index);
            prefabs.artefactPrefabs.emplace_back(&artefact);
            artefacts.artefactsPopupInfo.push_back(
                {"Artefact " + std::to_string(index + 1), popup.pictures[size_t(index)]});
        }
        artefacts.artefactsPrefabsToReturn.push_back(prefabs);
    }
}

void BuildRunnerAndCamera(GameplayParts& parts) {
    // The character rig.
    parts.playerRig = BuildPlayerRig();
    Object& player = *parts.playerRig.player;
    // The camera's points ride on a rig that follows the runner's position, not its heading: a fixed view
    // from behind and above that a turn never swings.
    Object& rigObject = Make("CameraRig");
    auto& rig = rigObject.AddComponent<CameraRig>();
    rig.target = &player.transform();
    rig.height = road::kStandingPivot;
    rig.player = player.GetComponent<PlayerController>();
    Object& idleTarget = Make("CameraIdleTarget", &rigObject.transform());
    idleTarget.transform().SetLocalPosition(road::kCameraOffset);
    Object& followTarget = Make("CameraPositionTarget", &rigObject.transform());
    followTarget.transform().SetLocalPosition(road::kCameraOffset);
    Object& lookTarget = Make("CameraLookTarget", &rigObject.transform());
    lookTarget.transform().SetLocalPosition(road::kCameraLook);
    Object& companionTarget = Make("CompanionTarget", &player.transform());
    companionTarget.transform().SetLocalPosition({-0.75f, 0.5f, -0.6f});
    Object& extraLife = Make("AdditionalLifeParticle", &player.transform());
    looks::AddExtraLifeLook(extraLife);
    extraLife.SetActive(false);
    parts.extraLife = extraLife;
    player.transform().SetPosition({0, road::kStandingPivot, 0});
    rig.Snap();
    looks::AddArrowBeacon(Make("ArrowBeacon"), player.transform());
    // Under the model, which a lost run's cue may carry on a little from the body.
    looks::AddRunnerShadow(Make("RunnerShadow"), parts.playerRig.models->transform());

    Object& camera = Make("GameCamera");
    looks::AddCameraLook(camera);
    camera.transform().SetPosition(idleTarget.transform().position());
    camera.transform().LookAt(lookTarget.transform().position());
    auto& follow = camera.AddComponent<CameraFollowScript>();
    follow.cameraIdleTarget = &idleTarget.transform();
    follow.rig = rig;
    follow.positionTarget = &followTarget.transform();
    follow.rotationTarget = &lookTarget.transform();
    camera.AddComponent<looks::SceneryFader>().runner = &player.transform();
    parts.follow = follow;

    Object& companion = Make("Companion");
    looks::AddCompanionLook(companion);
    auto& companionFollow = companion.AddComponent<CharacterCompanionFollower>();
    companionFollow.targetToFollow = &companionTarget.transform();
    companionFollow.rotationTarget = &player.transform();
    parts.companionFollow = companionFollow;

    Object& ground = Make("Ground");
    ground.transform().SetPosition({0, -2.5f, 0});
    looks::AddGroundLook(ground);
    ground.AddComponent<TileableGroundScript>().targetToFollow = &player.transform();

    auto& lighting = Make("AmbientFogAndLight").AddComponent<AmbientFogAndLightChanger>();
    lighting.GameCamera = &camera;
    for (int w = 0; w < kMaxWorlds; ++w) {
        const looks::Palette& p = looks::WorldPalette(w);
        lighting.fogAndLights.push_back({"World_0" + std::to_string(w + 1), p.ambient, p.fog});
    }
}

void BuildFlow(GameplayParts& parts) {
    const GameplayScreens& screens = parts.screens;
    auto& tapArea = Make("PlayerControlButton").AddComponent<TapControlArea>();

    Object& levelsHolder = Make("AllLevelsHolder");
    auto& manager = Make("GameManager").AddComponent<GameManager>();
    manager.m_CameraFollowScript = parts.follow;
    manager.allLevelsHolder = &levelsHolder.transform();
    manager.ArtefactsManager = parts.artefacts;
    manager.clusterOfJewelsToSpawn = parts.cluster;
    ConnectGameplayScreens(manager, screens);
    // The shop reaches the scene's page, its delayed button action, the diamond display and the runner.
    const engine::Ref<GameManager> flow(manager);
    shop_scenes::ConnectGameplay({&manager.gameObject(),
                                  [flow]() -> CharacterSelectionPageScript* {
                                      return flow ? flow->characterSelectionPageScript.get() : nullptr;
                                  },
                                  [flow](std::function<void()> action, float delay) {
                                      if (flow) flow->ButtonActionWithDelay(std::move(action), delay);
                                  },
                                  [flow] {
                                      if (flow) flow->UpdateCurrencyText();
                                  },
                                  [flow] {
                                      if (flow) flow->UpdateCharacter();
                                  }});
    if (screens.lostRunCue) screens.lostRunCue->runnerLook = &parts.playerRig.models->transform();
    manager.playerControlButton = &tapArea;
    manager.characterFollower = parts.companionFollow;
    manager.additionalLifeParticle = parts.extraLife;
    manager.allCharacterObjects = parts.playerRig.characters;
}

// How much of the scene each step makes, against one level of the chapter (about 2 % of the scene): the
// loading screen's percentage follows them. Three steps and the chapter's 25 make a load of seven frames.
constexpr float kWorldWeight = 9;
constexpr float kScreensWeight = 8;
constexpr float kFlowWeight = 2;

}  // namespace

void BuildGameplayScene() {
    engine::SceneManager& scenes = engine::Engine::Get().scenes();
    auto parts = std::make_shared<GameplayParts>();
    looks::InstallWorldLightingHook();
    BuildSoundManager();
    // Behind the loading screen the scene is made in steps over several frames, the chapter's levels a
    // few a frame, so the percentage moves as it is made.
    scenes.AddBuildStep(
        [parts] {
            // Level content: templates the chapter's levels are built from.
            const LevelContent levelContent = BuildLevelContent();
            parts->cluster = levelContent.clusterOfJewels;
            levelContent.catalogue->PrepareCurrentChapterLevels();
            BuildArtefacts(*parts, *levelContent.templates);
            BuildRunnerAndCamera(*parts);
        },
        kWorldWeight);
    scenes.AddBuildStep(
        [parts] {
            // Screens and the tap area; scene changes go through a lasting loader's loading screen.
            Make("LanguageSubscriptionHolder").AddComponent<LanguageSubscriptionHolder>();
            CreateLevelLoader(false);
            parts->screens = BuildGameplayScreens();
        },
        kScreensWeight);
    scenes.AddBuildStep(
        [parts] {
            BuildFlow(*parts);
            // After the manager, so the first level is placed when the tutorial lays its stops on it.
            BuildTutorial(parts->screens.startScreen->gameObject(), parts->screens.pauseButton->gameObject());
            // Testers reach any level from here too when the game was started straight into a level.
            if (DebugGameCanvas::Wanted()) BuildDebugPanel();
        },
        kFlowWeight);
}

}  // namespace tapway
