#include "game/content/world/Looks.h"

#include <array>
#include <map>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/FloorMask.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "game/content/looks/ArrowBeacon.h"
#include "game/content/looks/LookComponents.h"
#include "game/content/looks/LookParts.h"
#include "game/content/looks/SceneryFade.h"
#include "game/core/ArtefactColours.h"
#include "game/gameplay/AmbientFogAndLightChanger.h"
#include "game/gameplay/levels/RoadGeometry.h"
#include "game/gameplay/visuals/CharacterAnimator.h"

namespace tapway::looks {
namespace em = engine::meshes;
using engine::Vec3;
using engine::Vec4;

using namespace build;

namespace {

// A chapter holds hundreds of road pieces and decorations of a handful of shapes: each shape is composed
// once and shared for as long as something draws it.
engine::MeshPtr SharedShape(int key, const std::vector<em::Part>& parts, bool solid = false) {
    static std::map<int, std::weak_ptr<const engine::Mesh>> shapes;
    std::weak_ptr<const engine::Mesh>& slot = shapes[key];
    if (engine::MeshPtr alive = slot.lock()) return alive;
    engine::MeshPtr mesh = solid ? em::ComposeSolid(parts) : em::Compose(parts);
    slot = mesh;
    return mesh;
}

}  // namespace

void AddRoadPieceLook(engine::Object& piece, LevelPiece::Kind kind, int world) {
    const Palette& p = WorldPalette(world);
    Vec3 size{road::kPieceSize, road::kThickness, road::kPieceSize};
    Vec4 top = p.road;
    if (kind == LevelPiece::Kind::Narrow)
        size = {road::kPieceSize, road::kThickness, road::kNarrowWidth}, top = p.narrow;
    if (kind == LevelPiece::Kind::Start)
        size = {road::kPieceSize, road::kThickness, road::kStartPieceLength}, top = p.start;
    const float h = road::kThickness;
    // A thin top in the road's colour over a body in the darker edge colour: the sides outline the road
    // against the background.
    const int key = (int(kind) * 3 + std::clamp(world, 0, 2)) * 2;  // even keys: road pieces
    auto mesh = SharedShape(
        key,
        {P(em::RoundedBox(0.06f), {0, h * 0.86f, 0}, {size.x, h * 0.28f, size.z}, top),
         P(em::RoundedBox(0.06f), {0, h * 0.4f, 0}, {size.x * 0.98f, h * 0.72f, size.z * 0.98f}, p.roadEdge)},
        true);
    Draw(piece, mesh, Mat({1, 1, 1, 1}));
}

void AddArrowLook(engine::Object& waypoint, WaypointScript& script) {
    // Arrow and glow sit on the waypoint itself: levels hold many waypoints, and every object costs each
    // frame.
    waypoint.transform().SetLocalScale({0.5f, 0.5f, 0.5f});
    auto& renderer = waypoint.AddComponent<engine::MeshRenderer>(em::FlatArrow(), nullptr);
    auto& look = waypoint.AddComponent<ArrowLook>();
    look.renderer = &renderer;
    // A jump's two chevrons read apart from a turn's arrow, also one pointing straight on.
    look.turnMesh = em::FlatArrow();
    look.jumpMesh = em::FlatChevrons(2);
    // Dark inks that stand out on every world's light road; the current one also gets the floating beacon.
    look.arrowNormalMaterial = Mat(kArrowInk);
    look.arrowSelectedMaterial = Mat(kArrowCurrentInk, false, {0.12f, 0.02f, 0.1f});
    renderer.material = look.arrowNormalMaterial;

    auto& particles = waypoint.AddComponent<engine::ParticleSystem>();
    particles.emissionEnabled = false;
    particles.rateOverTime = 18;
    particles.startLifetime = 0.8f;
    particles.startSpeed = 1.2f;
    particles.startSize = 0.25f;
    particles.endSize = 0.05f;
    particles.startColor = {1.0f, 0.9f, 0.3f, 0.9f};
    particles.endColor = {1.0f, 0.6f, 0.1f, 0};
    particles.shapeRadius = 0.4f;
    particles.maxParticles = 40;
    particles.simulationSpace = engine::ParticleSystem::SimulationSpace::World;
    auto& emitter = waypoint.AddComponent<ParticleGlow>();
    emitter.particles = &particles;
    script.arrowMeshRenderer = &look;
    script.arrowParticle = &emitter;
}

void AddArrowBeacon(engine::Object& beacon, engine::Transform& runner) {
    auto& script = beacon.AddComponent<ArrowBeacon>();
    script.runner = &runner;
    engine::Object& visual = Child(beacon, "BeaconVisual");
    visual.transform().SetLocalScale(Vec3(0.95f));
    // Rim first, a little larger and just behind the face, so it frames it on screen.
    auto framed = [](engine::Object& parent, const char* name, engine::MeshPtr mesh, Vec3 at, Vec3 rimScale,
                     const Vec4& faceColour) {
        engine::Object& mark = Child(parent, name, at);
        engine::Object& rim = Child(mark, "Rim", {0, -0.04f, -0.02f});
        rim.transform().SetLocalScale(rimScale);
        Draw(rim, mesh, Mat(kArrowBeaconRim, true));
        Draw(Child(mark, "Face"), mesh, Mat(faceColour, true));
        return &mark;
    };
    engine::Object& turn = Child(visual, "TurnMark");
    framed(turn, "Arrow", em::FlatArrow(), Vec3(0), {1.3f, 1.0f, 1.22f}, kArrowBeaconFace);
    // Each chevron framed on its own, so the rim follows both and the gap between them stays open.
    engine::Object& jump = Child(visual, "JumpMark");
    for (const float z : {0.2f, -0.2f})
        framed(jump, "Chevron", em::FlatChevrons(1), {0, 0, z * 1.1f}, {1.25f, 1.0f, 1.4f}, kArrowBeaconFace);
    jump.SetActive(false);
    script.turnMark = &turn;
    script.jumpMark = &jump;
    engine::Object& glow = Child(visual, "Glow", {0, -0.08f, 0});
    engine::Object& halo = Child(glow, "Halo");
    halo.transform().SetLocalScale({1.3f, 0.02f, 1.3f});
    auto haloMaterial = Mat({1.0f, 0.75f, 0.2f, 0.22f}, true);
    haloMaterial->additive = true;
    haloMaterial->fog = false;
    Draw(halo, em::Sphere(16, 6), haloMaterial);
    script.visual = &visual;
    script.glow = &glow.transform();
    visual.SetActive(false);
}

engine::MaterialPtr BlobMaterial(float alpha) { return Mat({0.02f, 0.02f, 0.06f, alpha}, true); }

void AddBlobShadow(engine::Object& shadow, float radius, float alpha) {
    engine::Object& disc = Child(shadow, "Blob");
    disc.transform().SetLocalScale({2 * radius, 0.01f, 2 * radius});
    Draw(disc, em::Sphere(16, 4), BlobMaterial(alpha));
}

void AddRunnerShadow(engine::Object& shadow, engine::Transform& runner) {
    auto& follow = shadow.AddComponent<BlobShadow>();
    follow.target = &runner;
    follow.groundHeight = road::kTop + 0.015f;
    follow.restHeight = road::kStandingPivot;
    AddBlobShadow(shadow, road::kCharacterRadius * 1.5f, 0.35f);
    follow.blob = &shadow.transform().GetChild(0);
}

void AddJewelLook(engine::Object& model, bool clusterJewel) {
    const Vec4 color = clusterJewel ? Vec4{0.5f, 1.0f, 0.55f, 1} : Vec4{0.35f, 0.8f, 1.0f, 1};
    model.transform().SetLocalScale({0.35f, 0.4f, 0.35f});
    Draw(model, em::Gem(8), Mat(color, false, Vec3(color) * 0.35f));
}

void AddArtefactLook(engine::Object& artefact, int index) {
    const Vec4 c = kArtefactColours[size_t(index % 9)];
    std::vector<em::Part> parts;
    switch (index % 3) {
        case 0:  // a crowned orb
            parts = {P(em::Sphere(), {0, 0, 0}, Vec3(0.45f), c),
                     P(em::Cone(), {0, 0.32f, 0}, {0.2f, 0.25f, 0.2f}, c)};
            break;
        case 1:  // a chalice
            parts = {P(em::Cylinder(), {0, -0.2f, 0}, {0.3f, 0.06f, 0.3f}, c),
                     P(em::Cylinder(), {0, -0.05f, 0}, {0.08f, 0.3f, 0.08f}, c),
                     P(em::Cone(), {0, 0.2f, 0}, {0.4f, -0.3f, 0.4f}, c)};
            break;
        default:  // a star crystal
            parts = {P(em::Gem(6), {0, 0, 0}, {0.35f, 0.6f, 0.35f}, c),
                     P(em::Torus(0.08f), {0, 0, 0}, Vec3(0.6f), c)};
    }
    Draw(Child(artefact, "Model"), em::Compose(parts), Mat({1, 1, 1, 1}, false, Vec3(c) * 0.3f));
}

void AddPortalLook(engine::Object& portal, bool worldPortal) {
    const Vec4 c = worldPortal ? Vec4{1.0f, 0.75f, 0.2f, 1} : Vec4{0.55f, 0.4f, 1.0f, 1};
    engine::Object& ring = Child(portal, "Ring", {0, 1.0f, 0});
    ring.transform().SetLocalScale(Vec3(2.0f));
    Draw(ring, em::Torus(0.09f, 32, 8), Mat(c, false, Vec3(c) * 0.6f));
    engine::Object& veil = Child(portal, "Veil", {0, 1.0f, 0});
    veil.transform().SetLocalScale({1.7f, 1.7f, 0.05f});
    Draw(veil, em::Sphere(), Mat({c.r, c.g, c.b, 0.45f}, true));
    auto& particles = Child(portal, "Sparks", {0, 1.0f, 0}).AddComponent<engine::ParticleSystem>();
    particles.rateOverTime = 25;
    particles.startColor = {c.r, c.g, c.b, 0.9f};
    particles.endColor = {1, 1, 1, 0};
    particles.shapeRadius = 0.8f;
    particles.startSpeed = 0.3f;
}

void AddDecorationLook(engine::Object& decoration, int world) {
    const Palette& p = WorldPalette(world);
    std::vector<em::Part> parts;
    if (world == 0)  // a round tree
        parts = {P(em::Cylinder(), {0, 0.5f, 0}, {0.25f, 1.0f, 0.25f}, p.roadEdge),
                 P(em::Sphere(), {0, 1.4f, 0}, Vec3(1.2f), p.decoration),
                 P(em::Sphere(), {0.3f, 1.8f, 0.1f}, Vec3(0.6f), p.decorationTop)};
    else if (world == 1)  // a cactus with a flower
        parts = {P(em::Capsule(0.5f, 2.0f), {0, 0.9f, 0}, {0.45f, 0.9f, 0.45f}, p.decoration),
                 P(em::Capsule(0.5f, 2.0f), {0.35f, 1.0f, 0}, {0.2f, 0.35f, 0.2f}, p.decoration, {0, 0, -40}),
                 P(em::Sphere(), {0, 1.85f, 0}, Vec3(0.25f), p.decorationTop)};
    else  // ice crystals
        parts = {P(em::Gem(5), {0, 0.8f, 0}, {0.6f, 1.6f, 0.6f}, p.decoration),
                 P(em::Gem(5), {0.45f, 0.45f, 0.2f}, {0.35f, 0.9f, 0.35f}, p.decorationTop, {0, 0, -20})};
    const int shape = world == 0 ? 0 : world == 1 ? 1 : 2;
    const int key = (shape * 3 + std::clamp(world, 0, 2)) * 2 + 1;  // odd keys: decorations
    Draw(decoration, SharedShape(key, parts), Mat({1, 1, 1, 1}));
    decoration.AddComponent<FadingScenery>();
}

void AddGroundLook(engine::Object& ground) {
    // Far below the camera the fog swallows the ground whole: it only has to hide what sinks under it.
    ground.transform().SetLocalScale({120, 1, 120});
    ground.AddComponent<engine::FloorMask>();
}

void AddExtraLifeLook(engine::Object& effect) {
    auto& particles = effect.AddComponent<engine::ParticleSystem>();
    particles.rateOverTime = 12;
    particles.startColor = {1.0f, 0.35f, 0.45f, 0.8f};
    particles.endColor = {1, 0.8f, 0.8f, 0};
    particles.shapeRadius = 0.35f;
    particles.startSpeed = 0.4f;
    particles.simulationSpace = engine::ParticleSystem::SimulationSpace::World;
}

void AddCompanionLook(engine::Object& companion) {
    const Vec4 c{0.55f, 0.85f, 1.0f, 1};
    Draw(companion,
         em::Compose({P(em::Sphere(), {0, 0, 0}, Vec3(0.3f), c),
                      P(em::Sphere(), {0.05f, 0.05f, 0.13f}, Vec3(0.08f), {0.1f, 0.1f, 0.1f, 1}),
                      P(em::Cone(), {-0.2f, 0, -0.05f}, {0.18f, 0.05f, 0.12f}, c, {0, 0, 90}),
                      P(em::Cone(), {0.2f, 0, -0.05f}, {0.18f, 0.05f, 0.12f}, c, {0, 0, -90})}),
         Mat({1, 1, 1, 1}, false, Vec3(0.1f, 0.2f, 0.3f)));
}

void AddCameraLook(engine::Object& camera) {
    auto& cam = camera.AddComponent<engine::Camera>();
    cam.fieldOfView = 55;
    // Upright on a phone, enough of the road to either side to see a sideways run's next arrow in time.
    cam.minHorizontalFieldOfView = 44;
    cam.clearFlags = engine::Camera::ClearFlags::Sky;
}

SkyGradient SkyFromFog(const Vec4& fog) {
    // The far road at the top of the picture fades into the fog itself; below the runner the void deepens.
    return {fog, Vec4(Vec3(fog) * 0.76f, 1)};
}

void InstallWorldLightingHook() {
    WorldLighting::SetApply([](const WorldLighting& lighting, engine::Object* camera) {
        engine::RenderSettings::ambientLight = lighting.ambientColor;
        engine::RenderSettings::fog = true;
        engine::RenderSettings::fogColor = lighting.fogColor;
        engine::RenderSettings::fogStartDistance = 14;
        engine::RenderSettings::fogEndDistance = 45;
        const SkyGradient sky = SkyFromFog(lighting.fogColor);
        engine::RenderSettings::skyTopColor = sky.top;
        engine::RenderSettings::skyBottomColor = sky.bottom;
        if (camera)
            if (auto* cam = camera->GetComponent<engine::Camera>())
                cam->backgroundColor = lighting.cameraBackground;
    });
}

}  // namespace tapway::looks
