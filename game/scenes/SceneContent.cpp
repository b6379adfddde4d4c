/*
 * Builds the level templates with the catalogue that refers to them, and the runner's rig. The
 * templates hang under one holder, while the catalogue sits on an ordinary object and keeps
 * pointers to them, so the holder has to live as long as levels are built. Road pieces, portals,
 * jewels and the runner all take their sizes from the same road constants, which keeps colliders,
 * looks and standing height in agreement.
 */
#include "game/scenes/SceneContent.h"

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "game/audio/SoundManagerContent.h"
#include "game/content/looks/CharacterLooks.h"
#include "game/content/world/Looks.h"
#include "game/core/DataManager.h"
#include "game/gameplay/FinishTriggers.h"
#include "game/gameplay/JewelPickupScript.h"
#include "game/gameplay/JumpTuning.h"
#include "game/gameplay/LevelsGameplayManager.h"
#include "game/gameplay/PlayerController.h"
#include "game/gameplay/WaypointScript.h"
#include "game/gameplay/levels/LevelLayoutJson.h"
#include "game/gameplay/levels/RoadGeometry.h"
#include "game/scenes/SceneBuilding.h"
#include "game/tools/ItemDecorationScript.h"

namespace tapway {
namespace {

using engine::Object;
using engine::Vec3;

using scene::Box;
using scene::Make;
using scene::Template;

// The kind's enum value indexes the name table, so reordering or adding kinds means changing the
// table too. The world counts from 0 but the name from 1: Narrow in world 0 becomes
// "RoadPieceNarrow_1".
Object& RoadPiece(Object& holder, LevelPiece::Kind kind, int world) {
    static const char* names[] = {"RoadPiece", "RoadPieceNarrow", "RoadPieceStart"};
    Object& piece = Template(std::string(names[int(kind)]) + "_" + std::to_string(world + 1), holder);
    Vec3 size{road::kPieceSize, road::kThickness, road::kPieceSize};
    if (kind == LevelPiece::Kind::Narrow) size.z = road::kNarrowWidth;
    if (kind == LevelPiece::Kind::Start) size.z = road::kStartPieceLength;
    // Centring the box half its depth below kTop puts its upper face exactly at kTop, whatever the
    // collider depth is.
    Box(piece, {size.x, road::kColliderDepth, size.z}, {0, road::kTop - road::kColliderDepth / 2, 0}, false);
    looks::AddRoadPieceLook(piece, kind, world);
    return piece;
}

// Makes either a template with its own shadow or, for a cluster, an ordinary child without one.
// The collider sits on the root and the look on a child, so animating the model does not move the
// pickup area.
Object& Jewel(Object& parent, bool cluster, bool asTemplate) {
    Object& jewel = asTemplate ? Template("Jewel", parent) : Make("ClusterJewel", &parent.transform());
    auto& sphere = jewel.AddComponent<engine::SphereCollider>();
    sphere.radius = road::kJewelRadius;
    sphere.isTrigger = true;
    auto& pickup = jewel.AddComponent<JewelPickupScript>();
    pickup.culsterOfJewels = cluster;
    Object& model = Make("Model", &jewel.transform());
    looks::AddJewelLook(model, cluster);
    if (asTemplate) {
        // The disc lies on the road under the floating jewel.
        Object& shadow = Make("Shadow", &jewel.transform());
        // Measured from the jewel's pivot: with the pivot at kJewelHeight, the disc ends up 0.012
        // above the road's top, enough to keep the two surfaces from coinciding.
        shadow.transform().SetLocalPosition({0, road::kTop + 0.012f - road::kJewelHeight, 0});
        looks::AddBlobShadow(shadow, 0.22f, 0.25f);
    }
    pickup.modelToAnimate = &model.transform();
    return jewel;
}

Object& Portal(Object& holder, bool worldPortal) {
    Object& portal = Template(worldPortal ? "WorldFinishPortal" : "ChapterFinishPortal", holder);
    // The road from the last finish to the portal and a little beyond.
    Object& platform = Make("PortalRoad", &portal.transform());
    // With a length of 4.6 centred on -1.2, the road covers z from -3.5 to 1.1, so it passes under
    // the gate at 0.
    platform.transform().SetLocalPosition({0, 0, -1.2f});
    Box(platform, {road::kPieceSize, road::kColliderDepth, 4.6f},
        {0, road::kTop - road::kColliderDepth / 2, 0}, false);
    Object& platformLook = Make("Look", &platform.transform());
    // The look is made for a start piece, so it is stretched to the 4.6 length of the collider.
    // The scale is on a child to leave the collider's own size alone.
    platformLook.transform().SetLocalScale({1, 1, 4.6f / road::kStartPieceLength});
    looks::AddRoadPieceLook(platformLook, LevelPiece::Kind::Start, 0);
    Object& gate = Make("Portal", &portal.transform());
    // A trigger 2 high and centred at 1 stands on y = 0 and spans the full piece width. The
    // component added next decides whether passing it ends the world or the chapter.
    Box(gate, {road::kPieceSize, 2.0f, 0.4f}, {0, 1.0f, 0}, true);
    if (worldPortal)
        gate.AddComponent<FinishWorldTrigger>();
    else
        gate.AddComponent<FinishChapterTrigger>();
    looks::AddPortalLook(gate, worldPortal);
    return portal;
}

}  // namespace

LevelContent BuildLevelContent() {
    engine::Engine& engine = engine::Engine::Get();
    Object& content = engine.CreateTemplate("LevelContent");
    auto& catalogue = Make("LevelsGameplayManager").AddComponent<LevelsGameplayManager>();
    catalogue.templatesHolder = &content.transform();
    // Each pass adds one entry to LevelAmbientVisuals and one to LevelsManagement, so the same
    // index means the same world in both lists. They share the name as well, "World_01" for w = 0.
    for (int w = 0; w < kMaxWorlds; ++w) {
        LevelAmbientVisualsClass style;
        style.chapterName = "World_0" + std::to_string(w + 1);
        style.RoadToSpawn = &RoadPiece(content, LevelPiece::Kind::Plain, w);
        style.RoadTightToSpawn = &RoadPiece(content, LevelPiece::Kind::Narrow, w);
        style.RoadPartStartFinishToSpawn = &RoadPiece(content, LevelPiece::Kind::Start, w);
        // Three sizes of the world's decoration; each placed copy shows one, turned its own way.
        Object& decoration = Template("Decoration_" + std::to_string(w + 1), content);
        auto& variants = decoration.AddComponent<ItemDecorationScript>();
        // These five turns belong to the whole decoration and the three below to each variant.
        // Together they can give fifteen different headings, for example 90 + 120 = 210.
        variants.randomRotations = {{0, 0, 0}, {0, 90, 0}, {0, 180, 0}, {0, 270, 0}, {0, 45, 0}};
        for (const float size : {0.8f, 1.0f, 1.25f}) {
            Object& variant = Make("Variant", &decoration.transform());
            variant.transform().SetLocalScale(Vec3(size));
            looks::AddDecorationLook(variant, w);
            variant.AddComponent<ObjectRandomRotation>().randomRotations = {
                {0, 0, 0}, {0, 120, 0}, {0, 240, 0}};
            // Variants start hidden, so that a placed copy does not show all three sizes at once.
            variant.SetActive(false);
            variants.allObjectsDecor.emplace_back(variant);
        }
        style.DecorationItem = &decoration;
        catalogue.LevelAmbientVisuals.push_back(style);

        LevelsGameplayManager::LevelsManagementClass entry;
        entry.WorldName = style.chapterName;
        // The chapter name depends on c alone, so every world lists the same chapter assets.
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
    // Five jewels stand 72 degrees apart on a circle of radius 0.35, the odd ones raised by 0.15.
    // For i = 1 that gives about (0.33, 0.15, 0.11).
    for (int i = 0; i < 5; ++i) {
        Object& j = Jewel(cluster, true, false);
        const float a = float(i) * 72.0f;
        j.transform().SetLocalPosition(
            {0.35f * std::sin(glm::radians(a)), 0.15f * float(i % 2), 0.35f * std::cos(glm::radians(a))});
    }

    LevelContent out;
    // The cluster is returned separately because the catalogue is not given it.
    out.templates = content;
    out.catalogue = catalogue;
    out.clusterOfJewels = cluster;
    return out;
}

// Builds the runner with physics, controller, footstep sounds and all the character models. It
// does not choose a model; the caller has to activate one and pass its animator to the controller.
PlayerRig BuildPlayerRig() {
    Object& player = Make("Player");
    player.SetTag("Player");
    auto& capsule = player.AddComponent<engine::CapsuleCollider>();
    capsule.radius = road::kCharacterRadius;
    capsule.height = road::kCharacterHeight;
    capsule.friction = 0;
    auto& body = player.AddComponent<engine::Rigidbody>();
    // Without gravity, and with rotation frozen, the body does not fall or tip over by itself, so
    // vertical movement has to be driven by code.
    body.useGravity = false;
    body.freezeRotation = true;
    auto& controller = player.AddComponent<PlayerController>();
    auto& jumpTuning = player.AddComponent<JumpTuning>();
    // Set before Apply, which runs right here during the build and not at some later start.
    jumpTuning.controller = &controller;
    jumpTuning.Apply();
    controller.characterSoundsScript = &AddFootstepSounds(player);
    Object& models = Make("Characters", &player.transform());
    std::vector<engine::Ref<Object>> characters;
    // The position in this list is the character index, so the order must stay as built.
    for (int i = 0; i < 9; ++i) characters.emplace_back(&looks::BuildCharacterModel(models.transform(), i));
    player.transform().SetPosition({0, road::kStandingPivot, 0});
    PlayerRig out;
    out.player = player;
    out.controller = controller;
    out.models = models;
    out.characters = characters;
    return out;
}

}  // namespace tapway
