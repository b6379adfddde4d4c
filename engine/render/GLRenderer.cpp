/*
 * Runs the frame: takes window events, gathers what the camera sees and the overlays handed in,
 * and draws them when the frame ends. The order is BeginFrame, Render, EndFrame, with overlays
 * submitted before EndFrame. Render collects lists and draws nothing, because EndFrame first
 * checks whether an opaque overlay hides the scene. A covered frame can repaint just the changed
 * parts of a kept picture; other frames go through the scene passes. The methods share Backend,
 * whose sizes, damage record and frameReady have to follow a lost context or a new window size.
 */
#include "engine/render/GLRenderer.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInput.h"
#include "engine/platform/Platform.h"
#include "engine/render/Antialiasing.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/GL.h"
#include "engine/render/GLDevice.h"
#include "engine/render/Mesh.h"
#include "engine/render/OverlayCover.h"
#include "engine/render/OverlayDamage.h"
#include "engine/render/RenderPasses.h"
#include "engine/render/Screenshot.h"

namespace engine {

namespace {
constexpr int kAwayFrameRate = 15;
}  // namespace

struct GLRenderer::Backend {
    VideoOptions options;
    std::unique_ptr<Display> display;
    std::unique_ptr<GLDevice> device;  // goes before the display, while its context is current
    int width = 0, height = 0;
    // True while the last frame's pixels can still be read back: set once a frame is drawn,
    // cleared by showing the window's own buffer, a resize, a lost context or an away frame.
    bool frameReady = false;
    bool inputAttached = false;
    bool windowMultisampled = false;
    SampleChoice samples;
    bool programsFailed = false;
    Engine* engine = nullptr;
    int targetFrameRate = 60;
    long long frames = 0;
    long long awayFrames = 0;
    // Called from BeginFrame with the new mode, after the full-screen key has changed it.
    std::function<void(bool)> fullscreenListener;  // frames not drawn because the window was away
    unsigned long long texturesLost = 0;
    FrameStats stats;
    DrawLists drawLists;
    // Set by Render and used in EndFrame, so the camera has to live until the frame is drawn; null
    // leaves the scene out.
    const Camera* camera = nullptr;  // of the frame being drawn
    SceneView view;
    std::vector<MeshVertex> particleVertices;
    std::vector<DrawList2D> overlays;
    OverlayDamage damage;  // of the picture a covered frame keeps (in our buffers or a copying window)

    ~Backend() { device.reset(); }

    // The programs past the overlay's, linked when first needed; a failure is told once and the scene is
    // left out.
    bool ScenePrograms() {
        if (device->restLinked()) return true;
        if (programsFailed) return false;
        std::string error;
        if (device->LinkTheRest(&error)) return true;
        programsFailed = true;
        log::Error("render: ", error);
        return false;
    }

    // The window's own buffer (0), or ours.
    GLuint target() const { return display->drawsIntoWindow() ? 0 : device->frameBuffer(); }

    void Sizes() {
        if (!display->Refresh()) return;  // minimised
        const int w = display->width(), h = display->height();
        // When frames go into our own buffer, an unchanged size is not enough to return early: the
        // buffer has to exist as well.
        if (w == width && h == height && (display->drawsIntoWindow() || device->frameBuffer())) return;
        if (!display->drawsIntoWindow()) device->UseFrameBuffer(w, h);
        width = w;
        height = h;
        frameReady = false;
        damage.Forget();
    }

    // The last frame's pixels, bottom row first.
    std::vector<unsigned char> ReadFrame() {
        if (display->drawsIntoWindow())
            glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        else
            device->BindFrameForReading();
        std::vector<unsigned char> rgba = device->ReadPixels(width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, target());
        return rgba;
    }

    bool Capture(const std::string& path, std::string* error) {
        return WritePng(path, width, height, ReadFrame(), true, error);
    }
};

// The context has to exist before Build, and the sample count has to be set before Sizes makes the
// frame buffer. On failure the backend goes out of scope and frees the device before the window.
// On success the engine holds the renderer and the returned pointer does not own it.
GLRenderer* GLRenderer::Start(Engine& engine, const VideoOptions& options, std::string* error) {
    auto b = std::make_unique<Backend>();
    b->display = Display::Open(options, error);
    if (!b->display) return nullptr;
    b->options = options;
    b->targetFrameRate = options.targetFrameRate;
    b->device = std::make_unique<GLDevice>();
    if (!b->device->Build(b->display->gles(), error)) return nullptr;
    // Our own frame buffer samples as the window's would; the window's were asked for when it was made.
    // Left to the engine, the choice waits for the renderer's name: on a GPU the frames then go to a
    // multisampled buffer of ours, resolved into the window made without samples.
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    b->samples = ChooseSamples(options.msaaSamples, CurrentRendererName(), int(maxSamples));
    if (options.msaaSamples == kAutoSamples && b->samples.samples > 1) b->display->DrawIntoOwnBuffer();
    b->device->SetSamples(b->samples.samples);
    if (b->display->drawsIntoWindow()) {
        GLint windowSamples = 0;
        // GL_SAMPLES answers for the bound frame buffer, so the window's is bound first.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glGetIntegerv(GL_SAMPLES, &windowSamples);
        b->windowMultisampled = windowSamples > 1;
    }
    b->Sizes();
    log::Info("render: ", b->display->glVersion(), b->display->offscreen() ? " off-screen" : "", ", ",
              b->width, "x", b->height, b->display->vsync() ? ", vsync" : "",
              !b->display->drawsIntoWindow()   ? ", into a buffer of its own"
              : b->display->windowKeepsFrame() ? ", into the window's buffer, kept through swaps"
                                               : ", into the window's buffer");
    log::Info("render: ", b->samples.why);
    GLRenderer& renderer = engine.AddService<GLRenderer>(std::move(b), engine);
    engine.ExposeService<Display>(renderer.display());
    return &renderer;
}

GLRenderer::GLRenderer(std::unique_ptr<Backend> backend, Engine& engine) : b_(std::move(backend)) {
    b_->engine = &engine;
}

GLRenderer::~GLRenderer() = default;

// From here on events arrive through the input service's source and BeginFrame stops pumping, so
// the two do not compete. The source holds `this` and must not run after the renderer is gone.
void GLRenderer::AttachInput(InputService& input) {
    b_->inputAttached = true;
    b_->display->StartGamepads();
    input.AddSource([this](InputService& in) { b_->display->Pump(&in, *b_->engine); });
}

void GLRenderer::SetFullscreenListener(std::function<void(bool)> listener) {
    b_->fullscreenListener = std::move(listener);
}

// Counts only while the engine has no Platform service; otherwise EndFrame takes that service's
// rate.
void GLRenderer::SetTargetFrameRate(int framesPerSecond) { b_->targetFrameRate = framesPerSecond; }
bool GLRenderer::vsyncActive() const { return b_->display->vsync(); }
bool GLRenderer::gles() const { return b_->display->gles(); }
std::string GLRenderer::glVersion() const { return b_->display->glVersion(); }
int GLRenderer::drawableWidth() const { return b_->width; }
int GLRenderer::drawableHeight() const { return b_->height; }
const FrameStats& GLRenderer::lastFrameStats() const { return b_->stats; }
const SampleChoice& GLRenderer::antialiasing() const { return b_->samples; }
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

// push_back copies the list, so the caller may change its own at once. Lists stay in the order
// handed in until EndFrame drops them.
void GLRenderer::SubmitOverlay(const DrawList2D& list) {
    if (!list.batches.empty()) b_->overlays.push_back(list);
}

bool GLRenderer::SimulateContextLoss(std::string* error) {
    if (!b_->display->ReplaceContext(error)) return false;
    RecoverContext();
    return true;
}

// Texture ids survive but their pixels do not: the raised texturesLost count lets owners see that
// they have to upload again. Zero sizes make the next Sizes call build the frame buffer, and
// clearing programsFailed gives the scene's programs another try in the new context.
void GLRenderer::RecoverContext() {
    Backend& b = *b_;
    std::string error;
    if (!b.device->Rebuild(b.display->gles(), &error)) log::Error("render: ", error);
    b.programsFailed = false;
    b.width = b.height = 0;  // the frame buffer went with the context
    b.frameReady = false;
    b.damage.Reset();
    ++b.texturesLost;
}

// Without attached input the window's events still have to be taken, with the input dropped. A
// lost context is recovered here, before Render or EndFrame can use names from it.
void GLRenderer::BeginFrame() {
    if (!b_->inputAttached) b_->display->Pump(nullptr, *b_->engine);
    if (b_->display->TakeContextLoss()) RecoverContext();
    // Off-screen there is no desktop to fill.
    const InputService* input = b_->engine->GetService<InputService>();
    if (input && input->keyDown(Key::Fullscreen) && !b_->display->offscreen()) {
        const bool to = !b_->display->fullscreen();
        if (b_->display->SetFullscreen(to) && b_->fullscreenListener) b_->fullscreenListener(to);
    }
}

// The statistics start from zero here and EndFrame adds to them. The camera gets its pixel size
// before the view is taken from it, so a resize counts in the same frame.
void GLRenderer::Render() {
    Backend& b = *b_;
    if (b.display->events().away()) return;
    b.Sizes();
    b.stats = {};
    Camera* camera = Camera::main();
    b.camera = camera;
    if (!camera) return;
    camera->SetPixelSize(b.width, b.height);
    b.view = SceneView::Of(*camera);
    b.drawLists.Collect(*b.engine, b.view, b.stats);
}

// The clear runs even with no camera or when the programs failed. After it the order matters: sky
// as a backdrop, opaque meshes to fill colour and depth, then the blended passes, which need both
// already there.
void GLRenderer::DrawScene() {
    Backend& b = *b_;
    passes::Clear(b.camera);
    if (!b.camera || !b.ScenePrograms()) return;
    if (b.camera->clearFlags == Camera::ClearFlags::Sky && !b.drawLists.backgroundHidden)
        passes::Sky(*b.device, b.stats);
    passes::BeginMeshes(*b.device, b.view, b.drawLists.floorHeight);
    passes::Opaque(*b.device, b.drawLists.opaque, b.stats);
    passes::Transparent(*b.device, b.drawLists.transparent, b.stats);
    passes::Particles(*b.device, *b.engine, b.view, b.particleVertices, b.stats);
}

// Draws a frame whose scene is hidden, in one of three ways: repainting the changed parts of a
// target that keeps its content, repainting them in a second buffer and copying that to the
// window, or painting the target whole when nothing can be kept.
void GLRenderer::DrawCovered(const OverlayCover& cover) {
    Backend& b = *b_;
    b.stats.covered = int(b.drawLists.opaque.size() + b.drawLists.transparent.size());
    const PixelRect frame{0, 0, b.width, b.height};
    // Off-screen our buffer keeps each frame anyway, and so does a window whose swap copies. Into another
    // window a second buffer keeps the picture, at the price of a copy a frame: not while most of the
    // frame changes (a page sliding by). A multisampled frame is drawn whole.
    const bool inPlace = !b.display->drawsIntoWindow() || b.display->windowKeepsFrame();
    bool keep = b.display->drawsIntoWindow() ? !b.windowMultisampled : b.device->samples() <= 1;
    DamageRegion damage(frame);
    if (keep) {
        OverlayDamage::Change change = b.damage.Track(
            b.overlays, cover, b.width, b.height, [&](TextureId id) { return b.device->TextureVersion(id); });
        damage = std::move(change.sinceHeld);
        // In a 1280 x 720 frame (921,600 pixels) a change of more than 460,800 pixels since the
        // last frame gives up the second buffer; exactly half still keeps it.
        if (!inPlace && change.sinceLast.area() * 2 > frame.area()) keep = false;
    }
    GLuint into = b.target();
    if (keep && !inPlace) {
        // A failed buffer gives 0, which is the window's own name, so `into` is then already right
        // for drawing the whole frame straight into the window.
        into = b.device->UsePicture(b.width, b.height);
        keep = into != 0;
    }
    if (!keep) {
        // This frame will not be kept, so nothing later may build on it: the record goes and the
        // damage becomes the whole frame.
        b.damage.Forget();
        damage = DamageRegion(frame);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, into);
    glViewport(0, 0, b.width, b.height);
    if (damage.empty()) {
        ++b.stats.keptFrames;
    } else {
        const bool whole = damage.rects().size() == 1 && damage.rects()[0] == frame;
        const DamageRegion* only = whole ? nullptr : &damage;
        passes::ClearTo(cover.color, b.height, only);
        passes::Overlay(*b.device, b.overlays, b.width, b.height, b.stats, &cover, only);
    }
    if (!keep) return;
    // Comes after the drawing and only for a kept picture: marking it held earlier, or for a frame
    // not kept, would lose changes that were not painted into the buffer.
    b.damage.Hold();
    if (inPlace) return;
    // glBlitFramebuffer obeys the scissor test, which has to be off here or part of the window
    // would miss the copy.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, into);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, b.width, b.height, 0, 0, b.width, b.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GLRenderer::EndFrame() {
    Backend& b = *b_;
    if (b.display->events().away()) {
        // Nothing is shown: nothing is drawn, and the loop idles instead of spinning without a swap.
        b.overlays.clear();
        b.awayFrames++;
        b.damage.Forget();
        b.frameReady = false;
        b.display->Pace(kAwayFrameRate);
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, b.target());
    glViewport(0, 0, b.width, b.height);
    const OverlayCover cover = FindOverlayCover(b.overlays, b.width, b.height);
    if (cover.found) {
        DrawCovered(cover);
    } else {
        // The scene goes into the target itself, so a picture kept from covered frames is out of
        // date; its record and its buffer go together.
        b.damage.Reset();
        b.device->DropPicture();
        DrawScene();
        passes::Overlay(*b.device, b.overlays, b.width, b.height, b.stats);
    }
    b.overlays.clear();
    b.frameReady = true;
    ++b.frames;
    if (b.options.screenshotEvery > 0 && b.frames % b.options.screenshotEvery == 0) {
        char name[32];
        // Frame 30 becomes frame_000030.png. Even a 19-digit count needs 6 + 19 + 4 characters and
        // the null, 30 in all, which fits.
        std::snprintf(name, sizeof name, "frame_%06lld.png", b.frames);
        std::error_code ec;
        std::filesystem::create_directories(b.options.screenshotDir, ec);
        std::string error;
        // Has to come before Present, after which the window's own buffer no longer counts as
        // readable.
        if (!b.Capture((std::filesystem::path(b.options.screenshotDir) / name).string(), &error))
            log::Error("render: ", error);
    }
    if (b.display->drawsIntoWindow()) {
        b.display->Present();
        b.frameReady = false;  // a shown buffer's content is gone
    } else {
        // Our buffer keeps the frame for a later capture; the window gets a copy, resolved first when
        // multisampled (GLES blits samples only into a buffer of the same format).
        b.device->BindFrameForReading();
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, b.width, b.height, 0, 0, b.width, b.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, b.device->frameBuffer());
        b.display->Present();
    }
    // About 5 seconds apart at 60 frames a second; until then the buffers of dead meshes stay
    // allocated.
    if (b.frames % 300 == 0) b.device->DropDeadMeshes();
    int target = b.targetFrameRate;
    if (Platform* platform = b.engine->GetService<Platform>()) target = platform->targetFrameRate();
    b.display->Pace(target);
}

// Many drivers finish a program only at its first draw under a given blend, depth or texture
// state. Drawing with these combinations here takes that wait out of later frames. The empty
// scissor box and the triangles without area leave the target's pixels as they were.
void GLRenderer::PrepareDrawStates() {
    Backend& b = *b_;
    GLDevice& d = *b.device;
    if (!b.ScenePrograms()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, b.target());
    glViewport(0, 0, b.width, b.height);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 0, 0);
    glActiveTexture(GL_TEXTURE0);

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glUseProgram(d.sky);
    glBindVertexArray(d.emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);

    // Three vertices at one point: a triangle with no area, through the mesh layout.
    const MeshVertex point[3] = {};
    glBindVertexArray(d.particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, d.particleVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(sizeof point), point, GL_STREAM_DRAW);
    glUseProgram(d.mesh.id);
    glUniform1i(d.mesh.texture, 0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    const auto meshDraws = [&](GLuint texture) {
        glBindTexture(GL_TEXTURE_2D, texture);
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glEnable(GL_BLEND);
        // Blended draws test depth but do not write it, so they do not hide what lies behind them
        // from later draws.
        glDepthMask(GL_FALSE);
        // Alpha has factors of its own: 0.5 over 1 gives 0.5 + 1 * 0.5 = 1, where the colour
        // factors would give 0.25 + 0.5 = 0.75 and leave an opaque target partly transparent.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        // Additive: colour is added in proportion to its alpha, and the target's alpha stays as it
        // was.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    };
    meshDraws(d.TextureName(0));
    meshDraws(d.particleTexture);
    glUseProgram(d.plainMesh.id);
    meshDraws(d.TextureName(0));

    // The overlay samples colour pictures and one-channel glyph pages.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const Vertex2D corner[3] = {};
    glBindVertexArray(d.overlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, d.overlayVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(sizeof corner), corner, GL_STREAM_DRAW);
    glUseProgram(d.overlay);
    glUniform1i(d.overlayTexture, 0);
    const unsigned char coverage = 0;
    const TextureId glyphs = d.CreateTexture(1, 1, TextureFormat::R8, &coverage);
    for (const TextureId texture : {TextureId(0), glyphs}) {
        glUniform1i(d.overlayCoverage, texture == glyphs ? 1 : 0);
        glBindTexture(GL_TEXTURE_2D, d.TextureName(texture));
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    d.DestroyTexture(glyphs);
    glUseProgram(d.plainOverlay);
    glDrawArrays(GL_TRIANGLES, 0, 3);

    // With the empty scissor box left on, later draws would leave no pixels; with the depth mask
    // left off, the next depth clear would do nothing.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

// Empty when there is no readable frame, as before the first one or after a frame drawn into the
// window has been shown.
std::vector<unsigned char> GLRenderer::ReadLastFrame() {
    return b_->frameReady ? b_->ReadFrame() : std::vector<unsigned char>();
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
