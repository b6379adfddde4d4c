#pragma once
// A menu's frames for the renderer's tests: what the overlay holds at each of ten steps over a 3D scene,
// and a run that draws them all and captures each frame.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "engine/render/RenderSetup.h"
#include "tests/support/OverlayQuads.h"

namespace engine::test_support {

// One frame of a menu over a 3D scene: an opaque backdrop, a box that moves, a picture whose texture
// may change, and now and then a see-through panel sliding across most of the frame.
struct MenuFrame {
    float boxX = 10;
    TextureId picture = 0;
    float panelX = -1;  // < 0: no panel
    DrawList2D List() const {
        DrawList2D l;
        test_support::AddQuad(l, {0, 0, 160, 240}, {0.2f, 0.2f, 0.4f, 1});
        test_support::AddQuad(l, {boxX, 100, 20, 20}, {1, 0.5f, 0, 1});
        l.batches.push_back({0, false, 0, 12, false, {}});
        test_support::AddQuad(l, {100, 180, 40, 40}, {1, 1, 1, 0.75f});
        l.batches.push_back({picture, false, 12, 6, false, {}});
        if (panelX >= 0) {
            test_support::AddQuad(l, {panelX, 0, 150, 240}, {0, 1, 0, 0.5f});
            l.batches.push_back({0, false, 18, 6, false, {}});
        }
        return l;
    }
};

// The steps the menu tests draw: still, moved, a new texture, a sliding panel, still again.
struct MenuSteps {
    static constexpr int kSteps = 10;
    static MenuFrame At(int step, TextureId picture) {
        MenuFrame f;
        f.picture = picture;
        if (step >= 2) f.boxX = 60;
        if (step == 5) f.panelX = 0;
        if (step == 6) f.panelX = 5;
        return f;
    }
    static const unsigned char* Texels(int step) {
        static const unsigned char red[16] = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
        static const unsigned char cyan[16] = {0, 255, 255, 255, 0, 255, 255, 255,
                                               0, 255, 255, 255, 0, 255, 255, 255};
        return step >= 4 ? cyan : red;
    }
};

// Draws the steps with `options` (a window of 160 x 240) under a camera that sees a red cube, capturing
// every frame into `dir`; empty with `error` when no window opens. `windowKeepsFrame` is set to whether
// the window's back buffer held the last frame.
inline std::vector<FrameStats> DrawMenuSteps(VideoOptions options, const std::string& dir, std::string* error,
                                             bool* windowKeepsFrame = nullptr) {
    Engine engine;
    options.headless = false;
    options.width = 160;
    options.height = 240;
    options.screenshotEvery = 1;
    options.screenshotDir = dir;
    if (!StartVideo(engine, options, error)) return {};
    auto* renderer = dynamic_cast<GLRenderer*>(engine.GetService<Renderer>());
    Object& cam = engine.CreateObject("camera");
    cam.transform().SetPosition({0, 0, -5});
    cam.AddComponent<Camera>().backgroundColor = {0, 0, 1, 1};
    Object& cube = engine.CreateObject("cube");
    cube.AddComponent<MeshRenderer>(meshes::Box(), Material::Make({1, 0, 0, 1}, true));
    const TextureId picture = renderer->CreateTexture(2, 2, TextureFormat::RGBA8, MenuSteps::Texels(0));
    std::vector<FrameStats> stats;
    for (int step = 0; step < MenuSteps::kSteps; ++step) {
        if (step == 4) renderer->UpdateTexture(picture, 2, 2, TextureFormat::RGBA8, MenuSteps::Texels(step));
        renderer->SubmitOverlay(MenuSteps::At(step, picture).List());
        engine.Frame();
        stats.push_back(renderer->lastFrameStats());
    }
    renderer->DestroyTexture(picture);
    if (windowKeepsFrame) *windowKeepsFrame = renderer->display().windowKeepsFrame();
    return stats;
}

inline std::string FramePath(const std::string& dir, int step) {
    char name[32];
    std::snprintf(name, sizeof name, "/frame_%06d.png", step + 1);
    return dir + name;
}

}  // namespace engine::test_support
