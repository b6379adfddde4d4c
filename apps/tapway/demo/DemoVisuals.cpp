/*
 * Gives the bare physics objects of the demo something to see. AddDemoVisuals sets the light, fog
 * and sky, puts renderers on or under the road, runner and gate, and makes the camera; it changes
 * no collider or body, so the run does not depend on it. DemoCameraFollow jumps to its place once
 * through Snap and then trails the runner in LateUpdate.
 */
#include "apps/tapway/demo/DemoVisuals.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"

namespace tapway::demo {
namespace {
using namespace engine;

// Keeps the camera behind and above its target, looking a little ahead of it.
class DemoCameraFollow : public Behaviour<DemoCameraFollow> {
  public:
    Ref<Transform> target;
    Vec3 offset{0, 3.5f, -6.0f};
    Vec3 lookAhead{0, 0.5f, 3.0f};
    float smoothTime = 0.12f;

    void Start() override { Snap(); }
    void LateUpdate() override {
        Transform* t = target.get();
        if (!t) return;
        const float dt = Time::deltaTime();
        // dt is 0 while the game clock is stopped, and smooth damping normally divides by it, so a
        // small step takes its place.
        const Vec3 p = math::SmoothDamp(transform().position(), t->position() + offset, velocity_, smoothTime,
                                        dt > 0 ? dt : 1e-3f);
        transform().SetPositionAndRotation(p, math::LookRotation(t->position() + lookAhead - p));
    }
    void Snap() {
        if (Transform* t = target.get()) {
            const Vec3 p = t->position() + offset;
            // Aims at a point ahead of the target: with the default offsets the view direction is
            // (0, 0.5, 3) - (0, 3.5, -6) = (0, -3, 9), so 3 down for 9 forward.
            transform().SetPositionAndRotation(p, math::LookRotation(t->position() + lookAhead - p));
        }
    }

  private:
    // Carried from frame to frame by SmoothDamp; cleared each time, the camera would start from
    // rest in every frame.
    Vec3 velocity_{0};
};

const Vec4 kSkyTop{0.32f, 0.52f, 0.86f, 1};
const Vec4 kHaze{0.93f, 0.80f, 0.72f, 1};

MeshPtr RunnerMesh() {
    // Body, head, eyes and a backpack so the runner's facing reads from the camera behind it.
    using meshes::Part;
    const Vec4 suit{0.95f, 0.45f, 0.25f, 1}, skin{1.0f, 0.85f, 0.7f, 1}, dark{0.15f, 0.15f, 0.2f, 1};
    // Positions count from the runner's centre, with +z the way it runs: eyes in front at 0.19,
    // backpack behind at -0.28. The body's foot is at -0.15 - 0.45 = -0.6, level with the bottom
    // of the 1.2 high collider.
    return meshes::Compose({
        Part{meshes::Capsule(0.3f, 0.9f), {0, -0.15f, 0}, {1, 1, 1}, {0, 0, 0}, suit},
        Part{meshes::Sphere(10, 7), {0, 0.42f, 0}, {0.42f, 0.42f, 0.42f}, {0, 0, 0}, skin},
        Part{meshes::Box(), {-0.08f, 0.46f, 0.19f}, {0.06f, 0.08f, 0.04f}, {0, 0, 0}, dark},
        Part{meshes::Box(), {0.08f, 0.46f, 0.19f}, {0.06f, 0.08f, 0.04f}, {0, 0, 0}, dark},
        Part{meshes::RoundedBox(0.2f, 1), {0, -0.05f, -0.28f}, {0.36f, 0.42f, 0.16f}, {0, 0, 0}, dark},
    });
}

}  // namespace

void AddDemoVisuals(Object& road, Object& runner, Object& trigger) {
    RenderSettings::ambientLight = {0.55f, 0.52f, 0.6f, 1};
    RenderSettings::lightDirection = {0.45f, -1.0f, 0.35f};
    RenderSettings::lightColor = {1.0f, 0.95f, 0.85f, 1};
    RenderSettings::lightIntensity = 0.6f;
    RenderSettings::fog = true;
    // The same colour as the lower sky, so the road fades into the horizon. The fog is full at 42,
    // well before the camera's far plane at 120, which hides the cut.
    RenderSettings::fogColor = kHaze;
    RenderSettings::fogStartDistance = 14;
    RenderSettings::fogEndDistance = 42;
    RenderSettings::skyTopColor = kSkyTop;
    RenderSettings::skyBottomColor = kHaze;

    const MaterialPtr light = Material::Make({0.42f, 0.78f, 0.72f, 1});
    const MaterialPtr dark = Material::Make({0.30f, 0.62f, 0.60f, 1});
    const MeshPtr box = meshes::Box();
    int i = 0;
    // Pieces alternate, the first light and the second dark, and share one mesh and two materials.
    for (Transform* piece : road.transform().children())
        piece->gameObject().AddComponent<MeshRenderer>(box, (i++ % 2) ? dark : light);

    // As a child, the look moves with the runner's body. Its white material leaves the parts' own
    // colours as they are.
    Object& look = CreateObject("RunnerLook", &runner.transform());
    look.AddComponent<MeshRenderer>(RunnerMesh(), Material::Make({1, 1, 1, 1}));

    Object& ring = CreateObject("GateRing", &trigger.transform());
    ring.transform().SetLocalScale({2.2f, 2.2f, 2.2f});
    auto ringMaterial = Material::Make({1.0f, 0.8f, 0.3f, 1});
    ringMaterial->emission = {0.35f, 0.25f, 0.05f};
    ring.AddComponent<MeshRenderer>(meshes::Torus(0.08f, 28, 6), ringMaterial);
    auto& glow = trigger.AddComponent<ParticleSystem>();
    // 24 a second living 1.2 s each keeps about 29 particles in the air.
    glow.rateOverTime = 24;
    glow.startLifetime = 1.2f;
    glow.startSpeed = 0.5f;
    glow.spread = 0.6f;
    glow.shapeRadius = 0.8f;
    glow.startSize = 0.45f;
    glow.endSize = 0.1f;
    glow.startColor = {1.0f, 0.85f, 0.4f, 0.9f};
    // Alpha 0 at the end lets a particle fade out instead of vanishing at once.
    glow.endColor = {1.0f, 0.5f, 0.2f, 0};

    Object& cameraObject = CreateObject("Main Camera");
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.fieldOfView = 55;
    camera.farClipPlane = 120;
    camera.clearFlags = Camera::ClearFlags::Sky;
    camera.backgroundColor = kHaze;
    auto& follow = cameraObject.AddComponent<DemoCameraFollow>();
    // Must come before Snap, which does nothing without a target. Snapping here puts the camera in
    // place before its Start has run.
    follow.target = &runner.transform();
    follow.Snap();
}

}  // namespace tapway::demo
