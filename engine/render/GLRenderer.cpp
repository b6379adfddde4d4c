#include "engine/render/GLRenderer.h"

#include <epoxy/gl.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/GLDevice.h"
#include "engine/render/RenderPasses.h"
#include "engine/render/Screenshot.h"

namespace engine {

struct GLRenderer::Backend {
    VideoOptions options;
    std::unique_ptr<Display> display;
    std::unique_ptr<GLDevice> device;  // goes before the display, while its context is current
    int width = 0, height = 0;
    bool frameReady = false;
    bool inputAttached = false;
    Engine* engine = nullptr;
    int targetFrameRate = 60;
    long long frames = 0;
    unsigned long long texturesLost = 0;
    FrameStats stats;
    DrawLists drawLists;
    std::vector<MeshVertex> particleVertices;
    std::vector<DrawList2D> overlays;

    ~Backend() { device.reset(); }

    // The window's own buffer (0), or ours.
    GLuint target() const { return display->drawsIntoWindow() ? 0 : device->frameBuffer(); }

    void Sizes() {
        if (!display->Refresh()) return;  // minimised
        const int w = display->width(), h = display->height();
        if (w == width && h == height && (display->drawsIntoWindow() || device->frameBuffer())) return;
        if (!display->drawsIntoWindow()) device->UseFrameBuffer(w, h);
        width = w;
        height = h;
        frameReady = false;
    }

    bool Capture(const std::string& path, std::string* error) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, target());
        const std::vector<unsigned char> rgba = device->ReadPixels(width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, target());
        return WritePng(path, width, height, rgba, true, error);
    }
};

GLRenderer* GLRenderer::Start(Engine& engine, const VideoOptions& options, std::string* error) {
    auto b = std::make_unique<Backend>();
    b->display = Display::Open(options, error);
    if (!b->display) return nullptr;
    b->options = options;
    b->targetFrameRate = options.targetFrameRate;
    b->device = std::make_unique<GLDevice>();
    if (!b->device->Build(b->display->gles(), error)) return nullptr;
    b->Sizes();
    log::Info("render: ", b->display->glVersion(), b->display->offscreen() ? " off-screen" : "", ", ",
              b->width, "x", b->height, b->display->vsync() ? ", vsync" : "",
              b->display->drawsIntoWindow() ? ", into the window's buffer" : ", into a buffer of its own");
    GLRenderer& renderer = engine.AddService<GLRenderer>(std::move(b), engine);
    engine.ExposeService<Display>(renderer.display());
    return &renderer;
}

GLRenderer::GLRenderer(std::unique_ptr<Backend> backend, Engine& engine) : b_(std::move(backend)) {
    b_->engine = &engine;
}

GLRenderer::~GLRenderer() = default;

void GLRenderer::AttachInput(InputService& input) {
    b_->inputAttached = true;
    input.AddSource([this](InputService& in) { b_->display->Pump(&in, *b_->engine); });
}

void GLRenderer::SetTargetFrameRate(int framesPerSecond) { b_->targetFrameRate = framesPerSecond; }
bool GLRenderer::vsyncActive() const { return b_->display->vsync(); }
bool GLRenderer::gles() const { return b_->display->gles(); }
std::string GLRenderer::glVersion() const { return b_->display->glVersion(); }
int GLRenderer::drawableWidth() const { return b_->width; }
int GLRenderer::drawableHeight() const { return b_->height; }
const FrameStats& GLRenderer::lastFrameStats() const { return b_->stats; }
long long GLRenderer::framesRendered() const { return b_->frames; }
unsigned long long GLRenderer::texturesLost() const { return b_->texturesLost; }
void GLRenderer::Finish() { glFinish(); }
Display& GLRenderer::display() { return *b_->display; }

TextureId GLRenderer::CreateTexture(int width, int height, TextureFormat format, const void* pixels) {
    return b_->device->CreateTexture(width, height, format, pixels);
}

