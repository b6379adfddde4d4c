/*
 * Turns shader text, pixels and meshes into GL objects and makes them again or frees them as sizes
 * and contexts change. Build comes first and makes what overlays need; LinkTheRest adds the
 * scene's programs later, with the prefix that suits the kind of GL given to Build. Textures,
 * built-in and callers' alike, go through one upload routine that numbers them from a single
 * count, and Rebuild uses their records to make them again in a new context. Many methods leave
 * their object bound, so callers have to bind what they need themselves.
 */
#include "engine/render/GLDevice.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/core/Log.h"
#include "engine/render/GLShaders.h"

namespace engine {
namespace {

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

// The prefix goes in front of both stages, so the same sources serve desktop GL, GLES and the
// untextured variants. On failure whatever was made so far is deleted and 0 returned.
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
    // An attached shader is only marked for deletion here and goes with the program, so the two
    // names need not be kept.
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

// A uniform the variant does not have gives -1, and GL ignores a glUniform call to location -1, so
// the same code can feed either mesh program. Leaves `p` as the program in use.
void Locate(MeshProgram& p) {
    auto at = [&p](const char* name) { return glGetUniformLocation(p.id, name); };
    p.model = at("uModel");
    p.viewProjection = at("uViewProjection");
    p.normalMatrix = at("uNormalMatrix");
    p.cameraPosition = at("uCameraPosition");
    p.color = at("uColor");
    p.texture = at("uTexture");
    p.unlit = at("uUnlit");
    p.emission = at("uEmission");
    p.ambient = at("uAmbient");
    p.toLight = at("uToLight");
    p.lightColor = at("uLightColor");
    p.fog = at("uFog");
    p.fogColor = at("uFogColor");
    p.fogRange = at("uFogRange");
    p.floor = at("uFloor");
    // Until a frame says otherwise there is no unseen ground.
    glUseProgram(p.id);
    glUniform1f(p.floor, kNoFloorHeight);
}

// The default minifying filter wants mipmaps, and none are made: without GL_LINEAR the texture
// would be incomplete and sample as black. The texture stays bound.
void Filter(GLuint id) {
    glBindTexture(GL_TEXTURE_2D, id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// A vertex array records its index buffer when that is bound, and an attribute's array buffer when
// the pointer is set. So the vertex array has to be bound before the buffers, and the buffers
// before the pointers. The vertex array stays bound on return.
void BindMeshLayout(GLuint vao, GLuint vbo, GLuint ibo) {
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

// Sizes the one-sample RGBA colour buffer `buffer` behind `fbo`, making both on first use; `fbo` is left
// bound. False when the driver finds the frame buffer incomplete.
bool SizeColourTarget(GLuint& fbo, GLuint& buffer, int width, int height) {
    if (!fbo) {
        glGenFramebuffers(1, &fbo);
        glGenRenderbuffers(1, &buffer);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, buffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffer);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

}  // namespace

GLDevice::~GLDevice() { Release(); }

// Gives the texture a new version even when the pixels are equal, so a change can be told by
// number alone. Null pixels reserve storage with undefined content.
void GLDevice::Upload(GpuTexture& t, int width, int height, TextureFormat format, const void* pixels) {
    t.version = ++uploads_;
    glBindTexture(GL_TEXTURE_2D, t.id);
    // Rows come tightly packed, while GL by default expects them to start on multiples of 4 bytes:
    // a one-channel picture 5 wide has 5-byte rows, and GL would step 8.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const GLenum internal = format == TextureFormat::R8 ? GL_R8 : GL_RGBA8;
    const GLenum external = format == TextureFormat::R8 ? GL_RED : GL_RGBA;
    // Same size and format: the storage is overwritten in place. Anything else, null pixels
    // included, gets new storage, and the record follows it.
    if (t.width == width && t.height == height && t.format == format && pixels) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, external, GL_UNSIGNED_BYTE, pixels);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GLint(internal), width, height, 0, external, GL_UNSIGNED_BYTE, pixels);
        t.width = width;
        t.height = height;
        t.format = format;
    }
}

// Makes new names without freeing old ones, so it belongs on an empty device: a new one, or one
// Forget has just cleared.
bool GLDevice::Build(bool gles, std::string* error) {
    gles_ = gles;
    const char* prefix = gles ? shaders::kEsPrefix : shaders::kDesktopPrefix;
    overlay = Link(prefix, shaders::kOverlayVertex, shaders::kOverlayFragment, error);
    if (!overlay) return false;
    overlayScreen = glGetUniformLocation(overlay, "uScreen");
    overlayTexture = glGetUniformLocation(overlay, "uTexture");
    overlayCoverage = glGetUniformLocation(overlay, "uCoverage");

    // Has no attributes, for draws that take nothing from buffers; core desktop GL refuses to draw
    // with no vertex array bound.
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
    // Id 0 stays reserved for this picture: nextTexture_ starts at 1, and UpdateTexture and
    // DestroyTexture turn 0 away.
    textures_[0] = t;

    // A soft disc for particles.
    constexpr int n = 32;
    std::vector<unsigned char> disc(n * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float dx = (float(x) + 0.5f) / n * 2 - 1, dy = (float(y) + 0.5f) / n * 2 - 1;
            // Opacity falls from the middle to 0 at the rim and is squared below for a softer
            // edge. At x = y = 15 the distance is 0.044, `a` is 0.956 and alpha 232; in the corner
            // the distance is 1.37, which the clamp turns into 0.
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
    // glGetError also reports an error recorded by an earlier call and not yet asked for. The
    // comma expression fills `error` and yields false.
    return glGetError() == GL_NO_ERROR || (error && (*error = "GL set-up failed", false));
}

// Needs the context that made the names. GL skips name 0 in these deletes, so a device built in
// part can pass through here too.
void GLDevice::Release() {
    for (auto& [id, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [id, t] : textures_) glDeleteTextures(1, &t.id);
    glDeleteTextures(1, &particleTexture);
    GLuint vaos[] = {emptyVao, overlayVao, particleVao};
    glDeleteVertexArrays(3, vaos);
    GLuint buffers[] = {overlayVbo, overlayIbo, particleVbo, particleIbo};
    glDeleteBuffers(4, buffers);
    glDeleteFramebuffers(1, &fbo_);
    glDeleteRenderbuffers(1, &colorBuffer_);
    glDeleteRenderbuffers(1, &depthBuffer_);
    glDeleteFramebuffers(1, &resolveFbo_);
    glDeleteRenderbuffers(1, &resolveBuffer_);
    DropPicture();
    glDeleteProgram(mesh.id);
    glDeleteProgram(plainMesh.id);
    glDeleteProgram(sky);
    glDeleteProgram(overlay);
    glDeleteProgram(plainOverlay);
    Forget();
}

// Clears names without a GL call, whether they were just deleted or went with their context.
// samples_, uploads_ and nextTexture_ stay as they are, so texture ids and versions given out
// earlier are not given out again.
void GLDevice::Forget() {
    meshes_.clear();
    for (auto& [id, t] : textures_) t.id = 0;
    mesh = {};
    plainMesh = {};
    sky = overlay = plainOverlay = 0;
    emptyVao = overlayVao = overlayVbo = overlayIbo = 0;
    particleVao = particleVbo = particleIbo = particleTexture = 0;
    particleIndexCapacity = 0;
    fbo_ = colorBuffer_ = depthBuffer_ = 0;
    resolveFbo_ = resolveBuffer_ = 0;
    fbWidth_ = fbHeight_ = 0;
    pictureFbo_ = pictureBuffer_ = 0;
    pictureWidth_ = pictureHeight_ = 0;
}

// Links in a fixed order, each step waiting for the one before, with the plain overlay last: that
// is why its name alone can answer restLinked(). After a failure the programs that did link stay,
// and another call goes on from there.
bool GLDevice::LinkTheRest(std::string* error) {
    if (restLinked()) return true;
    const char* prefix = gles_ ? shaders::kEsPrefix : shaders::kDesktopPrefix;
    const std::string plainPrefix = std::string(prefix) + shaders::kUntexturedDefine;
    GLint used = 0;
    // Locate switches programs, so the one in use is remembered and put back at the end, which
    // lets this run in the middle of a frame.
    glGetIntegerv(GL_CURRENT_PROGRAM, &used);
    if (!mesh.id) mesh.id = Link(prefix, shaders::kMeshVertex, shaders::kMeshFragment, error);
    if (mesh.id && !plainMesh.id)
        plainMesh.id = Link(plainPrefix.c_str(), shaders::kMeshVertex, shaders::kMeshFragment, error);
    if (plainMesh.id && !sky) sky = Link(prefix, shaders::kSkyVertex, shaders::kSkyFragment, error);
    if (sky && !plainOverlay)
        plainOverlay = Link(plainPrefix.c_str(), shaders::kOverlayVertex, shaders::kOverlayFragment, error);
    if (!plainOverlay) return false;
    Locate(mesh);
    Locate(plainMesh);
    skyTop = glGetUniformLocation(sky, "uTop");
    skyBottom = glGetUniformLocation(sky, "uBottom");
    plainOverlayScreen = glGetUniformLocation(plainOverlay, "uScreen");
    glUseProgram(GLuint(used));
    return true;
}

// The texture records are moved aside before Forget and Build, then made again under their old
// ids, so ids held by callers stay good. Their pixels are undefined until uploaded again. Build
// has already made entry 0, so the loop skips it.
bool GLDevice::Rebuild(bool gles, std::string* error) {
    std::unordered_map<TextureId, GpuTexture> kept;
    kept.swap(textures_);
    Forget();
    if (!Build(gles, error)) return false;
    for (auto& [id, old] : kept) {
        if (id == 0) continue;
        GpuTexture t;
        glGenTextures(1, &t.id);
        Upload(t, old.width, old.height, old.format, nullptr);
        Filter(t.id);
        textures_[id] = t;
    }
    return true;
}

TextureId GLDevice::CreateTexture(int width, int height, TextureFormat format, const void* pixels) {
    GpuTexture t;
    glGenTextures(1, &t.id);
    Upload(t, width, height, format, pixels);
    Filter(t.id);
    const TextureId id = nextTexture_++;
    textures_[id] = t;
    return id;
}

// Unknown ids are ignored, and 0 is refused so that the white picture stays white for untextured
// draws.
void GLDevice::UpdateTexture(TextureId id, int width, int height, TextureFormat format, const void* pixels) {
    auto it = textures_.find(id);
    if (id == 0 || it == textures_.end()) return;
    Upload(it->second, width, height, format, pixels);
}

void GLDevice::DestroyTexture(TextureId id) {
    auto it = textures_.find(id);
    if (id == 0 || it == textures_.end()) return;
    glDeleteTextures(1, &it->second.id);
    textures_.erase(it);
}

GLuint GLDevice::TextureName(TextureId id) const {
    auto it = textures_.find(id);
    if (it != textures_.end()) return it->second.id;
    auto white = textures_.find(0);
    return white == textures_.end() ? 0 : white->second.id;
}

// Versions start at 1, so 0 means there is no such texture.
std::uint64_t GLDevice::TextureVersion(TextureId id) const {
    auto it = textures_.find(id);
    return it == textures_.end() ? 0 : it->second.version;
}

// Entries are keyed by the mesh's id and made on first request. The reference points into the map:
// later insertions leave it good, but not the removal of its entry by DropDeadMeshes or Forget.
GpuMesh& GLDevice::MeshFor(const MeshPtr& m) {
    GpuMesh& g = meshes_[m->id()];
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
        BindMeshLayout(g.vao, g.vbo, g.ibo);
        g.owner = m;
    }
    if (g.version != m->version()) {
        glBindVertexArray(g.vao);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m->vertices.size() * sizeof(MeshVertex)), m->vertices.data(),
                     GL_STATIC_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m->indices.size() * sizeof(std::uint32_t)),
                     m->indices.data(), GL_STATIC_DRAW);
        g.count = GLsizei(m->indices.size());
        g.version = m->version();
    }
    return g;
}

