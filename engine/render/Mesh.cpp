/*
 * Builds triangle meshes and keeps their bounds. MeshBuilder gathers triangles, quads and whole
 * transformed meshes into one mesh, and Build hands it over with bounds computed. Code that edits
 * vertices afterwards must call Changed itself, or version and bounds go stale.
 */
#include "engine/render/Mesh.h"

#include <atomic>

namespace engine {

// Atomic, so meshes made on different threads get different ids; counting starts at 1.
std::uint64_t Mesh::NextId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

// An empty mesh gets a zero-size box at the origin, as there is no first vertex to start from.
void Mesh::Changed() {
    ++version_;
    if (vertices.empty()) {
        min_ = max_ = Vec3(0);
        return;
    }
    min_ = max_ = vertices[0].position;
    for (const MeshVertex& v : vertices) {
        min_ = glm::min(min_, v.position);
        max_ = glm::max(max_, v.position);
    }
}

// Corners are not shared, so each face keeps its own flat normal. Counter-clockwise corners
// (0,0,0), (1,0,0), (0,1,0) face +z.
void MeshBuilder::Triangle(const Vec3& a, const Vec3& b, const Vec3& c, Vec2 ua, Vec2 ub, Vec2 uc) {
    Vec3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    if (len < 1e-12f) return;  // degenerate corners (a cone's tip) draw nothing
    n /= len;
    const auto base = std::uint32_t(mesh_.vertices.size());
    mesh_.vertices.push_back({a, n, ua, color_});
    mesh_.vertices.push_back({b, n, ub, color_});
    mesh_.vertices.push_back({c, n, uc, color_});
    mesh_.indices.insert(mesh_.indices.end(), {base, base + 1, base + 2});
}

// Corners go round the edge in order; the split runs from a to c.
void MeshBuilder::Quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d) {
    Triangle(a, b, c, {0, 0}, {1, 0}, {1, 1});
    Triangle(a, c, d, {0, 0}, {1, 1}, {0, 1});
}

// Indices shift by the vertices already there: with 24 present, 0, 1, 2 become 24, 25, 26. The
// transform must be invertible, or the normals cannot be computed.
void MeshBuilder::Add(const Mesh& mesh, const Mat4& transform, const Vec4& color) {
    const auto base = std::uint32_t(mesh_.vertices.size());
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    // A mirroring transform turns the triangles inside out; swap two corners to keep them facing out.
    const bool mirrored = glm::determinant(glm::mat3(transform)) < 0;
    for (const MeshVertex& v : mesh.vertices) {
        MeshVertex out = v;
        out.position = Vec3(transform * Vec4(v.position, 1));
        out.normal = glm::normalize(normalMatrix * v.normal);
        out.color = v.color * color;
        mesh_.vertices.push_back(out);
    }
    // One or two leftover indices are ignored.
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const std::uint32_t a = base + mesh.indices[i], b = base + mesh.indices[i + 1],
                            c = base + mesh.indices[i + 2];
        if (mirrored)
            mesh_.indices.insert(mesh_.indices.end(), {a, c, b});
        else
            mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
    }
}

std::shared_ptr<Mesh> MeshBuilder::Build() {
    auto out = std::make_shared<Mesh>(std::move(mesh_));
    // Meshes live as long as their level or figure: no room left over from growing.
    out->vertices.shrink_to_fit();
    out->indices.shrink_to_fit();
    out->Changed();
    // Leaves the builder empty and ready for another mesh; its current colour stays.
    mesh_ = Mesh();
    return out;
}

}  // namespace engine
