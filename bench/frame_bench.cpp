// One headless frame of a level-sized scene: 600 objects, 300 static colliders, 60 triggers, one runner.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"

using namespace engine;

namespace {
struct Spinner : Behaviour<Spinner> {
    void Update() override { transform().Rotate({0, 90 * Time::deltaTime(), 0}); }
};
// Start caches the Rigidbody and Update uses it unchecked, so the body has to sit on the same
// object. Each update writes the vertical speed back as it was read: a zero there would cancel the
// fall built up by gravity.
struct Runner : Behaviour<Runner> {
    Ref<Rigidbody> body;
    void Start() override { body = GetComponent<Rigidbody>(); }
    void Update() override { body->SetVelocity({0, body->velocity().y, 3.0f}); }
};

// The object count is 300 + 60 + 239 + 1 = 600. Road pieces 1 long at a spacing of 1 join into one
// floor from z = -0.5 to 299.5, and the jewels share the runner's line at x = 0, so it meets one
// trigger every 5 units.
void BuildLevel(Engine& engine) {
    for (int i = 0; i < 300; ++i) {
        Object& piece = engine.CreateObject("piece");
        piece.transform().SetPosition({0, 0, i * 1.0f});
        piece.AddComponent<BoxCollider>().size = {2, 0.5f, 1};
    }
    for (int i = 0; i < 60; ++i) {
        Object& jewel = engine.CreateObject("jewel");
        jewel.transform().SetPosition({0, 0.8f, 2.0f + i * 5.0f});
        jewel.AddComponent<SphereCollider>().isTrigger = true;
        jewel.AddComponent<Spinner>();
    }
    for (int i = 0; i < 239; ++i)
        engine.CreateObject("decoration").transform().SetPosition({3, 0, i * 1.25f});
    Object& runner = engine.CreateObject("runner");
    runner.transform().SetPosition({0, 1, 0});
    auto& cap = runner.AddComponent<CapsuleCollider>();
    cap.radius = 0.3f;
    cap.height = 1.2f;
    cap.friction = 0;
    runner.AddComponent<Rigidbody>().freezeRotation = true;
    runner.AddComponent<Runner>();
}
}  // namespace

static void BM_HeadlessFrame(benchmark::State& state) {
    Engine engine;
    engine.AddService<PhysicsService>();
    BuildLevel(engine);
    // Thirty untimed frames keep first-frame work, such as the Start calls, out of the
    // measurement.
    for (int i = 0; i < 30; ++i) engine.Frame();
    for (auto _ : state) engine.Frame();
    state.counters["objects"] = double(engine.objectCount());
}
BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMicrosecond);
