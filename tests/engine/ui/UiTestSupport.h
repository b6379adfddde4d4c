/*
 * Sets up an engine with its services for UI tests and turns gestures given in canvas units into
 * queued pointer events. Down, Up and Move only queue an event, so a test has to run a frame
 * before it can see the effect. Tap and Drag run those frames themselves and return once the
 * release has been processed. Textures and overlay lists handed to the renderer are kept for
 * inspection, the overlays just until EndFrame.
 */
#pragma once
// A headless engine with input, a recording renderer and the UI, plus pointer helpers in canvas units
// of a 1080x1920 screen (so one unit is one pixel and y only flips).
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tween.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiService.h"

namespace uitest {
using namespace engine;
using namespace engine::ui;

class RecordingRenderer : public Renderer {
  public:
    struct Texture {
        int width, height;
        TextureFormat format;
    };
    bool headless() const override { return true; }
    bool wantsOverlays() const override { return true; }
    TextureId CreateTexture(int w, int h, TextureFormat f, const void*) override {
        textures.push_back({w, h, f});
        // The id is the count after the push, so the first texture gets 1, id n sits at textures[n
        // - 1], and 0 is not handed out.
        return TextureId(textures.size());
    }
    void UpdateTexture(TextureId, int, int, TextureFormat, const void*) override { ++updates; }
    void DestroyTexture(TextureId) override {}
    void SubmitOverlay(const DrawList2D& list) override { submitted.push_back(list); }
    bool SaveScreenshot(const std::string&, std::string* error) override {
        if (error) *error = "recording renderer";
        return false;
    }
    void EndFrame() override { submitted.clear(); }
    std::vector<Texture> textures;
    std::vector<DrawList2D> submitted;
    int updates = 0;
};

struct UiFixture : ::testing::Test {
    Engine engine;
    // Members initialise in declaration order: the engine must come first because the three
    // references below it are made by calls on it.
    InputService& input = engine.AddService<InputService>();
    RecordingRenderer& renderer = AddRenderer();
    UiService& ui = InstallUi(engine);

    UiFixture() {
        Screen::SetSize(1080, 1920);
        // The environment variable is a fallback: a root that is already set stays as it is.
        if (Resources::Root().empty())
            if (const char* env = std::getenv("TAPWAY_RESOURCES")) Resources::SetRoot(env);
    }
    ~UiFixture() override { Screen::SetSize(1080, 1920); }

    RecordingRenderer& AddRenderer() {
        auto& r = engine.AddService<RecordingRenderer>();
        // The service is added under its concrete type, so it is exposed as Renderer too for code
        // that asks for the base class.
        engine.ExposeService<Renderer>(r);
        return r;
    }

    // Canvas point (y up) on the 1080x1920 screen -> screen pixels (y down).
    static Vec2 Px(Vec2 canvas) { return {canvas.x, 1920 - canvas.y}; }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame();
    }
    // With the y flip, canvas point (100, 1900) is queued as pixel (100, 20).
    void Down(Vec2 canvas) { input.Queue({InputEvent::Type::PointerDown, Px(canvas)}); }
    void Up(Vec2 canvas) { input.Queue({InputEvent::Type::PointerUp, Px(canvas)}); }
    void Move(Vec2 canvas) { input.Queue({InputEvent::Type::PointerMove, Px(canvas)}); }
    // Press in one frame, release in the next.
    void Tap(Vec2 canvas) {
        Down(canvas);
        Frames(1);
        Up(canvas);
        Frames(1);
    }
    // Press, move in `steps` frames, release.
    void Drag(Vec2 from, Vec2 to, int steps) {
        Down(from);
        Frames(1);
        for (int i = 1; i <= steps; ++i) {
            // With 4 steps the moves land at 25, 50, 75 and 100 percent of the way, so the pointer
            // is already at the end point when it is released. With 0 steps the loop is skipped
            // and the drag is a press and a release.
            Move(from + (to - from) * (float(i) / float(steps)));
            Frames(1);
        }
        Up(to);
        Frames(1);
    }

    Canvas& NewCanvas(int order = 0) { return CreateCanvas("Canvas", order); }
    // An image at a canvas-space rect (bottom-left anchored).
    Image& Box(Object& parent, const char* name, Rect r, Vec4 color = {1, 1, 1, 1}) {
        Object& o = CreateUiObject(name, parent);
        RectOf(o).Place({0, 0}, r.min, r.size());
        RectOf(o).pivot = {0, 0};
        Image& img = o.AddComponent<Image>();
        img.color = color;
        return img;
    }
    Button& NewButton(Object& parent, const char* name, Rect r, int* clicks) {
        Image& img = Box(parent, name, r);
        Button& b = img.gameObject().AddComponent<Button>();
        // The listener keeps the caller's pointer, so the counter must live as long as the button
        // can be clicked. Null adds no listener.
        if (clicks) b.onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }
};

}  // namespace uitest
