#pragma once
// Procedural looks of the gameplay scene: road pieces, arrows with their glow, jewels, artefacts, portals,
// decorations, the ground, the companion and the camera, all from primitives (the characters are in
// CharacterLooks.h).
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/gameplay/WaypointScript.h"
#include "game/gameplay/levels/LevelLayout.h"

namespace tapway::looks {

// Colours of one world.
struct Palette {
    engine::Vec4 road, roadEdge, narrow, start, decoration, decorationTop, ground, fog, ambient, skyTop;
};
const Palette& WorldPalette(int world);

void AddRoadPieceLook(engine::Object& piece, LevelPiece::Kind kind, int world);
// An arrow child with normal and selected materials and a glow child; wires both into the waypoint.
void AddArrowLook(engine::Object& waypoint, WaypointScript& script);
void AddJewelLook(engine::Object& model, bool clusterJewel);
void AddArtefactLook(engine::Object& artefact, int artefactIndex);
void AddPortalLook(engine::Object& portal, bool worldPortal);
void AddDecorationLook(engine::Object& decoration, int world);
void AddGroundLook(engine::Object& ground, int world);
void AddExtraLifeLook(engine::Object& effect);
void AddCompanionLook(engine::Object& companion);
void AddCameraLook(engine::Object& camera);
// Lets the world's fog and ambient light reach the renderer.
void InstallWorldLightingHook();

}  // namespace tapway::looks
