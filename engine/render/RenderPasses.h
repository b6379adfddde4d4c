#pragma once
// The steps of drawing a frame, each small and on its own: the sky, the opaque meshes, the transparent
// meshes back to front, the particles, and the overlay over all of it. Internal to the render module.
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/FloorMask.h"
#include "engine/render/FrameStats.h"
#include "engine/render/Mesh.h"
#include "engine/render/OverlayCover.h"
#include "engine/render/OverlayDamage.h"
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
    float depth;           // along the view direction
    bool pastFog = false;  // wholly past the fog's end: drawn in the fog's colour
};

// The mesh renderers in view, split by material: opaque ones sorted near to far, transparent ones back
// to front. Past the fog's
// end a fogged surface is the fog's colour: on a background of that colour it is left out, unless
// something unfogged lies as far (it may have been hidden behind); added light fogs to nothing, so it is
// always left out there.
struct DrawLists {
    std::vector<DrawItem> opaque, transparent;
    // An opaque rectangle facing the camera fills the whole view (the ground under a camera looking down):
    // whatever is behind it, the sky included, cannot show.
    bool backgroundHidden = false;
    // The unseen ground's height (kNoFloorHeight without one or from below it): nothing under it shows.
    float floorHeight = kNoFloorHeight;
    void Collect(const Engine& engine, const SceneView& view, FrameStats& stats);
};

namespace passes {
// Clears colour and depth to the camera's background (black without a camera).
void Clear(const Camera* camera);
void Sky(GLDevice& device, FrameStats& stats);
// Uniforms every mesh draw shares: the view, the light, the fog and the unseen ground.
void BeginMeshes(GLDevice& device, const SceneView& view, float floorHeight);
void Opaque(GLDevice& device, const std::vector<DrawItem>& items, FrameStats& stats);
void Transparent(GLDevice& device, const std::vector<DrawItem>& items, FrameStats& stats);
// Camera-facing quads, one draw per system; `vertices` is scratch space kept between frames.
void Particles(GLDevice& device, const Engine& engine, const SceneView& view,
               std::vector<MeshVertex>& vertices, FrameStats& stats);
// The overlay's lists in order; with a `cover`, from just after it; with `only`, no pixel outside it.
void Overlay(GLDevice& device, const std::vector<DrawList2D>& lists, int width, int height, FrameStats& stats,
             const OverlayCover* cover = nullptr, const DamageRegion* only = nullptr);
// Clears colour (opaque) and depth, within `only` when given.
void ClearTo(const Vec4& color, int height, const DamageRegion* only = nullptr);
}  // namespace passes

}  // namespace engine