void GLRenderer::UpdateTexture(TextureId id, int width, int height, TextureFormat format,
                               const void* pixels) {
    b_->device->UpdateTexture(id, width, height, format, pixels);
}

void GLRenderer::DestroyTexture(TextureId id) { b_->device->DestroyTexture(id); }

void GLRenderer::SubmitOverlay(const DrawList2D& list) {
    if (!list.batches.empty()) b_->overlays.push_back(list);
}

bool GLRenderer::SimulateContextLoss(std::string* error) {
    if (!b_->display->ReplaceContext(error)) return false;
    RecoverContext();
    return true;
}

void GLRenderer::RecoverContext() {
    Backend& b = *b_;
    std::string error;
    if (!b.device->Rebuild(b.display->gles(), &error)) log::Error("render: ", error);
    b.width = b.height = 0;  // the frame buffer went with the context
    b.frameReady = false;
    ++b.texturesLost;
}

void GLRenderer::BeginFrame() {
    if (!b_->inputAttached) b_->display->Pump(nullptr, *b_->engine);
    if (b_->display->TakeContextLoss()) RecoverContext();
}

void GLRenderer::Render() {
    b_->Sizes();
    b_->stats = {};
    glBindFramebuffer(GL_FRAMEBUFFER, b_->target());
    glViewport(0, 0, b_->width, b_->height);
    DrawScene();
}

void GLRenderer::DrawScene() {
    Backend& b = *b_;
    Camera* camera = Camera::main();
    if (camera) camera->SetPixelSize(b.width, b.height);
    passes::Clear(camera);
    if (!camera) return;
    if (camera->clearFlags == Camera::ClearFlags::Sky) passes::Sky(*b.device, b.stats);
    const SceneView view = SceneView::Of(*camera);
    b.drawLists.Collect(*b.engine, view, b.stats);
    passes::BeginMeshes(*b.device, view);
    passes::Opaque(*b.device, b.drawLists.opaque, b.stats);
    passes::Transparent(*b.device, b.drawLists.transparent, b.stats);
    passes::Particles(*b.device, *b.engine, view, b.particleVertices, b.stats);
}

void GLRenderer::EndFrame() {
    Backend& b = *b_;
    glBindFramebuffer(GL_FRAMEBUFFER, b.target());
    glViewport(0, 0, b.width, b.height);
    passes::Overlay(*b.device, b.overlays, b.width, b.height, b.stats);
    b.overlays.clear();
    b.frameReady = true;
    ++b.frames;
    if (b.options.screenshotEvery > 0 && b.frames % b.options.screenshotEvery == 0) {
        char name[32];
        std::snprintf(name, sizeof name, "frame_%06lld.png", b.frames);
        std::error_code ec;
        std::filesystem::create_directories(b.options.screenshotDir, ec);
        std::string error;
        if (!b.Capture((std::filesystem::path(b.options.screenshotDir) / name).string(), &error))
            log::Error("render: ", error);
    }
    if (b.display->drawsIntoWindow()) {
        b.display->Present();
        b.frameReady = false;  // a shown buffer's content is gone
    } else {
        // Our buffer keeps the frame for a later capture; the window gets a copy.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, b.device->frameBuffer());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, b.width, b.height, 0, 0, b.width, b.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, b.device->frameBuffer());
        b.display->Present();
    }
    if (b.frames % 300 == 0) b.device->DropDeadMeshes();
    int target = b.targetFrameRate;
    if (Platform* platform = b.engine->GetService<Platform>()) target = platform->targetFrameRate();
    b.display->Pace(target);
}

bool GLRenderer::SaveScreenshot(const std::string& path, std::string* error) {
    Backend& b = *b_;
    if (!b.frameReady) {
        if (error)
            *error =
                "cannot write the screenshot '" + path + "': " +
                (b.frames > 0 && b.display->drawsIntoWindow()
                     ? "a frame drawn into the window is gone once shown (keep the last frame to capture it)"
                     : "no frame has been rendered yet");
        return false;
    }
    return b.Capture(path, error);
}

}  // namespace engine
