/*
 * Turns a character index into a figure: a table row of colours and shape codes selects
 * primitives, which are merged into one body mesh plus separate limb meshes. `CharacterFigure`
 * returns those meshes with resting transforms, while `BuildCharacterModel` hangs them on jointed
 * objects that `CharacterMotion` can move. Both draw on the same design, body and limb helpers, so
 * a change there reaches portraits and models alike; the placement of the pieces is written out in
 * each and has to be kept in step.
 */
#include "game/content/looks/CharacterLooks.h"

#include <algorithm>
#include <array>
#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "game/content/looks/LookComponents.h"
#include "game/content/looks/LookParts.h"
#include "game/gameplay/levels/RoadGeometry.h"
#include "game/gameplay/visuals/CharacterAnimator.h"

namespace tapway::looks {
namespace em = engine::meshes;
using engine::Vec3;
using engine::Vec4;

using namespace build;

namespace {

// `main` colours the torso and some headgear, `second` the accents, `skin` the head and arms,
// `limbs` the legs and small dark details. `body` also decides the head's shape and height, how
// far forward the emblem sits and whether there are arms.
struct CharacterDesign {
    Vec4 main, second, skin, limbs;
    int body;      // 0 capsule, 1 box, 2 sphere, 3 cone robe
    int headgear;  // 0 none, 1 antenna, 2 beak, 3 wizard hat, 4 helmet plume, 5 ears and tail, 6 eyes on
                   // top, 7 nose, 8 goggles and scarf
};

// The row number is the character index, and `AddPowerEmblem` tests that same index by literal
// value: reordering the rows would give characters each other's powers on the chest.
const std::array<CharacterDesign, 9> kDesigns{{
    {{0.9f, 0.25f, 0.25f, 1}, {1, 1, 1, 1}, {1.0f, 0.82f, 0.68f, 1}, {0.2f, 0.3f, 0.7f, 1}, 0, 0},
    {{0.6f, 0.65f, 0.7f, 1}, {0.2f, 0.8f, 1.0f, 1}, {0.75f, 0.78f, 0.82f, 1}, {0.35f, 0.38f, 0.42f, 1}, 1, 1},
    {{0.12f, 0.12f, 0.15f, 1},
     {0.97f, 0.97f, 0.95f, 1},
     {0.12f, 0.12f, 0.15f, 1},
     {1.0f, 0.6f, 0.1f, 1},
     2,
     2},
    {{0.45f, 0.2f, 0.7f, 1}, {1.0f, 0.85f, 0.2f, 1}, {1.0f, 0.82f, 0.68f, 1}, {0.3f, 0.15f, 0.5f, 1}, 3, 3},
    {{0.78f, 0.8f, 0.85f, 1},
     {0.85f, 0.1f, 0.15f, 1},
     {0.6f, 0.62f, 0.68f, 1},
     {0.45f, 0.47f, 0.5f, 1},
     1,
     4},
    {{1.0f, 0.6f, 0.2f, 1}, {1, 1, 1, 1}, {1.0f, 0.65f, 0.25f, 1}, {0.9f, 0.5f, 0.15f, 1}, 0, 5},
    {{0.3f, 0.75f, 0.3f, 1}, {0.85f, 0.95f, 0.5f, 1}, {0.3f, 0.75f, 0.3f, 1}, {0.25f, 0.6f, 0.25f, 1}, 2, 6},
    {{0.96f, 0.97f, 1.0f, 1}, {1.0f, 0.5f, 0.1f, 1}, {0.96f, 0.97f, 1.0f, 1}, {0.3f, 0.2f, 0.15f, 1}, 2, 7},
    {{0.95f, 0.8f, 0.2f, 1}, {0.8f, 0.15f, 0.2f, 1}, {1.0f, 0.82f, 0.68f, 1}, {0.35f, 0.25f, 0.15f, 1}, 0, 8},
}};

// The power worn on the chest, so a character's power shows on the road too: gems for diamonds (one, two
// or three), a clock ring for the slow run (doubled for the slower one), a heart for the extra life.
void AddPowerEmblem(std::vector<em::Part>& parts, const CharacterDesign& d, int index) {
    // Emblem depth by `body`, just about at the front surface at chest height. The box is 0.34
    // deep, so its front lies at 0.17 and the emblem's centre at 0.18; the sphere needs 0.28
    // because its belly bulges forward to 0.27.
    static constexpr float kFront[] = {0.18f, 0.18f, 0.28f, 0.17f};
    const float z = kFront[std::clamp(d.body, 0, 3)];
    const Vec3 chest{0, -0.06f, z};
    const Vec4 gem{0.35f, 0.85f, 1.0f, 1}, clock{0.55f, 1.0f, 0.55f, 1}, heart{1.0f, 0.2f, 0.3f, 1};
    // Characters 0 to 2 match no branch and wear no emblem.
    if (index >= 3 && index <= 5) {
        const int gems = index - 2;
        for (int g = 0; g < gems; ++g) {
            // Centres the row on the chest: two gems sit at -0.055 and 0.055, three at -0.11, 0
            // and 0.11.
            const float x = (float(g) - float(gems - 1) / 2) * 0.11f;
            parts.push_back(P(em::Gem(6), chest + Vec3{x, 0, 0}, {0.09f, 0.13f, 0.06f}, gem));
        }
    } else if (index == 6 || index == 7) {
        parts.push_back(P(em::Torus(0.16f), chest, {0.16f, 0.16f, 0.08f}, clock));
        // The clock's hand, raised by almost half its length so that it starts near the ring's
        // centre and points up.
        parts.push_back(P(em::Box(), chest + Vec3{0, 0.025f, 0.01f}, {0.015f, 0.06f, 0.02f}, d.limbs));
        if (index == 7) parts.push_back(P(em::Torus(0.12f), chest, {0.24f, 0.24f, 0.06f}, clock));
    } else if (index == 8) {
        parts.push_back(P(em::Sphere(), chest + Vec3{-0.04f, 0.02f, 0}, {0.09f, 0.09f, 0.06f}, heart));
        parts.push_back(P(em::Sphere(), chest + Vec3{0.04f, 0.02f, 0}, {0.09f, 0.09f, 0.06f}, heart));
        // The negative y scale turns the cone upside down, making the heart's lower tip under the
        // two round lobes.
        parts.push_back(P(em::Cone(), chest + Vec3{0, -0.04f, 0}, {0.15f, -0.09f, 0.06f}, heart));
    }
}

engine::MeshPtr BodyMesh(const CharacterDesign& d, int index) {
    std::vector<em::Part> parts;
    switch (d.body) {
        case 0:
            parts.push_back(P(em::Capsule(0.5f, 2.0f), {0, 0, 0}, {0.42f, 0.28f, 0.34f}, d.main));
            break;
        case 1:
            parts.push_back(P(em::RoundedBox(0.1f), {0, 0, 0}, {0.46f, 0.5f, 0.34f}, d.main));
            break;
        case 2:
            parts.push_back(P(em::Sphere(), {0, 0, 0}, {0.56f, 0.6f, 0.5f}, d.main));
            parts.push_back(P(em::Sphere(), {0, -0.02f, 0.12f}, {0.38f, 0.45f, 0.3f}, d.second));
            break;
        default:
            parts.push_back(P(em::Cone(), {0, 0, 0}, {0.56f, 0.6f, 0.56f}, d.main));
    }
    // These two sphere bodies carry the head lower and slightly forward, sunk into the top of the
    // body. The sphere with headgear 7 keeps the usual height, so its head stands on top as a ball
    // of its own.
    const bool headOnBody = d.body == 2 && (d.headgear == 6 || d.headgear == 2);
    const Vec3 head = headOnBody ? Vec3{0, 0.32f, 0.05f} : Vec3{0, 0.45f, 0};
    if (d.body == 1)
        parts.push_back(P(em::RoundedBox(0.1f), head, Vec3(0.32f), d.skin));
    else
        parts.push_back(P(em::Sphere(), head, Vec3(0.34f), d.skin));
    // Flat and a little low on the face: a round eye poked out past the crown the camera sees from behind.
    const Vec4 eye{0.08f, 0.08f, 0.1f, 1};
    // The offsets below are the same for the box head and the round one, so a change to either
    // head's size has to keep the eyes at its surface.
    const Vec3 eyeSize{0.06f, 0.065f, 0.04f};
    parts.push_back(P(em::Sphere(), head + Vec3{-0.07f, -0.015f, 0.145f}, eyeSize, eye));
    parts.push_back(P(em::Sphere(), head + Vec3{0.07f, -0.015f, 0.145f}, eyeSize, eye));
    // Most headgear is placed from `head` and follows it if the head moves. The tail in case 5 and
    // the scarf in case 8 are placed from the body's origin and would stay behind.
    switch (d.headgear) {
        case 1:
            parts.push_back(P(em::Cylinder(), head + Vec3{0, 0.25f, 0}, {0.03f, 0.2f, 0.03f}, d.limbs));
            parts.push_back(P(em::Sphere(), head + Vec3{0, 0.37f, 0}, Vec3(0.09f), d.second));
            break;
        case 2:
            // The quarter turn about x lays the upright cone down so that its point faces +z, the
            // way the figure looks; the nose in case 7 does the same.
            parts.push_back(
                P(em::Cone(), head + Vec3{0, -0.02f, 0.2f}, {0.1f, 0.14f, 0.1f}, d.limbs, {90, 0, 0}));
            break;
        case 3:
            parts.push_back(P(em::Cone(), head + Vec3{0, 0.3f, 0}, {0.36f, 0.4f, 0.36f}, d.main));
            parts.push_back(P(em::Sphere(), head + Vec3{0, 0.5f, 0}, Vec3(0.07f), d.second));
            break;
        case 4:
            parts.push_back(P(em::Cylinder(), head + Vec3{0, 0.05f, 0}, {0.37f, 0.3f, 0.37f}, d.main));
            parts.push_back(
                P(em::Capsule(0.5f, 2.0f), head + Vec3{0, 0.28f, -0.05f}, {0.06f, 0.1f, 0.22f}, d.second));
            break;
        case 5:
            parts.push_back(P(em::Cone(), head + Vec3{-0.11f, 0.18f, 0}, {0.1f, 0.14f, 0.06f}, d.main));
            parts.push_back(P(em::Cone(), head + Vec3{0.11f, 0.18f, 0}, {0.1f, 0.14f, 0.06f}, d.main));
            parts.push_back(
                P(em::Capsule(0.5f, 2.0f), {0, -0.1f, -0.28f}, {0.07f, 0.12f, 0.07f}, d.limbs, {60, 0, 0}));
            break;
        case 6:
            parts.push_back(P(em::Sphere(), head + Vec3{-0.09f, 0.14f, 0.06f}, Vec3(0.12f), d.second));
            parts.push_back(P(em::Sphere(), head + Vec3{0.09f, 0.14f, 0.06f}, Vec3(0.12f), d.second));
            break;
        case 7:
            parts.push_back(
                P(em::Cone(), head + Vec3{0, 0, 0.22f}, {0.07f, 0.18f, 0.07f}, d.second, {90, 0, 0}));
            parts.push_back(P(em::Cylinder(), head + Vec3{0, 0.2f, 0}, {0.28f, 0.2f, 0.28f}, d.limbs));
            break;
        case 8:
            parts.push_back(P(em::Torus(0.12f), head + Vec3{0, 0.06f, 0.12f}, {0.32f, 0.16f, 0.2f}, d.limbs));
            parts.push_back(P(em::Cylinder(), {0, 0.2f, 0}, {0.4f, 0.07f, 0.4f}, d.second));
            break;
        default:
            break;
    }
    // The emblem is merged into the body mesh, so it bobs and stretches with the body without an
    // object of its own.
    AddPowerEmblem(parts, d, index);
    return em::Compose(parts);
}

// `pivot` is where the limb swings, measured from the model's feet and not from the body's origin.
struct Limb {
    const char* name;
    Vec3 pivot, size;
    Vec4 color;
};

// The order is a contract: `BuildCharacterModel` picks the joints by position, legs first and then
// arms, left before right, and takes a count of four to mean that there are arms.
std::vector<Limb> Limbs(const CharacterDesign& d) {
    std::vector<Limb> limbs{{"LegL", {-0.1f, 0.32f, 0}, {0.12f, 0.16f, 0.12f}, d.limbs},
                            {"LegR", {0.1f, 0.32f, 0}, {0.12f, 0.16f, 0.12f}, d.limbs}};
    if (d.body != 3) {  // the robe hides its arms
        limbs.push_back({"ArmL", {-0.25f, 0.62f, 0}, {0.09f, 0.12f, 0.09f}, d.skin});
        limbs.push_back({"ArmR", {0.25f, 0.62f, 0}, {0.09f, 0.12f, 0.09f}, d.skin});
    }
    return limbs;
}

engine::MeshPtr LimbMesh(const Limb& limb) {
    // A pair of limbs is one mesh drawn twice; it lives as long as a figure uses it.
    static std::map<std::array<float, 7>, std::weak_ptr<const engine::Mesh>> limbs;
    // The key holds all that shapes the mesh and leaves out name and pivot, so left and right
    // share one. Sharing reaches across characters too: 0 and 8 have the same skin colour and arm
    // size, hence the same arm mesh.
    const std::array<float, 7> key{limb.size.x,  limb.size.y,  limb.size.z, limb.color.r,
                                   limb.color.g, limb.color.b, limb.color.a};
    std::weak_ptr<const engine::Mesh>& slot = limbs[key];
    // The map holds weak references, so it keeps no mesh alive. Once the last user is gone the
    // lock fails, and the mesh is built again into the same slot.
    if (engine::MeshPtr alive = slot.lock()) return alive;
    engine::MeshPtr mesh = em::Compose({P(em::Capsule(0.5f, 2.0f), Vec3(0), limb.size, limb.color)});
    slot = mesh;
    return mesh;
}

// Height of the body mesh's origin above the feet; an arm pivot at 0.62 is therefore 0.07 above
// the body's centre.
constexpr float kBodyHeight = 0.55f;

// An index out of range takes the nearest design: -1 gives row 0 and 12 gives row 8.
const CharacterDesign& Design(int index) { return kDesigns[size_t(std::clamp(index, 0, 8))]; }

}  // namespace

std::vector<FigurePiece> CharacterFigure(int index) {
    const CharacterDesign& d = Design(index);
    std::vector<FigurePiece> pieces;
    pieces.push_back({BodyMesh(d, index), glm::translate(engine::Mat4(1.0f), Vec3{0, kBodyHeight, 0})});
    // Each limb hangs half of `size.y` below its pivot, the same offset that the model's "Mesh"
    // child gets, here folded into a single translation.
    for (const Limb& limb : Limbs(d))
        pieces.push_back(
            {LimbMesh(limb), glm::translate(engine::Mat4(1.0f), limb.pivot + Vec3{0, -limb.size.y / 2, 0})});
    return pieces;
}

engine::Object& BuildCharacterModel(engine::Transform& parent, int index) {
    const CharacterDesign& d = Design(index);
    engine::Object& model = engine::Engine::Get().CreateObject("Character_" + std::to_string(index), &parent);
    // The parent's origin is at the figure's mid-height, so the model drops by half the height to
    // bring its feet to the bottom.
    model.transform().SetLocalPosition({0, -road::kCharacterHeight / 2, 0});
    // The animator has to sit on the same object as the motion, which looks it up there on each
    // update and does nothing without it.
    model.AddComponent<CharacterAnimator>();
    auto& motion = model.AddComponent<CharacterMotion>();
    // White, so that the colours composed into the meshes show unchanged; one material then serves
    // the body and all limbs.
    const auto plain = Mat({1, 1, 1, 1});
    engine::Object& body = Child(model, "Body", {0, kBodyHeight, 0});
    Draw(body, BodyMesh(d, index), plain);
    motion.body = &body.transform();
    // Must equal the body's local height set above: the motion rewrites that position on each
    // update from this value, and a mismatch would make the body jump on the first one.
    motion.bodyRestHeight = kBodyHeight;
    std::vector<engine::Transform*> joints;
    for (const Limb& limb : Limbs(d)) {
        // The joint sits at the pivot with the mesh lowered beneath it, so turning the joint
        // swings the limb from its upper end and not about its middle.
        engine::Object& joint = Child(model, limb.name, limb.pivot);
        Draw(Child(joint, "Mesh", {0, -limb.size.y / 2, 0}), LimbMesh(limb), plain);
        joints.push_back(&joint.transform());
    }
    motion.legLeft = joints[0];
    motion.legRight = joints[1];
    // A robed figure has two joints only; its arm references stay empty and the motion skips them.
    if (joints.size() == 4) {
        motion.armLeft = joints[2];
        motion.armRight = joints[3];
    }
    return model;
}

}  // namespace tapway::looks
