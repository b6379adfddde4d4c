#include "engine/render/GLRenderer.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <glm/gtc/type_ptr.hpp>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/GLShaders.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SdlInput.h"

namespace engine {
namespace {

using SteadyClock = std::chrono::steady_clock;

GLuint Compile(GLenum type, const std::string& source, std::string* error) {
    GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char info[2048] = {};
        glGetShaderInfoLog(shader, sizeof info, nullptr, info);
        if (error) *error = std::string("shader does not compile: ") + info;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint Link(const char* prefix, const char* vertex, const char* fragment, std::string* error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, std::string(prefix) + vertex, error);
    if (!vs) return 0;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, std::string(prefix) + fragment, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char info[2048] = {};
        glGetProgramInfoLog(program, sizeof info, nullptr, info);
        if (error) *error = std::string("shader program does not link: ") + info;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

struct MeshProgram {
    GLuint id = 0;
    GLint model, viewProjection, normalMatrix, cameraPosition, color, texture, unlit, emission, ambient,
        toLight, lightColor, fog, fogColor, fogRange;
    void Locate() {
        auto at = [this](const char* name) { return glGetUniformLocation(id, name); };
        model = at("uModel");
        viewProjection = at("uViewProjection");
        normalMatrix = at("uNormalMatrix");
        cameraPosition = at("uCameraPosition");
        color = at("uColor");
        texture = at("uTexture");
        unlit = at("uUnlit");
        emission = at("uEmission");
        ambient = at("uAmbient");
        toLight = at("uToLight");
        lightColor = at("uLightColor");
        fog = at("uFog");
        fogColor = at("uFogColor");
        fogRange = at("uFogRange");
    }
};

struct GpuMesh {
    std::weak_ptr<const Mesh> owner;
    std::uint64_t version = ~0ull;
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
};

struct GpuTexture {
    GLuint id = 0;
    int width = 0, height = 0;
    TextureFormat format = TextureFormat::RGBA8;
};

void Upload(GpuTexture& t, int width, int height, TextureFormat format, const void* pixels) {
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const GLenum internal = format == TextureFormat::R8 ? GL_R8 : GL_RGBA8;
    const GLenum external = format == TextureFormat::R8 ? GL_RED : GL_RGBA;
    if (t.width == width && t.height == height && t.format == format && pixels) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, external, GL_UNSIGNED_BYTE, pixels);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GLint(internal), width, height, 0, external, GL_UNSIGNED_BYTE, pixels);
        t.width = width;
        t.height = height;
        t.format = format;
    }
}

void SetWindowIcon(SDL_Window* window, const VideoOptions& options) {
    const int n = options.iconSize;
    if (n <= 0 || options.iconRgba.size() != size_t(n) * size_t(n) * 4) return;
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(options.iconRgba.data()),
                                                           n, n, 32, n * 4, SDL_PIXELFORMAT_RGBA32);
    if (!icon) return;
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

bool SphereVisible(const Vec4 (&planes)[6], const Vec3& c, float r) {
    for (const Vec4& p : planes)
        if (glm::dot(Vec3(p), c) + p.w < -r) return false;
    return true;
}

}  // namespace

struct GLRenderer::Backend {
    VideoOptions options;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool gles = false;
    bool vsync = false;
    int refreshRate = 0;
    std::string version;

    MeshProgram mesh;
    GLuint sky = 0, overlay = 0;
    GLint skyTop = -1, skyBottom = -1, overlayScreen = -1, overlayTexture = -1, overlayCoverage = -1;
    GLuint emptyVao = 0;
    GLuint overlayVao = 0, overlayVbo = 0, overlayIbo = 0;
    GLuint particleVao = 0, particleVbo = 0, particleIbo = 0;
    GLsizei particleIndexCapacity = 0;
    GLuint particleTexture = 0;

    GLuint fbo = 0, colorBuffer = 0, depthBuffer = 0;
    // With multisampling the frame is resolved into this single-sample copy to be read back.
    GLuint resolveFbo = 0, resolveBuffer = 0;
    int samples = 0;
    int fbWidth = 0, fbHeight = 0;
    bool frameReady = false;

    std::unordered_map<std::uint64_t, GpuMesh> meshes;
    std::unordered_map<TextureId, GpuTexture> textures;
    TextureId nextTexture = 1;
    std::vector<DrawList2D> overlays;

