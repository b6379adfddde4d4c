/*
 * Gathers what a camera can see into draw lists and issues the OpenGL calls for the layers of a
 * frame. SceneView::Of derives the eye, axes and frustum planes from the camera,
 * DrawLists::Collect culls and sorts the enabled renderers with them, and the functions in passes
 * draw the results. BeginMeshes has to run before Opaque, Transparent and Particles, because it
 * sets the frame-wide uniforms and the depth and culling state they rely on. The passes hand GL
 * state on to one another: Transparent leaves blending on and depth writes off, and Particles puts
 * both back.
 */
#include "engine/render/RenderPasses.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/FloorMask.h"
#include "engine/render/GLDevice.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SplitRectangle.h"

namespace engine {
namespace {

const Material kDefaultMaterial;

const Material& MaterialOf(const MeshRenderer& r) { return r.material ? *r.material : kDefaultMaterial; }

// Uniforms go to the program in use, so `p` must be the bound one.
void SetFog(const MeshProgram& p, bool on, const Vec3& color) {
    glUniform1i(p.fog, on ? 1 : 0);
    glUniform3fv(p.fogColor, 1, glm::value_ptr(color));
}

void SetBlend(bool additive) {
    if (additive)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

// `bound`: the program in use, 0 when unknown.
void DrawMesh(GLDevice& device, const DrawItem& item, FrameStats& stats, GLuint& bound) {
    const Material& m = MaterialOf(*item.renderer);
    // Each program keeps its own uniforms, so everything that varies by item is set again below
    // whichever of the two is chosen.
    const MeshProgram& p = m.texture ? device.mesh : device.plainMesh;
    if (bound != p.id) glUseProgram(bound = p.id);
    GpuMesh& g = device.MeshFor(item.renderer->mesh);
    glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(item.model));
    // The inverse transpose keeps normals perpendicular to their surface under uneven scale: with
    // scale (2, 1, 1) a normal along (1, 1, 0) turns to (0.5, 1, 0), where the model matrix itself
    // would tilt it the wrong way.
    const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(item.model)));
    glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, glm::value_ptr(normal));
    glUniform4fv(p.color, 1, glm::value_ptr(m.color));
    glUniform1i(p.unlit, m.unlit ? 1 : 0);
    glUniform3fv(p.emission, 1, glm::value_ptr(m.emission));
    // Added light fades to nothing in the fog rather than to the fog's colour.
    SetFog(p, RenderSettings::fog && m.fog, m.additive ? Vec3(0) : Vec3(RenderSettings::fogColor));
    glBindTexture(GL_TEXTURE_2D, device.TextureName(m.texture));
    // Our triangles wind clockwise on a left-handed screen; a mirroring transform reverses them.
    glFrontFace(glm::determinant(glm::mat3(item.model)) < 0 ? GL_CCW : GL_CW);
    glBindVertexArray(g.vao);
    // The indices come from the element buffer recorded in the vertex array, so the null pointer
    // means offset 0.
    glDrawElements(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
    stats.triangles += g.count / 3;
}

}  // namespace

// The view keeps a pointer to the camera, which must outlive it; the matrix and axes are copies
// taken now and don't follow later camera movement.
SceneView SceneView::Of(const Camera& camera) {
    SceneView v;
    v.camera = &camera;
    v.viewProjection = camera.viewProjectionMatrix();
    const Transform& t = camera.transform();
    v.eye = t.position();
    v.forward = t.forward();
    v.right = t.right();
    v.up = t.up();
    // Transposed, m[i] is row i of the matrix. A point is in view when -w <= x, y, z <= w in clip
    // space, so each sum or difference of row 3 with another row is a plane whose positive side is
    // inside: left, right, bottom, top, near, far.
    const glm::mat4 m = glm::transpose(v.viewProjection);
    v.planes[0] = m[3] + m[0];
    v.planes[1] = m[3] - m[0];
    v.planes[2] = m[3] + m[1];
    v.planes[3] = m[3] - m[1];
    v.planes[4] = m[3] + m[2];
    v.planes[5] = m[3] - m[2];
    // With unit normals the plane equation gives a distance in world units, which Sees compares
    // with a radius. (0, 0, 2, -4) becomes (0, 0, 1, -2), and a point at z = 5 is 3 units inside.
    for (Vec4& p : v.planes) p /= glm::length(Vec3(p));
    return v;
}

