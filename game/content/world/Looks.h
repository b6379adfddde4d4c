#pragma once
// Procedural looks of the gameplay scene: road pieces, arrows with their glow, jewels, artefacts, portals,
// decorations, the ground, the companion and the camera, all from primitives (the characters are in
// CharacterLooks.h).
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/content/looks/WorldPalette.h"
#include "game/gameplay/WaypointScript.h"
#include "game/gameplay/levels/LevelLayout.h"

namespace tapway::looks {

void AddRoadPieceLook(engine::Object& piece, LevelPiece::Kind kind, int world);
// An arrow child with normal and selected materials and a glow child; wires both into the waypoint.
void AddArrowLook(engine::Object& waypoint, WaypointScript& script);
// The scene's one floating arrow over the current waypoint, kept above `runner`.
void AddArrowBeacon(engine::Object& beacon, engine::Transform& runner);
// Arrow colours: the road's own arrows, the beacon's rim and face.
inline constexpr engine::Vec4 kArrowInk{0.12f, 0.14f, 0.26f, 1};
inline constexpr engine::Vec4 kArrowCurrentInk{0.5f, 0.06f, 0.36f, 1};
inline constexpr engine::Vec4 kArrowBeaconRim{0.05f, 0.04f, 0.1f, 1};
inline constexpr engine::Vec4 kArrowBeaconFace{1.0f, 0.84f, 0.12f, 1};
void AddJewelLook(engine::Object& model, bool clusterJewel);
void AddArtefactLook(engine::Object& artefact, int artefactIndex);
void AddPortalLook(engine::Object& portal, bool worldPortal);
// Fades while it stands between the camera and the runner (SceneryFade.h).
void AddDecorationLook(engine::Object& decoration, int world);
void AddGroundLook(engine::Object& ground);
void AddExtraLifeLook(engine::Object& effect);
void AddCompanionLook(engine::Object& companion);
void AddCameraLook(engine::Object& camera);
// The background's vertical gradient, made from the world's fog colour (the camera's background).
struct SkyGradient {
    engine::Vec4 top, bottom;
};
SkyGradient SkyFromFog(const engine::Vec4& fog);
// A soft dark disc on the road under a pickup (`shadow` sits at road height).
void AddBlobShadow(engine::Object& shadow, float radius, float alpha);
// The runner's disc, kept on the road under it and shrinking as it rises.
void AddRunnerShadow(engine::Object& shadow, engine::Transform& runner);
// Lets the world's fog and ambient light reach the renderer.
void InstallWorldLightingHook();

}  // namespace tapway::looks