    SdlInput events;
    bool inputAttached = false;
    Engine* engine = nullptr;
    int targetFrameRate = 60;
    SteadyClock::time_point nextFrameAt{};
    long long frames = 0;
    FrameStats stats;
    std::vector<MeshVertex> particleVertices;

    ~Backend() {
        if (context) {
            for (auto& [id, m] : meshes) {
                glDeleteVertexArrays(1, &m.vao);
                glDeleteBuffers(1, &m.vbo);
                glDeleteBuffers(1, &m.ibo);
            }
            for (auto& [id, t] : textures) glDeleteTextures(1, &t.id);
            glDeleteTextures(1, &particleTexture);
            GLuint vaos[] = {emptyVao, overlayVao, particleVao};
            glDeleteVertexArrays(3, vaos);
            GLuint buffers[] = {overlayVbo, overlayIbo, particleVbo, particleIbo};
            glDeleteBuffers(4, buffers);
            glDeleteFramebuffers(1, &fbo);
            glDeleteRenderbuffers(1, &colorBuffer);
            glDeleteRenderbuffers(1, &depthBuffer);
            glDeleteFramebuffers(1, &resolveFbo);
            glDeleteRenderbuffers(1, &resolveBuffer);
            glDeleteProgram(mesh.id);
            glDeleteProgram(sky);
            glDeleteProgram(overlay);
            SDL_GL_DeleteContext(context);
        }
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool Build(std::string* error) {
        const char* prefix = gles ? shaders::kEsPrefix : shaders::kDesktopPrefix;
        mesh.id = Link(prefix, shaders::kMeshVertex, shaders::kMeshFragment, error);
        sky = mesh.id ? Link(prefix, shaders::kSkyVertex, shaders::kSkyFragment, error) : 0;
        overlay = sky ? Link(prefix, shaders::kOverlayVertex, shaders::kOverlayFragment, error) : 0;
        if (!overlay) return false;
        mesh.Locate();
        skyTop = glGetUniformLocation(sky, "uTop");
        skyBottom = glGetUniformLocation(sky, "uBottom");
        overlayScreen = glGetUniformLocation(overlay, "uScreen");
        overlayTexture = glGetUniformLocation(overlay, "uTexture");
        overlayCoverage = glGetUniformLocation(overlay, "uCoverage");

        glGenVertexArrays(1, &emptyVao);

        glGenVertexArrays(1, &overlayVao);
        glGenBuffers(1, &overlayVbo);
        glGenBuffers(1, &overlayIbo);
        glBindVertexArray(overlayVao);
        glBindBuffer(GL_ARRAY_BUFFER, overlayVbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayIbo);
        const auto stride = GLsizei(sizeof(Vertex2D));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(Vertex2D, position));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(Vertex2D, uv));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(Vertex2D, color));

        glGenVertexArrays(1, &particleVao);
        glGenBuffers(1, &particleVbo);
        glGenBuffers(1, &particleIbo);
        BindMeshLayout(particleVao, particleVbo, particleIbo);
        glBindVertexArray(0);

        // Texture 0 is plain white, so untextured draws sample 1.
        const unsigned char white[4] = {255, 255, 255, 255};
        GpuTexture t;
        glGenTextures(1, &t.id);
        Upload(t, 1, 1, TextureFormat::RGBA8, white);
        Filter(t.id);
        textures[0] = t;

        // A soft disc for particles.
        constexpr int n = 32;
        std::vector<unsigned char> disc(n * n * 4);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const float dx = (float(x) + 0.5f) / n * 2 - 1, dy = (float(y) + 0.5f) / n * 2 - 1;
                const float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
                unsigned char* p = &disc[size_t(y * n + x) * 4];
                p[0] = p[1] = p[2] = 255;
                p[3] = (unsigned char)(a * a * 255.0f);
            }
        GpuTexture pt;
        glGenTextures(1, &pt.id);
        Upload(pt, n, n, TextureFormat::RGBA8, disc.data());
        Filter(pt.id);
        particleTexture = pt.id;
        return glGetError() == GL_NO_ERROR || (error && (*error = "GL set-up failed", false));
    }

    static void Filter(GLuint id) {
        glBindTexture(GL_TEXTURE_2D, id);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }

    static void BindMeshLayout(GLuint vao, GLuint vbo, GLuint ibo) {
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        const auto stride = GLsizei(sizeof(MeshVertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(MeshVertex, position));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(MeshVertex, normal));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(MeshVertex, uv));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(MeshVertex, color));
    }

    void Sizes() {
        int ww = 0, wh = 0, dw = 0, dh = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        SDL_GL_GetDrawableSize(window, &dw, &dh);
        if (dw <= 0 || dh <= 0) return;  // minimised
        events.SetSizes(ww, wh, dw, dh);
        Screen::SetSize(dw, dh);
        if (dw == fbWidth && dh == fbHeight && fbo) return;
        if (!fbo) {
            glGenFramebuffers(1, &fbo);
            glGenRenderbuffers(1, &colorBuffer);
            glGenRenderbuffers(1, &depthBuffer);
        }
        if (samples > 1 && !resolveFbo) {
            glGenFramebuffers(1, &resolveFbo);
            glGenRenderbuffers(1, &resolveBuffer);
        }
        glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples > 1 ? samples : 0, GL_RGBA8, dw, dh);
        glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples > 1 ? samples : 0, GL_DEPTH_COMPONENT24, dw,
                                         dh);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            log::Error("render: the frame buffer of ", dw, "x", dh, " is incomplete");
        if (samples > 1) {
            glBindRenderbuffer(GL_RENDERBUFFER, resolveBuffer);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, dw, dh);
            glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveBuffer);
            glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        }
        fbWidth = dw;
        fbHeight = dh;
        frameReady = false;
    }

    GpuMesh& MeshFor(const MeshPtr& m) {
        GpuMesh& g = meshes[m->id()];
        if (!g.vao) {
            glGenVertexArrays(1, &g.vao);
            glGenBuffers(1, &g.vbo);
            glGenBuffers(1, &g.ibo);
            BindMeshLayout(g.vao, g.vbo, g.ibo);
            g.owner = m;
        }
        if (g.version != m->version()) {
            glBindVertexArray(g.vao);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m->vertices.size() * sizeof(MeshVertex)),
                         m->vertices.data(), GL_STATIC_DRAW);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m->indices.size() * sizeof(std::uint32_t)),
                         m->indices.data(), GL_STATIC_DRAW);
            g.count = GLsizei(m->indices.size());
            g.version = m->version();
        }
        return g;
    }

    void DropDeadMeshes() {
        for (auto it = meshes.begin(); it != meshes.end();) {
            if (it->second.owner.expired()) {
                glDeleteVertexArrays(1, &it->second.vao);
                glDeleteBuffers(1, &it->second.vbo);
                glDeleteBuffers(1, &it->second.ibo);
                it = meshes.erase(it);
            } else {
                ++it;
            }
        }
    }

    GLuint TextureName(TextureId id) {
        auto it = textures.find(id);
        return it == textures.end() ? textures[0].id : it->second.id;
    }
};