// False is certain, true is not: a sphere just outside a corner of the frustum may be behind no
// single plane by its whole radius and is kept. At 2 units outside a plane, radius 1.5 is rejected
// and radius 2 passes.
bool SceneView::Sees(const Vec3& c, float r) const {
    for (const Vec4& p : planes)
        if (glm::dot(Vec3(p), c) + p.w < -r) return false;
    return true;
}

namespace {

// The four corners of a mesh that is one rectangle filling a face of its flat bounds (two triangles split
// along a diagonal), in the order around it; false for any other mesh.
bool RectangleCorners(const Mesh& mesh, Vec3 (&corners)[4]) {
    if (mesh.indices.size() != 6) return false;
    const Vec3 lo = mesh.boundsMin(), hi = mesh.boundsMax();
    // -1 while no flat axis is found, 3 once there are several (a line or a point); only a mesh
    // with exactly one flat axis goes on. For a square in the xz plane flat is 1, so u is z and v
    // is x.
    int flat = -1;
    for (int a = 0; a < 3; ++a)
        if (lo[a] == hi[a]) flat = flat < 0 ? a : 3;
    if (flat < 0 || flat == 3) return false;
    const int u = (flat + 1) % 3, v = (flat + 2) % 3;
    // An index past the vertices yields no position instead of a read out of bounds.
    const auto place = [&](std::uint32_t i) {
        if (i >= mesh.vertices.size()) return std::optional<Vec2>();
        const Vec3 p = mesh.vertices[i].position;
        return std::optional<Vec2>(Vec2(p[u], p[v]));
    };
    if (!IsSplitRectangle(mesh.indices.data(), place, Vec2(lo[u], lo[v]), Vec2(hi[u], hi[v]))) return false;
    for (int k = 0; k < 4; ++k) {
        Vec3 c = lo;  // around the rectangle: (lo, lo), (hi, lo), (hi, hi), (lo, hi)
        c[u] = k == 1 || k == 2 ? hi[u] : lo[u];
        c[v] = k >= 2 ? hi[v] : lo[v];
        corners[k] = c;
    }
    return true;
}

// Whether a rectangle in the world, its corners in order around it, covers the whole view: each corner of
// the view, followed from the near to the far plane, meets it well inside its edges.
bool CoversView(const SceneView& view, const Vec3 (&corner)[4]) {
    // Works on any parallelogram, so a sheared transform is handled too. The four view corners are
    // enough: if each ray meets the plane between near and far, the view's slice through the plane
    // is the convex quad of those hits, and a convex shape holding the hits holds all of it.
    const Vec3 e1 = corner[1] - corner[0], e2 = corner[3] - corner[0];
    const Vec3 normal = glm::cross(e1, e2);
    const float g11 = glm::dot(e1, e1), g12 = glm::dot(e1, e2), g22 = glm::dot(e2, e2);
    // The squared area of the parallelogram. The negated comparison turns away a collapsed
    // rectangle and also NaN.
    const float det = g11 * g22 - g12 * g12;
    if (!(det > 0)) return false;
    const Mat4 inverse = glm::inverse(view.viewProjection);
    constexpr float kMargin = 1e-3f;
    for (const Vec2 ndc : {Vec2(-1, -1), Vec2(1, -1), Vec2(1, 1), Vec2(-1, 1)}) {
        Vec4 n = inverse * Vec4(ndc, -1, 1), f = inverse * Vec4(ndc, 1, 1);
        if (!(n.w != 0 && f.w != 0)) return false;
        const Vec3 from = Vec3(n) / n.w, to = Vec3(f) / f.w;
        const float along = glm::dot(to - from, normal);
        if (along == 0) return false;
        // The fraction of the way from the near to the far plane: near at 1, far at 101 and the
        // rectangle at 51 give 50 / 100 = 0.5. Staying off both ends by the margin means neither
        // plane clips the rectangle.
        const float t = glm::dot(corner[0] - from, normal) / along;
        if (!(t > kMargin && t < 1 - kMargin)) return false;
        const Vec3 d = from + (to - from) * t - corner[0];
        const float d1 = glm::dot(d, e1), d2 = glm::dot(d, e2);
        // Solves d = s * e1 + r * e2 by Cramer's rule, as the edges need not be perpendicular.
        // With e1 = (2, 0, 0), e2 = (0, 0, 4) and d = (1, 0, 1): det = 64, s = 2 * 16 / 64 = 0.5,
        // r = 4 * 4 / 64 = 0.25, which is inside.
        const float s = (d1 * g22 - d2 * g12) / det, r = (d2 * g11 - d1 * g12) / det;
        if (!(s > kMargin && s < 1 - kMargin && r > kMargin && r < 1 - kMargin)) return false;
    }
    return true;
}

// Whether the opaque item, a rectangle, is seen from its front over the whole view.
bool FillsView(const SceneView& view, const DrawItem& item) {
    const Mesh& mesh = *item.renderer->mesh;
    Vec3 local[4];
    if (!RectangleCorners(mesh, local)) return false;
    Vec3 corner[4];
    for (int k = 0; k < 4; ++k) corner[k] = Vec3(item.model * Vec4(local[k], 1));
    // Culling keeps the faces that wind clockwise as seen, reversed under a mirroring transform.
    const Vec3 a = Vec3(item.model * Vec4(mesh.vertices[mesh.indices[0]].position, 1));
    const Vec3 b = Vec3(item.model * Vec4(mesh.vertices[mesh.indices[1]].position, 1));
    const Vec3 c = Vec3(item.model * Vec4(mesh.vertices[mesh.indices[2]].position, 1));
    const float facing = glm::dot(glm::cross(b - a, c - a), view.eye - a);
    const float mirror = glm::determinant(glm::mat3(item.model));
    // The signs must agree, matching the front face DrawMesh selects from the same determinant. An
    // edge-on view or a flattened transform gives 0 and is refused, since it hides nothing.
    if (!(facing * mirror > 0)) return false;
    return CoversView(view, corner);
}

// The unseen ground seen from above over the whole view.
bool FloorFillsView(const SceneView& view, const FloorMask& floor) {
    // The ground is a unit square at local y = 0. Which side is seen isn't tested here: Collect
    // asks only after finding the eye above the floor's height.
    const Mat4& model = floor.transform().localToWorldMatrix();
    Vec3 corner[4];
    for (int k = 0; k < 4; ++k)
        corner[k] = Vec3(model * Vec4(k == 1 || k == 2 ? 0.5f : -0.5f, 0, k >= 2 ? 0.5f : -0.5f, 1));
    return CoversView(view, corner);
}

}  // namespace

