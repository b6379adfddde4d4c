#pragma once
// The steps of drawing a frame, each small and on its own: the sky, the opaque meshes, the transparent
// meshes back to front, the particles, and the overlay over all of it. Internal to the render module.
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/FrameStats.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

class Engine;
class Camera;
class GLDevice;
class MeshRenderer;

// What a camera sees this frame.
struct SceneView {
    const Camera* camera = nullptr;
    Mat4 viewProjection{1.0f};
    Vec3 eye{0}, forward{0, 0, 1}, right{1, 0, 0}, up{0, 1, 0};
    Vec4 planes[6];  // of the view volume, normals inwards

    static SceneView Of(const Camera& camera);
    bool Sees(const Vec3& centre, float radius) const;
};

struct DrawItem {
    const MeshRenderer* renderer;
    Mat4 model;
    float depth;  // along the view direction
};

// The mesh renderers in view, split by material; transparent ones sorted back to front.
struct DrawLists {
    std::vector<DrawItem> opaque, transparent;
    void Collect(const Engine& engine, const SceneView& view, FrameStats& stats);
};

namespace passes {
// Clears colour and depth to the camera's background (black without a camera).
void Clear(const Camera* camera);
void Sky(GLDevice& device, FrameStats& stats);
// Uniforms every mesh draw shares: the view, the light and the fog.
void BeginMeshes(GLDevice& device, const SceneView& view);
void Opaque(GLDevice& device, const std::vector<DrawItem>& items, FrameStats& stats);
void Transparent(GLDevice& device, const std::vector<DrawItem>& items, FrameStats& stats);
// Camera-facing quads, one draw per system; `vertices` is scratch space kept between frames.
void Particles(GLDevice& device, const Engine& engine, const SceneView& view,
               std::vector<MeshVertex>& vertices, FrameStats& stats);
void Overlay(GLDevice& device, const std::vector<DrawList2D>& lists, int width, int height,
             FrameStats& stats);
}  // namespace passes

}  // namespace engine