std::unique_ptr<GLRenderer::Backend> GLRenderer::Open(const VideoOptions& options, std::string* error) {
    auto fail = [error](const std::string& what) {
        if (error) *error = what;
        return nullptr;
    };
    if (options.offscreen)
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    else
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    // Touches are handled as touches; no synthetic mouse from them, no synthetic touch from the mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // The window is grouped with the desktop entry of the same id; a class set by the user wins.
    if (!options.appId.empty()) {
        setenv("SDL_VIDEO_X11_WMCLASS", options.appId.c_str(), 0);
        setenv("SDL_VIDEO_WAYLAND_WMCLASS", options.appId.c_str(), 0);
    }
    SDL_SetHint(SDL_HINT_APP_NAME, options.title.c_str());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return fail(std::string("cannot start the video system (") + SDL_GetError() +
                    "); use --offscreen without a display, or --headless");
    auto b = std::make_unique<Backend>();
    b->options = options;
    // With no display SDL falls back to its offscreen driver: an invisible window nobody asked for.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (!options.offscreen && driver && std::strcmp(driver, "offscreen") == 0 &&
        !(asked && std::strcmp(asked, "offscreen") == 0))
        return fail("no display to open a window on; use --offscreen or --headless");
    b->options.offscreen = driver && std::strcmp(driver, "offscreen") == 0;
    b->gles = options.gles;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        b->gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, b->gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    b->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 std::max(options.width, 1), std::max(options.height, 1), flags);
    if (!b->window) return fail(std::string("the window system refused it (") + SDL_GetError() + ")");
    SetWindowIcon(b->window, options);
    b->context = SDL_GL_CreateContext(b->window);
    if (!b->context)
        return fail(std::string("cannot create an OpenGL ") + (b->gles ? "ES 3.0" : "3.3") +
                    " context: " + SDL_GetError());
    SDL_GL_MakeCurrent(b->window, b->context);
    const char* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    b->version = v ? v : "";
    b->vsync = !b->options.offscreen && SDL_GL_SetSwapInterval(options.vsync ? 1 : 0) == 0 && options.vsync;
    SDL_DisplayMode mode;
    if (SDL_GetWindowDisplayMode(b->window, &mode) == 0) b->refreshRate = mode.refresh_rate;
    b->targetFrameRate = options.targetFrameRate;
    std::string buildError;
    if (!b->Build(&buildError)) return fail(buildError);
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    b->samples = std::clamp(options.msaaSamples, 0, int(maxSamples));
    if (b->samples < 2) b->samples = 0;
    b->Sizes();
    log::Info("render: ", b->version, " on ", SDL_GetCurrentVideoDriver(), ", ", b->fbWidth, "x", b->fbHeight,
              b->vsync ? ", vsync" : "", b->samples ? ", " + std::to_string(b->samples) + "x MSAA" : "");
    return b;
}

