#pragma once
// What the renderer keeps on the GPU: the shader programs, textures by id, a cache of uploaded meshes,
// the buffers of particles and overlays, the off-screen frame buffer, and reading pixels back. Internal to
// the render module (GL types in the open).
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/FloorMask.h"
#include "engine/render/GL.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

struct MeshProgram {
    GLuint id = 0;
    GLint model = -1, viewProjection = -1, normalMatrix = -1, cameraPosition = -1, color = -1, texture = -1,
          unlit = -1, emission = -1, ambient = -1, toLight = -1, lightColor = -1, fog = -1, fogColor = -1,
          fogRange = -1, floor = -1;
};

struct GpuMesh {
    std::weak_ptr<const Mesh> owner;
    std::uint64_t version = ~0ull;
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
};

class GLDevice {
  public:
    GLDevice() = default;
    ~GLDevice();  // the context must still be current
    GLDevice(const GLDevice&) = delete;
    GLDevice& operator=(const GLDevice&) = delete;

    // The overlay's program (all a first picture needs), buffers and the built-in textures; false with
    // `error` when a shader fails.
    bool Build(bool gles, std::string* error);
    // The other programs: the meshes', the sky's and the plain overlay's (until then the overlay's program
    // draws plain batches with the white picture, to the same pixels). Once done it does nothing.
    bool LinkTheRest(std::string* error);
    bool restLinked() const { return plainOverlay != 0; }
    // The context that held everything is gone: forget the names, build anew, and make every texture
    // again at its size, empty (its owner uploads it again).
    bool Rebuild(bool gles, std::string* error);

    MeshProgram mesh;                               // meshes and particles with a picture
    MeshProgram plainMesh;                          // meshes whose material has none
    GLuint sky = 0, overlay = 0, plainOverlay = 0;  // the last for batches of the plain white picture
    GLint skyTop = -1, skyBottom = -1, overlayScreen = -1, overlayTexture = -1, overlayCoverage = -1,
          plainOverlayScreen = -1;
    GLuint emptyVao = 0;
    GLuint overlayVao = 0, overlayVbo = 0, overlayIbo = 0;
    GLuint particleVao = 0, particleVbo = 0, particleIbo = 0;
    GLsizei particleIndexCapacity = 0;
    GLuint particleTexture = 0;

    TextureId CreateTexture(int width, int height, TextureFormat format, const void* pixels);
    void UpdateTexture(TextureId id, int width, int height, TextureFormat format, const void* pixels);
    void DestroyTexture(TextureId id);
    GLuint TextureName(TextureId id) const;  // unknown ids draw plain white
    // Changes whenever the texture's pixels may have: made, uploaded, made again after a context loss.
    std::uint64_t TextureVersion(TextureId id) const;

    // The mesh's buffers, uploaded again whenever the mesh changed.
    GpuMesh& MeshFor(const MeshPtr& mesh);
    // Frees the buffers of meshes nobody holds any more.
    void DropDeadMeshes();
    // Room for `quads` particles in the shared index buffer (bound to the particle array).
    void ReserveParticleQuads(GLsizei quads);

    // Samples per pixel of the off-screen target (0: one); takes effect when it is next made or resized.
    void SetSamples(int samples);
    int samples() const { return samples_; }
    // The off-screen target at `width` x `height`, made or resized as needed.
    void UseFrameBuffer(int width, int height);
    // Binds the off-screen frame for reading pixels: resolved into a one-sample copy first when it is
    // multisampled (such a buffer cannot be read directly).
    void BindFrameForReading();
    GLuint frameBuffer() const { return fbo_; }
    // A one-sample colour buffer of ours at `width` x `height` that keeps a picture between frames (made
    // or resized as needed), and letting it go.
    GLuint UsePicture(int width, int height);
    void DropPicture();
    // RGBA rows bottom-up of the bound read frame buffer.
    std::vector<unsigned char> ReadPixels(int width, int height) const;

  private:
    struct GpuTexture {
        GLuint id = 0;
        int width = 0, height = 0;
        TextureFormat format = TextureFormat::RGBA8;
        std::uint64_t version = 0;
    };
    void Upload(GpuTexture& t, int width, int height, TextureFormat format, const void* pixels);
    void Release();
    void Forget();

    bool gles_ = false;
    std::unordered_map<std::uint64_t, GpuMesh> meshes_;
    std::unordered_map<TextureId, GpuTexture> textures_;
    TextureId nextTexture_ = 1;
    GLuint fbo_ = 0, colorBuffer_ = 0, depthBuffer_ = 0;
    GLuint resolveFbo_ = 0, resolveBuffer_ = 0;  // the one-sample copy of a multisampled frame
    int samples_ = 0;
    int fbWidth_ = 0, fbHeight_ = 0;
    GLuint pictureFbo_ = 0, pictureBuffer_ = 0;
    int pictureWidth_ = 0, pictureHeight_ = 0;
    std::uint64_t uploads_ = 0;  // texture versions come from this count
};

}  // namespace engine