// Refills both lists from the enabled renderers, then settles the fog drops, the background test
// and the sorting, in that order. Items hold raw pointers to their renderers, so the lists are
// good only while those live. Frustum and floor rejections count as culled, fog ones as fogged.
void DrawLists::Collect(const Engine& engine, const SceneView& view, FrameStats& stats) {
    opaque.clear();
    transparent.clear();
    const bool fog = RenderSettings::fog;
    // As the shader takes it; a small margin keeps rounding on the far side.
    const float fogEnd = std::max(RenderSettings::fogEndDistance, RenderSettings::fogStartDistance + 1e-3f);
    // A fog end of 100 gives 100.101, so a mesh on the very edge is still drawn.
    const float pastFog = fogEnd * 1.001f + 1e-3f;
    // A fully fogged mesh is one flat patch of fog colour; it can be left out only where the clear
    // leaves that same colour behind it.
    const bool fogIsBackground = fog && view.camera &&
                                 view.camera->clearFlags == Camera::ClearFlags::SolidColor &&
                                 Vec3(view.camera->backgroundColor) == Vec3(RenderSettings::fogColor);
    // Set when a visible mesh without fog reaches beyond the fog's end. A fully fogged mesh might
    // stand in front of it, and leaving that one out would let the far mesh show through.
    bool unfoggedAsFar = false;
    // Seen from below, a ground's faces would be culled: it hides nothing then.
    const FloorMask* floor = engine.FirstEnabled<FloorMask>();
    floorHeight = floor && view.eye.y > floor->height() ? floor->height() : kNoFloorHeight;
    engine.ForEachEnabled<MeshRenderer>([&](const MeshRenderer& r) {
        if (!r.mesh || r.mesh->indices.empty()) return;
        const Mat4& model = r.transform().localToWorldMatrix();
        const Vec3 centre = Vec3(model * Vec4(r.mesh->boundsCenter(), 1));
        // The longest axis scales the bounding radius, so uneven scale doesn't cull too early:
        // scale (1, 3, 2) and radius 0.5 give 1.5.
        const float scale =
            std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
        if (!view.Sees(centre, r.mesh->boundsRadius() * scale)) {
            ++stats.culled;
            return;
        }
        // The nearest and farthest distances from the eye to the mesh's box in the world.
        const glm::mat3 m(model);
        const Vec3 half = (r.mesh->boundsMax() - r.mesh->boundsMin()) * 0.5f;
        // Half the size of the world-aligned box around the transformed bounds: absolute values
        // add up each axis's share whatever its sign. A box of half size 1 turned 45 degrees about
        // y gets about 1.414 in x and z and stays 1 in y.
        const Vec3 extent = glm::abs(m[0]) * half.x + glm::abs(m[1]) * half.y + glm::abs(m[2]) * half.z;
        if (centre.y + extent.y < floorHeight) {  // wholly under the unseen ground
            ++stats.culled;
            return;
        }
        // Per-axis distance to the box's centre. With 10 in x and an extent of 2, the box spans 8
        // to 12 there; subtracting is clamped at 0 because the eye may be within the box's span on
        // an axis.
        const Vec3 apart = glm::abs(view.eye - centre);
        const Material& material = MaterialOf(r);
        const bool fogged = fog && material.fog;
        // Depth is measured along the view direction to the centre of the bounds, not as straight
        // distance, and is what both lists are sorted by.
        DrawItem item{&r, model, glm::dot(centre - view.eye, view.forward)};
        if (fogged) {
            item.pastFog = glm::length(glm::max(apart - extent, Vec3(0))) > pastFog;
            // Added light fades to black in the fog and black adds nothing, so this drop is right
            // over any background. Other fogged items are only marked here, as their fate depends
            // on renderers not yet visited.
            if (item.pastFog && material.additive) {
                ++stats.fogged;
                return;
            }
        } else if (glm::length(apart + extent) > fogEnd) {
            unfoggedAsFar = true;
        }
        (material.transparent() ? transparent : opaque).push_back(item);
    });
    if (fogIsBackground && !unfoggedAsFar) {
        auto drop = [&](std::vector<DrawItem>& items) {
            const size_t before = items.size();
            items.erase(
                std::remove_if(items.begin(), items.end(), [](const DrawItem& i) { return i.pastFog; }),
                items.end());
            stats.fogged += int(before - items.size());
        };
        drop(opaque);
        drop(transparent);
    }
    // Runs after the fog drops, so a rectangle that won't be drawn can't count as hiding the
    // background.
    backgroundHidden = floorHeight != kNoFloorHeight && FloorFillsView(view, *floor);
    for (size_t k = 0; k < opaque.size() && !backgroundHidden; ++k)
        backgroundHidden = opaque[k].renderer->mesh->indices.size() == 6 && FillsView(view, opaque[k]);
    // Near to far, so the rasterizer can skip the hidden pixels of what comes later.
    std::stable_sort(opaque.begin(), opaque.end(),
                     [](const DrawItem& a, const DrawItem& c) { return a.depth < c.depth; });
    // Far to near: blending needs what lies behind to be in the target already.
    std::sort(transparent.begin(), transparent.end(),
              [](const DrawItem& a, const DrawItem& c) { return a.depth > c.depth; });
}