GLRenderer* GLRenderer::Start(Engine& engine, const VideoOptions& options, std::string* error) {
    auto backend = Open(options, error);
    if (!backend) return nullptr;
    return &engine.AddService<GLRenderer>(std::move(backend), engine);
}

GLRenderer::GLRenderer(std::unique_ptr<Backend> backend, Engine& engine) : b_(std::move(backend)) {
    b_->engine = &engine;
}

GLRenderer::~GLRenderer() = default;

void GLRenderer::AttachInput(InputService& input) {
    b_->inputAttached = true;
    b_->events.StartGamepads();
    input.AddSource([this](InputService& in) { b_->events.Pump(&in, *b_->engine); });
}

void GLRenderer::SetTargetFrameRate(int framesPerSecond) { b_->targetFrameRate = framesPerSecond; }
bool GLRenderer::vsyncActive() const { return b_->vsync; }
bool GLRenderer::gles() const { return b_->gles; }
std::string GLRenderer::glVersion() const { return b_->version; }
int GLRenderer::drawableWidth() const { return b_->fbWidth; }
int GLRenderer::drawableHeight() const { return b_->fbHeight; }
const FrameStats& GLRenderer::lastFrameStats() const { return b_->stats; }
long long GLRenderer::framesRendered() const { return b_->frames; }
void GLRenderer::Finish() { glFinish(); }

TextureId GLRenderer::CreateTexture(int width, int height, TextureFormat format, const void* pixels) {
    GpuTexture t;
    glGenTextures(1, &t.id);
    Upload(t, width, height, format, pixels);
    Backend::Filter(t.id);
    const TextureId id = b_->nextTexture++;
    b_->textures[id] = t;
    return id;
}

void GLRenderer::UpdateTexture(TextureId id, int width, int height, TextureFormat format,
                               const void* pixels) {
    auto it = b_->textures.find(id);
    if (id == 0 || it == b_->textures.end()) return;
    Upload(it->second, width, height, format, pixels);
}

void GLRenderer::DestroyTexture(TextureId id) {
    auto it = b_->textures.find(id);
    if (id == 0 || it == b_->textures.end()) return;
    glDeleteTextures(1, &it->second.id);
    b_->textures.erase(it);
}

void GLRenderer::SubmitOverlay(const DrawList2D& list) {
    if (!list.batches.empty()) b_->overlays.push_back(list);
}

void GLRenderer::BeginFrame() {
    if (!b_->inputAttached) b_->events.Pump(nullptr, *b_->engine);
}

void GLRenderer::Render() {
    b_->Sizes();
    b_->stats = {};
    glBindFramebuffer(GL_FRAMEBUFFER, b_->fbo);
    glViewport(0, 0, b_->fbWidth, b_->fbHeight);
    DrawScene();
}