void GLDevice::DropDeadMeshes() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.owner.expired()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

// The particle vertex array has to be bound, as the indices go to its element buffer. Growing at
// least doubles the room: with 10 quads (60 indices) in place, asking for 11 takes max(66, 120) =
// 120, enough for 20.
void GLDevice::ReserveParticleQuads(GLsizei quads) {
    if (quads * 6 <= particleIndexCapacity) return;
    std::vector<std::uint32_t> idx;
    const GLsizei capacity = std::max(quads * 6, particleIndexCapacity * 2);
    for (std::uint32_t q = 0; q < std::uint32_t(capacity / 6); ++q)
        idx.insert(idx.end(), {q * 4, q * 4 + 1, q * 4 + 2, q * 4, q * 4 + 2, q * 4 + 3});
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * sizeof(std::uint32_t)), idx.data(),
                 GL_STATIC_DRAW);
    particleIndexCapacity = GLsizei(idx.size());
}

void GLDevice::UseFrameBuffer(int width, int height) {
    if (width == fbWidth_ && height == fbHeight_ && fbo_) return;
    if (!fbo_) {
        glGenFramebuffers(1, &fbo_);
        glGenRenderbuffers(1, &colorBuffer_);
        glGenRenderbuffers(1, &depthBuffer_);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        log::Error("render: the frame buffer of ", width, "x", height, " is incomplete");
    // A multisampled blit needs equal sizes and, in GLES, equal formats, so the copy is RGBA8 at
    // the frame's own size. SizeColourTarget leaves its buffer bound, hence the bind after it.
    if (samples_ > 1) {
        if (!SizeColourTarget(resolveFbo_, resolveBuffer_, width, height))
            log::Error("render: the resolve buffer of ", width, "x", height, " is incomplete");
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    }
    // Recorded even when incomplete, so the error is logged once for a size and not at each call.
    fbWidth_ = width;
    fbHeight_ = height;
}

// Returns 0 on failure, which is also the name of the window's buffer, so callers have to test for
// it. New or resized storage holds no picture yet.
GLuint GLDevice::UsePicture(int width, int height) {
    if (pictureFbo_ && width == pictureWidth_ && height == pictureHeight_) return pictureFbo_;
    if (!SizeColourTarget(pictureFbo_, pictureBuffer_, width, height)) {
        log::Error("render: the picture buffer of ", width, "x", height, " is incomplete");
        DropPicture();
        return 0;
    }
    pictureWidth_ = width;
    pictureHeight_ = height;
    return pictureFbo_;
}

void GLDevice::DropPicture() {
    glDeleteFramebuffers(1, &pictureFbo_);
    glDeleteRenderbuffers(1, &pictureBuffer_);
    pictureFbo_ = pictureBuffer_ = 0;
    pictureWidth_ = pictureHeight_ = 0;
}

void GLDevice::SetSamples(int samples) {
    if (samples == samples_) return;
    samples_ = samples;
    fbWidth_ = fbHeight_ = 0;  // made again at the next UseFrameBuffer
}

// In the multisampled case the draw binding is left on the resolve buffer, so the caller has to
// bind its own draw target again. Sample counts 0 and 1 need no copy.
void GLDevice::BindFrameForReading() {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    if (samples_ <= 1 || !resolveFbo_) return;
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
    glBlitFramebuffer(0, 0, fbWidth_, fbHeight_, 0, 0, fbWidth_, fbHeight_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
}

// Waits for the GPU to finish the frame. Widening to size_t comes before the multiplication; 1920
// x 1080 takes 8,294,400 bytes.
std::vector<unsigned char> GLDevice::ReadPixels(int width, int height) const {
    std::vector<unsigned char> rgba(size_t(width) * size_t(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

}  // namespace engine
