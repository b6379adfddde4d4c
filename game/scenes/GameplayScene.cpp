#include "game/scenes/GameplayScene.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "game/app/LoadingScreen.h"
#include "game/audio/SoundManagerContent.h"
#include "game/content/looks/Looks.h"
#include "game/core/DataManager.h"
#include "game/gameplay/AmbientFogAndLightChanger.h"
#include "game/gameplay/ArtefactPickupScript.h"
#include "game/gameplay/ArtefactsManagementScript.h"
#include "game/gameplay/CameraFollowScript.h"
#include "game/gameplay/FinishTriggers.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/JewelPickupScript.h"
#include "game/gameplay/LevelsGameplayManager.h"
#include "game/gameplay/PlayerController.h"
#include "game/gameplay/RoadGeometry.h"
#include "game/gameplay/TapControlArea.h"
#include "game/gameplay/WaypointScript.h"
#include "game/gameplay/levels/LevelLayoutJson.h"
#include "game/gameplay_ui/GameplayScreens.h"
#include "game/gameplay_ui/StartGameplayScreen.h"
#include "game/gameplay_ui/TutorialView.h"

namespace tapway {
namespace {

using engine::Object;
using engine::Vec3;

Object& Make(const std::string& name, engine::Transform* parent = nullptr) {
    return engine::Engine::Get().CreateObject(name, parent);
}

Object& Template(const std::string& name, Object& holder) {
    return engine::Engine::Get().CreateTemplate(name, &holder.transform());
}

void Box(Object& o, const Vec3& size, const Vec3& center, bool trigger) {
    auto& box = o.AddComponent<engine::BoxCollider>();
    box.size = size;
    box.center = center;
    box.isTrigger = trigger;
}

Object& RoadPiece(Object& holder, LevelPiece::Kind kind, int world) {
    static const char* names[] = {"RoadPiece", "RoadPieceNarrow", "RoadPieceStart"};
    Object& piece = Template(std::string(names[int(kind)]) + "_" + std::to_string(world + 1), holder);
    Vec3 size{road::kPieceSize, road::kThickness, road::kPieceSize};
    if (kind == LevelPiece::Kind::Narrow) size.z = road::kNarrowWidth;
    if (kind == LevelPiece::Kind::Start) size.z = road::kStartPieceLength;
    Box(piece, {size.x, road::kColliderDepth, size.z}, {0, road::kTop - road::kColliderDepth / 2, 0}, false);
    looks::AddRoadPieceLook(piece, kind, world);
    return piece;
}

Object& Jewel(Object& parent, bool cluster, bool asTemplate) {
    Object& jewel = asTemplate ? Template("Jewel", parent) : Make("ClusterJewel", &parent.transform());
    auto& sphere = jewel.AddComponent<engine::SphereCollider>();
    sphere.radius = road::kJewelRadius;
    sphere.isTrigger = true;
    auto& pickup = jewel.AddComponent<JewelPickupScript>();
    pickup.culsterOfJewels = cluster;
    Object& model = Make("Model", &jewel.transform());
    looks::AddJewelLook(model, cluster);
    pickup.modelToAnimate = &model.transform();
    return jewel;
}

Object& Portal(Object& holder, bool worldPortal) {
    Object& portal = Template(worldPortal ? "WorldFinishPortal" : "ChapterFinishPortal", holder);
    // The road from the last finish to the portal and a little beyond.
    Object& platform = Make("PortalRoad", &portal.transform());
    platform.transform().SetLocalPosition({0, 0, -1.2f});
    Box(platform, {road::kPieceSize, road::kColliderDepth, 4.6f},
        {0, road::kTop - road::kColliderDepth / 2, 0}, false);
    Object& platformLook = Make("Look", &platform.transform());
    platformLook.transform().SetLocalScale({1, 1, 4.6f / road::kStartPieceLength});
    looks::AddRoadPieceLook(platformLook, LevelPiece::Kind::Start, 0);
    Object& gate = Make("Portal", &portal.transform());
    Box(gate, {road::kPieceSize, 2.0f, 0.4f}, {0, 1.0f, 0}, true);
    if (worldPortal)
        gate.AddComponent<FinishWorldTrigger>();
    else
        gate.AddComponent<FinishChapterTrigger>();
    looks::AddPortalLook(gate, worldPortal);
    return portal;
}

}  // namespace

void BuildGameplayScene() {
    engine::Engine& engine = engine::Engine::Get();
    DataManager* data = DataManager::Instance();
    const int world = data ? std::clamp(data->CurrentGameplayWorld, 0, kMaxWorlds - 1) : 0;
    looks::InstallWorldLightingHook();
    BuildSoundManager();

    // Level content: templates the chapter's levels are built from.
    Object& content = engine.CreateTemplate("LevelContent");
    auto& catalogue = Make("LevelsGameplayManager").AddComponent<LevelsGameplayManager>();
    catalogue.templatesHolder = &content.transform();
    for (int w = 0; w < kMaxWorlds; ++w) {
        LevelAmbientVisualsClass style;
        style.chapterName = "World_0" + std::to_string(w + 1);
        style.RoadToSpawn = &RoadPiece(content, LevelPiece::Kind::Plain, w);
        style.RoadTightToSpawn = &RoadPiece(content, LevelPiece::Kind::Narrow, w);
        style.RoadPartStartFinishToSpawn = &RoadPiece(content, LevelPiece::Kind::Start, w);
        Object& decoration = Template("Decoration_" + std::to_string(w + 1), content);
        looks::AddDecorationLook(decoration, w);
        style.DecorationItem = &decoration;
        catalogue.LevelAmbientVisuals.push_back(style);

        LevelsGameplayManager::LevelsManagementClass entry;
        entry.WorldName = style.chapterName;
        for (int c = 0; c < kMaxChapters; ++c) entry.ChapterLevelsListsStrings.push_back(ChapterAssetName(c));
        entry.ChapterFinishPortal = &Portal(content, false);
        entry.WorldFinishPortal = &Portal(content, true);
        catalogue.LevelsManagement.push_back(entry);
    }
    Object& waypoint = Template("Waypoint", content);
    auto& waypointScript = waypoint.AddComponent<WaypointScript>();
    looks::AddArrowLook(waypoint, waypointScript);
    catalogue.waypointToSpawn = &waypoint;
    catalogue.jewelToSpawn = &Jewel(content, false, true);
    Object& finish = Template("LevelFinish", content);
    Box(finish, {road::kPieceSize, 2.0f, 0.3f}, {0, 1.0f, 0}, true);
    finish.AddComponent<FinishLevelTrigger>();
    catalogue.levelFinishedTriggerToSpawn = &finish;

    Object& cluster = Template("ClusterOfJewels", content);
    for (int i = 0; i < 5; ++i) {
        Object& j = Jewel(cluster, true, false);
        const float a = float(i) * 72.0f;
        j.transform().SetLocalPosition(
            {0.35f * std::sin(glm::radians(a)), 0.15f * float(i % 2), 0.35f * std::cos(glm::radians(a))});
    }

    auto& artefacts = Make("ArtefactsManager").AddComponent<ArtefactsManagementScript>();
    Object& popup = Make("ArtefactPopup", &artefacts.transform());
    popup.SetActive(false);
    artefacts.artefactPopupWindow = &popup;
    for (int i = 0; i < 2; ++i)
        artefacts.artefactStatusStaticTexts[size_t(i)] =
            &Make(i == 0 ? "NewlyFound" : "FoundBefore", &popup.transform());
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
                {"Artefact " + std::to_string(index + 1), "artefact_" + std::to_string(index + 1)});
            artefacts.artefactNameTextsStatic.emplace_back(
                &Make("ArtefactName_" + std::to_string(index + 1), &popup.transform()));
        }
        artefacts.artefactsPrefabsToReturn.push_back(prefabs);
    }

    // The character rig.
    Object& player = Make("Player");
    player.SetTag("Player");
    auto& capsule = player.AddComponent<engine::CapsuleCollider>();
    capsule.radius = road::kCharacterRadius;
    capsule.height = road::kCharacterHeight;
    capsule.friction = 0;
    auto& body = player.AddComponent<engine::Rigidbody>();
    body.useGravity = false;
    body.freezeRotation = true;
    auto& controller = player.AddComponent<PlayerController>();
    controller.jumpHeight = road::kJumpHeight;
    controller.gravity = road::kGravity;
    controller.characterSoundsScript = &AddFootstepSounds(player);
    Object& models = Make("Characters", &player.transform());
    std::vector<engine::Ref<Object>> characters;
    for (int i = 0; i < 9; ++i) characters.emplace_back(&looks::BuildCharacterModel(models.transform(), i));
    Object& idleTarget = Make("CameraIdleTarget", &player.transform());
    idleTarget.transform().SetLocalPosition({0, 5.0f, -4.6f});
    Object& followTarget = Make("CameraPositionTarget", &player.transform());
    followTarget.transform().SetLocalPosition({0, 5.0f, -4.6f});
    Object& lookTarget = Make("CameraLookTarget", &player.transform());
    lookTarget.transform().SetLocalPosition({0, 0, 2.6f});
    Object& companionTarget = Make("CompanionTarget", &player.transform());
    companionTarget.transform().SetLocalPosition({-0.75f, 0.5f, -0.6f});
    Object& extraLife = Make("AdditionalLifeParticle", &player.transform());
    looks::AddExtraLifeLook(extraLife);
    extraLife.SetActive(false);
    player.transform().SetPosition({0, road::kStandingPivot, 0});

    Object& camera = Make("GameCamera");
    looks::AddCameraLook(camera);
    camera.transform().SetPosition(idleTarget.transform().position());
    camera.transform().LookAt(lookTarget.transform().position());
    auto& follow = camera.AddComponent<CameraFollowScript>();
    follow.cameraIdleTarget = &idleTarget.transform();
    follow.positionTarget = &followTarget.transform();
    follow.rotationTarget = &lookTarget.transform();

    Object& companion = Make("Companion");
    looks::AddCompanionLook(companion);
    auto& companionFollow = companion.AddComponent<CharacterCompanionFollower>();
    companionFollow.targetToFollow = &companionTarget.transform();
    companionFollow.rotationTarget = &player.transform();

    Object& ground = Make("Ground");
    ground.transform().SetPosition({0, -2.5f, 0});
    looks::AddGroundLook(ground, world);
    ground.AddComponent<TileableGroundScript>().targetToFollow = &player.transform();

    auto& lighting = Make("AmbientFogAndLight").AddComponent<AmbientFogAndLightChanger>();
    lighting.GameCamera = &camera;
    for (int w = 0; w < kMaxWorlds; ++w) {
        const looks::Palette& p = looks::WorldPalette(w);
        lighting.fogAndLights.push_back({"World_0" + std::to_string(w + 1), p.ambient, p.fog});
    }

    // Screens and the tap area; scene changes go through a lasting loader's loading screen.
    CreateLevelLoader(false);
    const GameplayScreens screens = BuildGameplayScreens();
    auto& tapArea = Make("PlayerControlButton").AddComponent<TapControlArea>();

    Object& levelsHolder = Make("AllLevelsHolder");
    auto& manager = Make("GameManager").AddComponent<GameManager>();
    manager.m_CameraFollowScript = &follow;
    manager.allLevelsHolder = &levelsHolder.transform();
    manager.ArtefactsManager = &artefacts;
    manager.clusterOfJewelsToSpawn = &cluster;
    manager.levelProgressStatsScript = screens.progressBar;
    manager.levelFailedPopupScript = screens.failedPopup;
    manager.chapterFinishedPopupScript = screens.chapterFinished;
    manager.startGameCountdownScript = screens.countdown;
    manager.onLevelCompleteInfoUI = screens.levelCompleteInfo;
    manager.playerControlButton = &tapArea;
    manager.characterFollower = &companionFollow;
    manager.additionalLifeParticle = &extraLife;
    manager.pauseButton = screens.pauseButton;
    manager.resumeButton = screens.resumeButton;
    manager.gamePausedObj = screens.gamePausedObj;
    manager.lvlFailedSoundOnButton = screens.soundOnButton;
    manager.lvlFailedSoundOffButton = screens.soundOffButton;
    manager.lvlFailedTextDisabledColor = screens.soundTextDisabledColor;
    manager.audioOnTextEnabledColor = screens.soundTextEnabledColor;
    manager.currencyText = screens.currencyText;
    manager.artefactsPageScript = screens.artefactsPage;
    manager.artefactsPageBackButton = screens.artefactsPageBackButton;
    manager.characterSelectionPageScript = screens.charactersPage;
    manager.charactersPageBackButton = screens.charactersPageBackButton;
    manager.slowPlayerButtons = screens.slowPlayerButtons;
    manager.slowPlayerAdTexts = screens.slowPlayerAdTexts;
    manager.allCharacterObjects = characters;

    // After the manager, so the first level is placed when the tutorial lays its stops on it.
    BuildTutorial(screens.startScreen->gameObject(), screens.pauseButton->gameObject());
}

}  // namespace tapway