void GLRenderer::DrawScene() {
    Backend& b = *b_;
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    Camera* camera = Camera::main();
    if (!camera) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    camera->SetPixelSize(b.fbWidth, b.fbHeight);
    const Vec4 bg = camera->backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (camera->clearFlags == Camera::ClearFlags::Sky) {
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glUseProgram(b.sky);
        glUniform4fv(b.skyTop, 1, glm::value_ptr(RenderSettings::skyTopColor));
        glUniform4fv(b.skyBottom, 1, glm::value_ptr(RenderSettings::skyBottomColor));
        glBindVertexArray(b.emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++b.stats.drawCalls;
    }

    const Mat4 viewProjection = camera->viewProjectionMatrix();
    const Vec3 eye = camera->transform().position();
    const Vec3 forward = camera->transform().forward();
    Vec4 planes[6];
    {
        const glm::mat4 m = glm::transpose(viewProjection);
        planes[0] = m[3] + m[0];
        planes[1] = m[3] - m[0];
        planes[2] = m[3] + m[1];
        planes[3] = m[3] - m[1];
        planes[4] = m[3] + m[2];
        planes[5] = m[3] - m[2];
        for (Vec4& p : planes) p /= glm::length(Vec3(p));
    }

    const MeshProgram& p = b.mesh;
    glUseProgram(p.id);
    glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(p.cameraPosition, 1, glm::value_ptr(eye));
    glUniform3fv(p.ambient, 1, glm::value_ptr(Vec3(RenderSettings::ambientLight)));
    const Vec3 dir = RenderSettings::lightDirection;
    const Vec3 toLight = glm::dot(dir, dir) > 1e-12f ? -glm::normalize(dir) : Vec3(0, 1, 0);
    glUniform3fv(p.toLight, 1, glm::value_ptr(toLight));
    glUniform3fv(p.lightColor, 1,
                 glm::value_ptr(Vec3(RenderSettings::lightColor) * RenderSettings::lightIntensity));
    const float fogStart = RenderSettings::fogStartDistance;
    const float fogEnd = std::max(RenderSettings::fogEndDistance, fogStart + 1e-3f);
    glUniform2f(p.fogRange, fogStart, fogEnd);
    glUniform1i(p.texture, 0);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);

    static const Material kDefault;
    struct Item {
        const MeshRenderer* r;
        Mat4 model;
        float depth;
    };
    std::vector<Item> opaque, transparent;
    b.engine->ForEachEnabled<MeshRenderer>([&](MeshRenderer& renderer) {
        const MeshRenderer* r = &renderer;
        if (!r->mesh || r->mesh->indices.empty()) return;
        const Mat4& model = r->transform().localToWorldMatrix();
        const Vec3 centre = Vec3(model * Vec4(r->mesh->boundsCenter(), 1));
        const float scale =
            std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
        if (!SphereVisible(planes, centre, r->mesh->boundsRadius() * scale)) {
            ++b.stats.culled;
            return;
        }
        const Material& m = r->material ? *r->material : kDefault;
        (m.transparent() ? transparent : opaque).push_back({r, model, glm::dot(centre - eye, forward)});
    });
    std::sort(transparent.begin(), transparent.end(),
              [](const Item& a, const Item& c) { return a.depth > c.depth; });

    auto setFog = [&](bool on, const Vec3& color) {
        glUniform1i(p.fog, on ? 1 : 0);
        glUniform3fv(p.fogColor, 1, glm::value_ptr(color));
    };
    auto draw = [&](const Item& item) {
        const Material& m = item.r->material ? *item.r->material : kDefault;
        GpuMesh& g = b.MeshFor(item.r->mesh);
        glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(item.model));
        const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(item.model)));
        glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, glm::value_ptr(normal));
        glUniform4fv(p.color, 1, glm::value_ptr(m.color));
        glUniform1i(p.unlit, m.unlit ? 1 : 0);
        glUniform3fv(p.emission, 1, glm::value_ptr(m.emission));
        // Added light fades to nothing in the fog rather than to the fog's colour.
        setFog(RenderSettings::fog && m.fog, m.additive ? Vec3(0) : Vec3(RenderSettings::fogColor));
        glBindTexture(GL_TEXTURE_2D, b.TextureName(m.texture));
        // Our triangles wind clockwise on a left-handed screen; a mirroring transform reverses them.
        glFrontFace(glm::determinant(glm::mat3(item.model)) < 0 ? GL_CCW : GL_CW);
        glBindVertexArray(g.vao);
        glDrawElements(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr);
        ++b.stats.drawCalls;
        b.stats.triangles += g.count / 3;
    };

    glDisable(GL_BLEND);
    for (const Item& item : opaque) draw(item);

    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    for (const Item& item : transparent) {
        const Material& m = item.r->material ? *item.r->material : kDefault;
        if (m.additive)
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        draw(item);
    }

    // Particles: camera-facing quads, one draw per system.
    const Vec3 right = camera->transform().right(), up = camera->transform().up();
    glDisable(GL_CULL_FACE);
    glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(Mat4(1.0f)));
    glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, glm::value_ptr(glm::mat3(1.0f)));
    glUniform4f(p.color, 1, 1, 1, 1);
    glUniform1i(p.unlit, 1);
    glUniform3f(p.emission, 0, 0, 0);
    glBindTexture(GL_TEXTURE_2D, b.particleTexture);
    glBindVertexArray(b.particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, b.particleVbo);
    b.engine->ForEachEnabled<ParticleSystem>([&](ParticleSystem& system) {
        ParticleSystem* ps = &system;
        if (ps->particles().empty()) return;
        auto& verts = b.particleVertices;
        verts.clear();
        for (const auto& particle : ps->particles()) {
            const float t = particle.age / particle.lifetime;
            const Vec3 c = ps->WorldPosition(particle);
            const float s = ps->SizeAt(t) * 0.5f;
            const Vec4 color = ps->ColorAt(t);
            const Vec3 n = -forward;
            verts.push_back({c - right * s - up * s, n, {0, 0}, color});
            verts.push_back({c + right * s - up * s, n, {1, 0}, color});
            verts.push_back({c + right * s + up * s, n, {1, 1}, color});
            verts.push_back({c - right * s + up * s, n, {0, 1}, color});
        }
        const auto quads = GLsizei(ps->particles().size());
        if (quads * 6 > b.particleIndexCapacity) {
            std::vector<std::uint32_t> idx;
            const GLsizei capacity = std::max(quads * 6, b.particleIndexCapacity * 2);
            for (std::uint32_t q = 0; q < std::uint32_t(capacity / 6); ++q)
                idx.insert(idx.end(), {q * 4, q * 4 + 1, q * 4 + 2, q * 4, q * 4 + 2, q * 4 + 3});
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * sizeof(std::uint32_t)), idx.data(),
                         GL_STATIC_DRAW);
            b.particleIndexCapacity = GLsizei(idx.size());
        }
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(verts.size() * sizeof(MeshVertex)), verts.data(),
                     GL_STREAM_DRAW);
        if (ps->additive)
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        setFog(RenderSettings::fog, ps->additive ? Vec3(0) : Vec3(RenderSettings::fogColor));
        glDrawElements(GL_TRIANGLES, quads * 6, GL_UNSIGNED_INT, nullptr);
        ++b.stats.drawCalls;
        b.stats.particles += quads;
    });
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

