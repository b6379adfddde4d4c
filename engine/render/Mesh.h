#pragma once
// Triangle meshes shared between renderers. Vertices carry their own colour so one mesh can hold several
// coloured parts (a character composed of primitives); the material colour multiplies it.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
    Vec4 color{1, 1, 1, 1};
};

// Triangles list their corners so that cross(b - a, c - a) points out of the surface.
class Mesh {
  public:
    Mesh() = default;
    // A copy is a different mesh to the renderers.
    Mesh(const Mesh& other)
        : vertices(other.vertices), indices(other.indices), min_(other.min_), max_(other.max_) {}
    Mesh& operator=(const Mesh& other) {
        vertices = other.vertices;
        indices = other.indices;
        min_ = other.min_;
        max_ = other.max_;
        id_ = NextId();
        return *this;
    }

    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;

    // Call after changing the vertices: refreshes the bounds and tells renderers to upload again.
    void Changed();
    Vec3 boundsMin() const { return min_; }
    Vec3 boundsMax() const { return max_; }
    Vec3 boundsCenter() const { return (min_ + max_) * 0.5f; }
    float boundsRadius() const { return glm::length(max_ - min_) * 0.5f; }
    std::uint64_t id() const { return id_; }
    std::uint64_t version() const { return version_; }
    int triangleCount() const { return int(indices.size() / 3); }

  private:
    Vec3 min_{0}, max_{0};
    std::uint64_t id_ = NextId();
    std::uint64_t version_ = 0;
    static std::uint64_t NextId();
};

using MeshPtr = std::shared_ptr<const Mesh>;

// Builds flat-shaded meshes: every triangle gets its own corners and its face normal.
class MeshBuilder {
  public:
    // Adds a triangle; the normal is the face's. UVs are optional.
    void Triangle(const Vec3& a, const Vec3& b, const Vec3& c, Vec2 ua = {0, 0}, Vec2 ub = {1, 0},
                  Vec2 uc = {0, 1});
    // A quad a-b-c-d (corners in order round the face).
    void Quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d);
    // Copies `mesh` moved by `transform`, its vertex colours multiplied by `color`.
    void Add(const Mesh& mesh, const Mat4& transform = Mat4(1.0f), const Vec4& color = {1, 1, 1, 1});
    void SetColor(const Vec4& color) { color_ = color; }
    std::shared_ptr<Mesh> Build();
    bool empty() const { return mesh_.vertices.empty(); }

  private:
    Mesh mesh_;
    Vec4 color_{1, 1, 1, 1};
};

}  // namespace engine