namespace passes {

// glClear obeys the scissor and the depth mask, so both are reset first or parts of the last frame
// could stay. The alpha written is 1 whatever the background colour's is, and without a camera the
// colour is black.
void Clear(const Camera* camera) {
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    const Vec4 bg = camera ? camera->backgroundColor : Vec4(0, 0, 0, 1);
    glClearColor(bg.r, bg.g, bg.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Sky(GLDevice& device, FrameStats& stats) {
    // Disabling the depth test also stops depth writes, so the sky never hides a mesh drawn later.
    // BeginMeshes turns the test on again.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glUseProgram(device.sky);
    glUniform4fv(device.skyTop, 1, glm::value_ptr(RenderSettings::skyTopColor));
    glUniform4fv(device.skyBottom, 1, glm::value_ptr(RenderSettings::skyBottomColor));
    // The draw reads no vertex attributes, but a core profile still requires a bound vertex array.
    glBindVertexArray(device.emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
}

void BeginMeshes(GLDevice& device, const SceneView& view, float floorHeight) {
    const Vec3 dir = RenderSettings::lightDirection;
    // A direction near zero can't be normalized, so the light then comes from straight above.
    // Otherwise it is reversed: (0, -2, 0) gives (0, 1, 0).
    const Vec3 toLight = glm::dot(dir, dir) > 1e-12f ? -glm::normalize(dir) : Vec3(0, 1, 0);
    const Vec3 light = Vec3(RenderSettings::lightColor) * RenderSettings::lightIntensity;
    const float fogStart = RenderSettings::fogStartDistance;
    // Keeps the range from being empty when the end is at or before the start. Collect computes
    // the same end; the two must change together or it would drop meshes the shader still shows.
    const float fogEnd = std::max(RenderSettings::fogEndDistance, fogStart + 1e-3f);
    // Both programs get the frame's values, since DrawMesh switches between them by material. The
    // textured one is last and stays in use.
    for (const MeshProgram* p : {&device.plainMesh, &device.mesh}) {
        glUseProgram(p->id);
        glUniformMatrix4fv(p->viewProjection, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
        glUniform3fv(p->cameraPosition, 1, glm::value_ptr(view.eye));
        glUniform3fv(p->ambient, 1, glm::value_ptr(Vec3(RenderSettings::ambientLight)));
        glUniform3fv(p->toLight, 1, glm::value_ptr(toLight));
        glUniform3fv(p->lightColor, 1, glm::value_ptr(light));
        glUniform2f(p->fogRange, fogStart, fogEnd);
        glUniform1f(p->floor, floorHeight);
        glUniform1i(p->texture, 0);
    }
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    // Which winding counts as front is left to DrawMesh, as it changes with each transform.
    glCullFace(GL_BACK);
}

// Needs depth writes on, as Clear and ClearTo leave them. Starting `bound` at 0 makes the first
// DrawMesh select its program whatever ran before.
void Opaque(GLDevice& device, const std::vector<DrawItem>& items, FrameStats& stats) {
    glDisable(GL_BLEND);
    GLuint bound = 0;
    for (const DrawItem& item : items) DrawMesh(device, item, stats, bound);
}

void Transparent(GLDevice& device, const std::vector<DrawItem>& items, FrameStats& stats) {
    glEnable(GL_BLEND);
    // The depth test stays on, so opaque meshes still hide these, but they write no depth and so
    // can't cut out one another.
    glDepthMask(GL_FALSE);
    GLuint bound = 0;
    for (const DrawItem& item : items) {
        // Set for each item because additive and blended ones are interleaved by depth in one
        // list.
        SetBlend(MaterialOf(*item.renderer).additive);
        DrawMesh(device, item, stats, bound);
    }
}

// Builds a camera-facing quad per particle on the CPU and draws each system in one call. `verts`
// is the caller's scratch storage, cleared per system so its capacity is reused. Uses the view
// matrix and texture unit set by BeginMeshes, and leaves face culling off.
void Particles(GLDevice& device, const Engine& engine, const SceneView& view, std::vector<MeshVertex>& verts,
               FrameStats& stats) {
    const MeshProgram& p = device.mesh;
    glUseProgram(p.id);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    // The quads always face the camera, and the front-face setting is whatever the last mesh left,
    // so culling could remove them.
    glDisable(GL_CULL_FACE);
    // Corners are computed in world space already, so the model matrix is the identity.
    glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(Mat4(1.0f)));
    glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, glm::value_ptr(glm::mat3(1.0f)));
    glUniform4f(p.color, 1, 1, 1, 1);
    glUniform1i(p.unlit, 1);
    glUniform3f(p.emission, 0, 0, 0);
    glBindTexture(GL_TEXTURE_2D, device.particleTexture);
    glBindVertexArray(device.particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, device.particleVbo);
    const Vec3 right = view.right, up = view.up, n = -view.forward;
    engine.ForEachEnabled<ParticleSystem>([&](const ParticleSystem& ps) {
        if (ps.particles().empty()) return;
        verts.clear();
        for (const auto& particle : ps.particles()) {
            const float t = particle.age / particle.lifetime;
            const Vec3 c = ps.WorldPosition(particle);
            // Half the size, as the corners go both ways from the centre: size 0.3 reaches 0.15 to
            // each side.
            const float s = ps.SizeAt(t) * 0.5f;
            const Vec4 color = ps.ColorAt(t);
            verts.push_back({c - right * s - up * s, n, {0, 0}, color});
            verts.push_back({c + right * s - up * s, n, {1, 0}, color});
            verts.push_back({c + right * s + up * s, n, {1, 1}, color});
            verts.push_back({c - right * s + up * s, n, {0, 1}, color});
        }
        const auto quads = GLsizei(ps.particles().size());
        device.ReserveParticleQuads(quads);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(verts.size() * sizeof(MeshVertex)), verts.data(),
                     GL_STREAM_DRAW);
        SetBlend(ps.additive);
        SetFog(p, RenderSettings::fog, ps.additive ? Vec3(0) : Vec3(RenderSettings::fogColor));
        // Four vertices and six indices per quad: 50 particles make 200 vertices and 300 indices.
        glDrawElements(GL_TRIANGLES, quads * 6, GL_UNSIGNED_INT, nullptr);
        ++stats.drawCalls;
        stats.particles += quads;
    });
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

namespace {

// The pixels the triangles of indices [first, end) can touch.
PixelRect Reach(const DrawList2D& list, std::uint32_t first, std::uint32_t end) {
    // Starts inside out, so if no index refers to an existing vertex x0 stays above x1 and the
    // result is the empty rectangle.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (std::uint32_t k = first; k < end; ++k) {
        const std::uint32_t v = list.indices[k];
        if (v >= list.vertices.size()) continue;
        const Vec2 p = list.vertices[v].position;
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    return x0 > x1 ? PixelRect{} : PixelsAround(x0, y0, x1, y1);
}

// GL counts rows from the bottom while PixelRect counts from the top: in a frame 600 high, rows 10
// to 50 become y = 550 with height 40. The rectangle must not be inverted, as GL rejects negative
// sizes.
void Scissor(const PixelRect& r, int height) { glScissor(r.x0, height - r.y1, r.x1 - r.x0, r.y1 - r.y0); }

}  // namespace

// With `only`, the scissor confines the clear to each of its rectangles and the rest of the buffer
// keeps its picture; an empty region clears nothing.
void ClearTo(const Vec4& color, int height, const DamageRegion* only) {
    glDepthMask(GL_TRUE);
    glClearColor(color.r, color.g, color.b, 1);
    if (!only) {
        glDisable(GL_SCISSOR_TEST);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    for (const PixelRect& r : only->rects()) {
        Scissor(r, height);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);
}

// Draws the lists in order, so later batches land on top. With a found cover, drawing starts just
// after its quad, so the target must already be cleared to the cover's colour. With `only`, pixels
// outside its rectangles are left untouched.
void Overlay(GLDevice& device, const std::vector<DrawList2D>& lists, int width, int height, FrameStats& stats,
             const OverlayCover* cover, const DamageRegion* only) {
    if (lists.empty()) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    SetBlend(false);
    // Before the plain program is linked, the overlay's own draws plain batches with the white picture.
    const GLuint plainProgram = device.plainOverlay ? device.plainOverlay : device.overlay;
    if (device.plainOverlay) {
        glUseProgram(device.plainOverlay);
        glUniform2f(device.plainOverlayScreen, float(width), float(height));
    }
    glUseProgram(device.overlay);
    glUniform2f(device.overlayScreen, float(width), float(height));
    glUniform1i(device.overlayTexture, 0);
    // The overlay program was made current last, so tracking starts from it and a first batch that
    // uses it needs no switch.
    GLuint bound = device.overlay;
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(device.overlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, device.overlayVbo);
    const PixelRect frame{0, 0, width, height};
    const std::vector<PixelRect> whole{frame};
    const std::vector<PixelRect>& areas = only ? only->rects() : whole;
    const bool fromCover = cover && cover->found;
    for (std::size_t l = fromCover ? cover->list : 0; l < lists.size(); ++l) {
        const DrawList2D& list = lists[l];
        if (list.vertices.empty() || list.indices.empty()) continue;
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list.vertices.size() * sizeof(Vertex2D)),
                     list.vertices.data(), GL_STREAM_DRAW);
        // Goes into the element buffer recorded in the bound vertex array; the array buffer isn't
        // part of that record and was bound separately above.
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(list.indices.size() * sizeof(std::uint32_t)),
                     list.indices.data(), GL_STREAM_DRAW);
        // Only the cover's own list starts partway; the lists after it are drawn from their first
        // batch.
        for (std::size_t b = fromCover && l == cover->list ? cover->batch : 0; b < list.batches.size(); ++b) {
            const Batch2D& batch = list.batches[b];
            // Widened before adding, since a 32-bit sum could wrap: 4294967295 + 2 would give 1
            // and pass the check.
            if (batch.indexCount == 0 || size_t(batch.firstIndex) + batch.indexCount > list.indices.size())
                continue;
            std::uint32_t first = batch.firstIndex;
            const std::uint32_t end = batch.firstIndex + batch.indexCount;
            // Capped at the batch's end, so a batch holding nothing but the quad becomes empty and
            // is skipped below.
            if (fromCover && l == cover->list && b == cover->batch) first = std::min(cover->resumeIndex, end);
            if (first == end) continue;
            // The clip as the scissor takes it, back in the frame's top-down pixels.
            PixelRect clip = frame;
            if (batch.clip) {
                const Vec4 r = batch.clipRect;
                const int x = GLint(r.x), w = std::max(GLsizei(r.z), 0), h = std::max(GLsizei(r.w), 0);
                // Truncation happens in bottom-up coordinates and is then flipped back, so it can
                // differ from truncating the top edge. At height 600, a top of 10.5 and height of
                // 20.25 give h = 20, 569.25 cut to 569, and y = 600 - 589 = 11.
                const int y = height - (GLint(float(height) - (r.y + r.w)) + h);
                clip = PixelRect{x, y, x + w, y + h}.Intersected(frame);
            }
            // Redrawing a few rectangles, a batch that touches none of them is left out.
            if (only) clip = clip.Intersected(Reach(list, first, end));
            if (clip.empty()) continue;
            // The plain white picture multiplies by exactly 1: no texel to fetch.
            const bool plain = batch.texture == 0 && !batch.alphaTexture;
            const GLuint program = plain ? plainProgram : device.overlay;
            if (bound != program) glUseProgram(bound = program);
            if (program == device.overlay) {
                glUniform1i(device.overlayCoverage, batch.alphaTexture ? 1 : 0);
                glBindTexture(GL_TEXTURE_2D, device.TextureName(batch.texture));
            }
            // One draw per rectangle touched. As a region's rectangles never overlap, a
            // translucent batch is blended once per pixel; an overlap would apply it twice.
            for (const PixelRect& area : areas) {
                const PixelRect scissor = clip.Intersected(area);
                if (scissor.empty()) continue;
                if (scissor == frame) {
                    glDisable(GL_SCISSOR_TEST);
                } else {
                    glEnable(GL_SCISSOR_TEST);
                    Scissor(scissor, height);
                }
                // The last argument is a byte offset into the element buffer: first = 6 starts at
                // byte 24.
                glDrawElements(GL_TRIANGLES, GLsizei(end - first), GL_UNSIGNED_INT,
                               (void*)(size_t(first) * sizeof(std::uint32_t)));
                ++stats.drawCalls;
            }
        }
    }
    // Left on, the scissor would confine whatever is drawn or cleared next to the last batch's
    // rectangle.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

}  // namespace passes
}  // namespace engine