void GLRenderer::DrawOverlays() {
    Backend& b = *b_;
    if (b.overlays.empty()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, b.fbo);
    glViewport(0, 0, b.fbWidth, b.fbHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(b.overlay);
    glUniform2f(b.overlayScreen, float(b.fbWidth), float(b.fbHeight));
    glUniform1i(b.overlayTexture, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(b.overlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, b.overlayVbo);
    for (const DrawList2D& list : b.overlays) {
        if (list.vertices.empty() || list.indices.empty()) continue;
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list.vertices.size() * sizeof(Vertex2D)),
                     list.vertices.data(), GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(list.indices.size() * sizeof(std::uint32_t)),
                     list.indices.data(), GL_STREAM_DRAW);
        for (const Batch2D& batch : list.batches) {
            if (batch.indexCount == 0 || size_t(batch.firstIndex) + batch.indexCount > list.indices.size())
                continue;
            if (batch.clip) {
                const Vec4 r = batch.clipRect;
                glEnable(GL_SCISSOR_TEST);
                glScissor(GLint(r.x), GLint(float(b.fbHeight) - (r.y + r.w)), std::max(GLsizei(r.z), 0),
                          std::max(GLsizei(r.w), 0));
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
            glUniform1i(b.overlayCoverage, batch.alphaTexture ? 1 : 0);
            glBindTexture(GL_TEXTURE_2D, b.TextureName(batch.texture));
            glDrawElements(GL_TRIANGLES, GLsizei(batch.indexCount), GL_UNSIGNED_INT,
                           (void*)(size_t(batch.firstIndex) * sizeof(std::uint32_t)));
            ++b.stats.drawCalls;
        }
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

// Drivers such as Mesa's build a program's machine code for each blend, depth and texture-format state it
// is drawn in, on the first draw: these are the states of DrawScene and DrawOverlays, each drawn once with
// the scissor closed, into the buffer the frames draw into. Keep the list in step with those two.
void GLRenderer::PrepareDrawStates() {
    Backend& b = *b_;
    glBindFramebuffer(GL_FRAMEBUFFER, b.fbo);
    glViewport(0, 0, b.fbWidth, b.fbHeight);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 0, 0);
    glActiveTexture(GL_TEXTURE0);

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glUseProgram(b.sky);
    glBindVertexArray(b.emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);

    // Three vertices at one point: a triangle with no area, through the mesh layout.
    const MeshVertex point[3] = {};
    glBindVertexArray(b.particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, b.particleVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(sizeof point), point, GL_STREAM_DRAW);
    glUseProgram(b.mesh.id);
    glUniform1i(b.mesh.texture, 0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    const auto meshDraws = [&](GLuint texture) {
        glBindTexture(GL_TEXTURE_2D, texture);
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    };
    meshDraws(b.TextureName(0));
    meshDraws(b.particleTexture);

    // The overlay samples colour pictures and one-channel glyph pages.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const Vertex2D corner[3] = {};
    glBindVertexArray(b.overlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, b.overlayVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(sizeof corner), corner, GL_STREAM_DRAW);
    glUseProgram(b.overlay);
    glUniform1i(b.overlayTexture, 0);
    const unsigned char coverage = 0;
    const TextureId glyphs = CreateTexture(1, 1, TextureFormat::R8, &coverage);
    for (const TextureId texture : {TextureId(0), glyphs}) {
        glUniform1i(b.overlayCoverage, texture == glyphs ? 1 : 0);
        glBindTexture(GL_TEXTURE_2D, b.TextureName(texture));
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    DestroyTexture(glyphs);

    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

void GLRenderer::Present() {
    Backend& b = *b_;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, b.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, b.fbWidth, b.fbHeight, 0, 0, b.fbWidth, b.fbHeight, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, b.fbo);
    SDL_GL_SwapWindow(b.window);
}

void GLRenderer::EndFrame() {
    Backend& b = *b_;
    DrawOverlays();
    b.overlays.clear();
    b.frameReady = true;
    ++b.frames;
    if (b.options.screenshotEvery > 0 && b.frames % b.options.screenshotEvery == 0) {
        char name[32];
        std::snprintf(name, sizeof name, "frame_%06lld.png", b.frames);
        std::error_code ec;
        std::filesystem::create_directories(b.options.screenshotDir, ec);
        std::string error;
        if (!SaveScreenshot((std::filesystem::path(b.options.screenshotDir) / name).string(), &error))
            log::Error("render: ", error);
    }
    Present();
    if (b.frames % 300 == 0) b.DropDeadMeshes();
    Limit();
}

void GLRenderer::Limit() {
    Backend& b = *b_;
    int target = b.targetFrameRate;
    if (Platform* platform = b.engine->GetService<Platform>()) target = platform->targetFrameRate();
    if (b.options.offscreen || target <= 0 || (b.vsync && b.refreshRate > 0 && target >= b.refreshRate))
        return;
    const auto period =
        std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(1.0 / target));
    const auto now = SteadyClock::now();
    // Deadlines step by whole periods; after a long frame the schedule restarts instead of rushing to catch
    // up.
    if (b.nextFrameAt.time_since_epoch().count() == 0 || now > b.nextFrameAt + period)
        b.nextFrameAt = now + period;
    else {
        std::this_thread::sleep_until(b.nextFrameAt);
        b.nextFrameAt += period;
    }
}

bool GLRenderer::SaveScreenshot(const std::string& path, std::string* error) {
    Backend& b = *b_;
    if (!b.frameReady) {
        if (error) *error = "cannot write the screenshot '" + path + "': no frame has been rendered yet";
        return false;
    }
    std::vector<unsigned char> rgba(size_t(b.fbWidth) * size_t(b.fbHeight) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, b.fbo);
    if (b.samples > 1) {
        // A multisampled buffer cannot be read directly: resolve it first.
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, b.resolveFbo);
        glBlitFramebuffer(0, 0, b.fbWidth, b.fbHeight, 0, 0, b.fbWidth, b.fbHeight, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, b.resolveFbo);
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, b.fbWidth, b.fbHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_FRAMEBUFFER, b.fbo);
    return WritePng(path, b.fbWidth, b.fbHeight, rgba, true, error);
}

}  // namespace engine
