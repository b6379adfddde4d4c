// Frame time of a demo-like scene at 540x960 through SDL's offscreen driver (Mesa's software renderer).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSetup.h"

using namespace engine;

namespace {

// A road of 80 pieces with an arrow and a jewel on every other piece, a composed runner, a portal with a
// glow, a trail behind the runner, fog and sky: about what a level shows.
void BuildScene(Engine& engine) {
    RenderSettings::Reset();
    RenderSettings::fog = true;
    RenderSettings::fogStartDistance = 14;
    RenderSettings::fogEndDistance = 45;
    const auto roadA = Material::Make({0.42f, 0.78f, 0.72f, 1}),
               roadB = Material::Make({0.3f, 0.62f, 0.6f, 1});
    const auto arrow = Material::Make({1, 1, 1, 1}, true);
    auto jewel = Material::Make({0.3f, 0.8f, 1, 1});
    jewel->emission = {0.1f, 0.2f, 0.3f};
    for (int i = 0; i < 80; ++i) {
        Object& piece = engine.CreateObject("piece");
        piece.transform().SetPosition({0, 0, i * 2.0f});
        piece.transform().SetLocalScale({2, 0.5f, 2});
        piece.AddComponent<MeshRenderer>(meshes::RoundedBox(0.08f, 2), i % 2 ? roadA : roadB);
        if (i % 2) continue;
        Object& a = engine.CreateObject("arrow");
        a.transform().SetPosition({0, 0.3f, i * 2.0f});
        a.AddComponent<MeshRenderer>(meshes::FlatArrow(), arrow);
        Object& g = engine.CreateObject("jewel");
        g.transform().SetPosition({0.5f, 1, i * 2.0f + 1});
        g.transform().SetLocalScale(Vec3(0.4f));
        g.AddComponent<MeshRenderer>(meshes::Gem(), jewel);
    }
    Object& runner = engine.CreateObject("runner");
    runner.transform().SetPosition({0, 0.85f, 4});
    runner.AddComponent<MeshRenderer>(
        meshes::Compose(
            {{meshes::Capsule(0.3f, 0.9f), {0, -0.15f, 0}, {1, 1, 1}, {}, {0.95f, 0.45f, 0.25f, 1}},
             {meshes::Sphere(), {0, 0.42f, 0}, Vec3(0.42f), {}, {1, 0.85f, 0.7f, 1}}}),
        Material::Make({1, 1, 1, 1}));
    auto& trail = runner.AddComponent<ParticleSystem>();
    trail.simulationSpace = ParticleSystem::SimulationSpace::World;
    trail.rateOverTime = 40;
    trail.startLifetime = 0.8f;
    Object& portal = engine.CreateObject("portal");
    portal.transform().SetPosition({0, 1.2f, 30});
    portal.transform().SetLocalScale(Vec3(2.4f));
    portal.AddComponent<MeshRenderer>(meshes::Torus(0.08f, 28, 6), Material::Make({1, 0.8f, 0.3f, 1}));
    auto& glow = portal.AddComponent<ParticleSystem>();
    glow.rateOverTime = 30;
    glow.shapeRadius = 0.4f;
    Object& cam = engine.CreateObject("camera");
    cam.transform().SetPositionAndRotation({0, 4.35f, -2}, math::LookRotation({0, -3.5f, 9}));
    auto& c = cam.AddComponent<Camera>();
    c.clearFlags = Camera::ClearFlags::Sky;
    c.farClipPlane = 120;
}

void BM_DemoFrame(benchmark::State& state) {
    Engine engine;
    VideoOptions options;
    options.headless = false;
    options.offscreen = true;
    std::string error;
    if (!StartVideo(engine, options, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto* renderer = engine.GetService<GLRenderer>();
    BuildScene(engine);
    for (int i = 0; i < 10; ++i) engine.Frame();
    for (auto _ : state) {
        engine.Frame();
        renderer->Finish();
    }
    const FrameStats& stats = renderer->lastFrameStats();
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draws"] = stats.drawCalls;
    state.counters["triangles"] = stats.triangles;
    state.SetLabel(renderer->glVersion() + ", " + std::to_string(renderer->drawableWidth()) + "x" +
                   std::to_string(renderer->drawableHeight()));
}
BENCHMARK(BM_DemoFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace
