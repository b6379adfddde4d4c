// Frame time of a demo-like scene at 540x960 through SDL's offscreen driver (Mesa's software renderer), and
// of a menu's frame (an opaque backdrop over the 3D view, panels, two dims and their popups) standing still,
// with one small thing moving, and sliding whole, drawn as into a window. The CPU column is the whole
// process's (the rasterizer's threads included): what the player's machine pays for a frame.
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
#include "tests/support/OverlayQuads.h"

using namespace engine;

namespace {

// A road of 80 pieces with an arrow and a jewel on every other piece, a composed runner, a portal with a
// glow, a trail behind the runner, fog and sky: about what a level shows.
void BuildScene(Engine& engine) {
    // These settings are static, not part of the engine passed in, so they are reset first: values
    // left by an earlier benchmark in the same process would otherwise carry over.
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
        // Odd pieces stop here, which leaves 40 arrows and 40 jewels for the 80 pieces. A jewel
        // sits 1 further along z than its arrow, halfway to the next piece.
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
    // Body and head are composed into one mesh, so the runner needs a single MeshRenderer; the
    // part colours differ while the shared material stays white.
    runner.AddComponent<MeshRenderer>(
        meshes::Compose(
            {{meshes::Capsule(0.3f, 0.9f), {0, -0.15f, 0}, {1, 1, 1}, {}, {0.95f, 0.45f, 0.25f, 1}},
             {meshes::Sphere(), {0, 0.42f, 0}, Vec3(0.42f), {}, {1, 0.85f, 0.7f, 1}}}),
        Material::Make({1, 1, 1, 1}));
    auto& trail = runner.AddComponent<ParticleSystem>();
    trail.simulationSpace = ParticleSystem::SimulationSpace::World;
    // At 40 particles a second living 0.8 seconds each, the trail levels off at about 32 live
    // particles.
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
    // From height 4.35 at z = -2, the direction (0, -3.5, 9) passes through height 0.85 at z = 7:
    // the runner's own height, 3 units ahead of it.
    cam.transform().SetPositionAndRotation({0, 4.35f, -2}, math::LookRotation({0, -3.5f, 9}));
    auto& c = cam.AddComponent<Camera>();
    c.clearFlags = Camera::ClearFlags::Sky;
    c.farClipPlane = 120;
}

// The renderer on SDL's offscreen driver; null (the benchmark skipped) when it cannot start.
GLRenderer* StartOffscreen(Engine& engine, VideoOptions options, benchmark::State& state) {
    // The options are a copy, so the caller's size and frame target are kept while these two flags
    // are forced.
    options.headless = false;
    options.offscreen = true;
    std::string error;
    if (!StartVideo(engine, options, &error)) {
        state.SkipWithError(error.c_str());
        return nullptr;
    }
    return engine.GetService<GLRenderer>();
}

void BM_DemoFrame(benchmark::State& state) {
    Engine engine;
    GLRenderer* renderer = StartOffscreen(engine, {}, state);
    if (!renderer) return;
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
BENCHMARK(BM_DemoFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->MinTime(3.0);

// Menu frame number `frame`; `motion` 0: nothing moves, 1: a small arrow swings, 2: the page slides.
DrawList2D MenuFrame(int frame, int motion) {
    DrawList2D l;
    // The page moves 4 units a frame: frame 199 is at 796 and frame 200 jumps back to 0. With
    // motion 0 the frame number has no effect, so successive lists are identical.
    const float slide = motion == 2 ? float(frame % 200) * 4 : 0;
    test_support::AddQuad(l, {0, 0, 1280, 720}, {0.07f, 0.09f, 0.16f, 1});
    // Eight columns by five rows: i = 10 is column 2, row 1, at x = 350, y = 220 before the slide.
    for (int i = 0; i < 40; ++i)
        test_support::AddQuad(l, {slide + 60 + (i % 8) * 145.0f, 120 + (i / 8) * 100.0f, 120, 80},
                              {0.2f, 0.25f, 0.4f, 0.9f});
    const float swing = motion == 1 ? float(frame % 30) : 0;
    test_support::AddQuad(l, {700 + swing, 660, 24, 24}, {1, 1, 1, 1});
    // Quads are drawn in list order, so each dim covers everything before it, the first popup
    // included. What lies under both dims keeps 0.22 * 0.1, about 2 percent, of its strength; the
    // arrow, below both popups, therefore still changes a few pixels faintly.
    test_support::AddQuad(l, {0, 0, 1280, 720}, {0.03f, 0.04f, 0.09f, 0.78f});
    test_support::AddQuad(l, {440, 140, 400, 440}, {0.14f, 0.16f, 0.28f, 1});
    test_support::AddQuad(l, {0, 0, 1280, 720}, {0.03f, 0.04f, 0.09f, 0.9f});
    test_support::AddQuad(l, {465, 120, 350, 480}, {0.15f, 0.17f, 0.3f, 1});
    // The single batch takes its length from the index list, so it has to follow the last quad:
    // one added later would fall outside it.
    l.batches.push_back({0, false, 0, std::uint32_t(l.indices.size()), false, {}});
    return l;
}

void BM_MenuFrame(benchmark::State& state) {
    Engine engine;
    VideoOptions options;
    options.width = 1280;
    options.height = 720;
    options.frameTarget = VideoOptions::FrameTarget::Window;
    GLRenderer* renderer = StartOffscreen(engine, options, state);
    if (!renderer) return;
    BuildScene(engine);
    const int motion = int(state.range(0));
    int frame = 0, kept = 0;
    for (auto _ : state) {
        renderer->SubmitOverlay(MenuFrame(frame++, motion));
        engine.Frame();
        renderer->Finish();
        kept += renderer->lastFrameStats().keptFrames;
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["kept"] = double(kept) / double(std::max<std::int64_t>(state.iterations(), 1));
    state.SetLabel(motion == 0 ? "still" : motion == 1 ? "an arrow swings" : "the page slides");
}
BENCHMARK(BM_MenuFrame)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->MinTime(2.0);

}  // namespace
