#include "engine/render/Meshes.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <sstream>
#include <string>

namespace engine::meshes {
namespace {

constexpr float kPi = 3.14159265358979f;

std::map<std::string, MeshPtr>& Cache() {
    static std::map<std::string, MeshPtr> cache;
    return cache;
}

// Key("rbox", 0.1f, 2) gives "rbox:0.1:2". The stream prints floats with six significant digits,
// so sizes that agree that far share one mesh.
template <class... Args>
std::string Key(const char* kind, const Args&... args) {
    std::ostringstream out;
    out << kind;
    ((out << ':' << args), ...);
    return out.str();
}

MeshPtr Cached(const std::string& key, const std::function<std::shared_ptr<Mesh>()>& make) {
    auto& cache = Cache();
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    MeshPtr mesh = make();
    cache.emplace(key, mesh);
    return mesh;
}

// Tangents u, v of a face with outward normal n, so that cross(u, v) == n.
void FaceAxes(const Vec3& n, Vec3& u, Vec3& v) {
    // The helper axis must not be parallel to n, or the cross product would vanish, so y serves
    // unless n points along y. For n = (1, 0, 0), u becomes (0, 0, -1).
    v = std::abs(n.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(0, 0, 1);
    u = glm::cross(v, n);
}

const Vec3 kFaceNormals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};

// Surface of revolution about y; `profile` holds (radius, y) points in order from bottom to top.
void Revolve(MeshBuilder& b, const std::vector<Vec2>& profile, int sides) {
    sides = std::max(sides, 3);
    auto at = [](const Vec2& p, float theta) {
        return Vec3(p.x * std::sin(theta), p.y, p.x * std::cos(theta));
    };
    // With the profile rising, the corners turn so that the normal points away from the axis; a
    // reversed profile would turn the surface inside out. Where a point has radius 0, two corners
    // coincide and one of the quad's two triangles has no area.
    for (size_t i = 0; i + 1 < profile.size(); ++i) {
        for (int j = 0; j < sides; ++j) {
            const float t0 = 2 * kPi * float(j) / float(sides), t1 = 2 * kPi * float(j + 1) / float(sides);
            const Vec3 a = at(profile[i], t0), bb = at(profile[i], t1);
            const Vec3 c = at(profile[i + 1], t1), d = at(profile[i + 1], t0);
            b.Triangle(a, bb, c);
            b.Triangle(a, c, d);
        }
    }
}

// Prism over a convex polygon in the xz plane, from y0 to y1; sides are added separately.
void CapConvex(MeshBuilder& b, const std::vector<Vec2>& poly, float y, bool up) {
    for (size_t i = 1; i + 1 < poly.size(); ++i) {
        Vec3 p0(poly[0].x, y, poly[0].y), p1(poly[i].x, y, poly[i].y), p2(poly[i + 1].x, y, poly[i + 1].y);
        // The turn of the fan is measured, so the polygon may be listed in either direction.
        const bool faces = glm::cross(p1 - p0, p2 - p0).y > 0;
        if (faces == up)
            b.Triangle(p0, p1, p2);
        else
            b.Triangle(p0, p2, p1);
    }
}

// A flat shape 0.12 thick lying in the xz plane: its convex pieces capped above and below, and walls along
// its outline (counter-clockwise seen from above, x to the right and z up the page).
void ExtrudeFlat(MeshBuilder& b, const std::vector<std::vector<Vec2>>& pieces,
                 const std::vector<Vec2>& outline) {
    const float top = 0.06f, bottom = -0.06f;
    for (const auto& poly : pieces) {
        CapConvex(b, poly, top, true);
        CapConvex(b, poly, bottom, false);
    }
    for (size_t i = 0; i < outline.size(); ++i) {
        const Vec2 p = outline[i], q = outline[(i + 1) % outline.size()];
        const Vec3 p0(p.x, bottom, p.y), q0(q.x, bottom, q.y), q1(q.x, top, q.y), p1(p.x, top, p.y);
        const Vec3 outward(q.y - p.y, 0, -(q.x - p.x));
        if (glm::dot(glm::cross(q0 - p0, q1 - p0), outward) > 0)
            b.Quad(p0, q0, q1, p1);
        else
            b.Quad(p0, p1, q1, q0);
    }
}

}  // namespace

MeshPtr Box() {
    return Cached("box", [] {
        MeshBuilder b;
        for (const Vec3& n : kFaceNormals) {
            Vec3 u, v;
            FaceAxes(n, u, v);
            const Vec3 c = n * 0.5f;
            u *= 0.5f;
            v *= 0.5f;
            b.Quad(c - u - v, c + u - v, c + u + v, c - u + v);
        }
        return b.Build();
    });
}

MeshPtr Plane() {
    return Cached("plane", [] {
        MeshBuilder b;
        Vec3 u, v;
        FaceAxes({0, 1, 0}, u, v);
        u *= 0.5f;
        v *= 0.5f;
        b.Quad(-u - v, u - v, u + v, -u + v);
        return b.Build();
    });
}

MeshPtr RoundedBox(float radius, int segments) {
    // Clamped before the key is made, so radii of 0.7 and 0.5 find the same mesh.
    radius = std::clamp(radius, 0.0f, 0.5f);
    segments = std::clamp(segments, 1, 16);
    return Cached(Key("rbox", radius, segments), [radius, segments] {
        const float inner = 0.5f - radius;
        // Grid lines across a face: flat middle, then the band whose points fall at even angles.
        std::vector<float> coords;
        // Radius 0.1 with 2 segments puts the lines at -0.5, -0.441, -0.4, 0.4, 0.441 and 0.5, so
        // a face has 5 x 5 quads. A line radius * tan(a) past the flat part ends up at angle a
        // once rounded.
        for (int k = segments; k >= 0; --k)
            coords.push_back(-inner - radius * std::tan(kPi / 4 * float(k) / float(segments)));
        for (int k = 0; k <= segments; ++k)
            coords.push_back(inner + radius * std::tan(kPi / 4 * float(k) / float(segments)));
        // Pulls a point of the sharp cube to distance `radius` from the inner box. With radius 0.1
        // the corner (0.5, 0.5, 0.5) has q at 0.4 and lands near 0.458 on each axis. The length
        // check avoids dividing by zero when the radius is 0.
        auto round = [&](const Vec3& p) {
            const Vec3 q = glm::clamp(p, Vec3(-inner), Vec3(inner));
            const Vec3 d = p - q;
            const float len = glm::length(d);
            return len < 1e-6f ? p : q + d / len * radius;
        };
        MeshBuilder b;
        for (const Vec3& n : kFaceNormals) {
            Vec3 u, v;
            FaceAxes(n, u, v);
            const Vec3 c = n * 0.5f;
            for (size_t i = 0; i + 1 < coords.size(); ++i)
                for (size_t j = 0; j + 1 < coords.size(); ++j) {
                    const Vec3 p00 = round(c + u * coords[i] + v * coords[j]);
                    const Vec3 p10 = round(c + u * coords[i + 1] + v * coords[j]);
                    const Vec3 p11 = round(c + u * coords[i + 1] + v * coords[j + 1]);
                    const Vec3 p01 = round(c + u * coords[i] + v * coords[j + 1]);
                    b.Quad(p00, p10, p11, p01);
                }
        }
        return b.Build();
    });
}

MeshPtr Gem(int sides) {
    sides = std::max(sides, 3);
    return Cached(Key("gem", sides), [sides] {
        MeshBuilder b;
        Revolve(b, {{0, -0.5f}, {0.5f, 0.08f}, {0.5f, 0.16f}, {0.3f, 0.4f}, {0, 0.4f}}, sides);
        return b.Build();
    });
}

MeshPtr FlatArrow() {
    return Cached("arrow", [] {
        const float w = 0.18f, neck = 0.02f;
        const std::vector<Vec2> shaft = {{-w, -0.5f}, {w, -0.5f}, {w, neck}, {-w, neck}};
        // Fanned from the tip; the neck points split its back edge where the shaft meets it, leaving no gap.
        const std::vector<Vec2> head = {{0, 0.5f}, {-0.5f, neck}, {-w, neck}, {w, neck}, {0.5f, neck}};
        // The outline, counter-clockwise seen from above with x to the right and z up the page.
        const std::vector<Vec2> outline = {{-w, -0.5f}, {w, -0.5f},    {w, neck}, {0.5f, neck},
                                           {0, 0.5f},   {-0.5f, neck}, {-w, neck}};
        MeshBuilder b;
        ExtrudeFlat(b, {shaft, head}, outline);
        return b.Build();
    });
}

MeshPtr FlatChevrons(int count) {
    count = std::clamp(count, 1, 2);
    return Cached(Key("chevrons", count), [count] {
        // Chevrons of equal size one behind the other, centred on the origin; two fill the unit square.
        const float rise = 0.36f, thick = 0.24f, pitch = 0.4f;
        const float height = rise + thick + float(count - 1) * pitch;
        MeshBuilder b;
        for (int i = 0; i < count; ++i) {
            const float tip = height / 2 - float(i) * pitch, wing = tip - rise;
            // Each arm is convex; they share the chevron's middle line.
            const std::vector<Vec2> left = {{-0.5f, wing - thick}, {0, tip - thick}, {0, tip}, {-0.5f, wing}};
            const std::vector<Vec2> right = {{0, tip - thick}, {0.5f, wing - thick}, {0.5f, wing}, {0, tip}};
            const std::vector<Vec2> outline = {{-0.5f, wing - thick}, {0, tip - thick}, {0.5f, wing - thick},
                                               {0.5f, wing},          {0, tip},         {-0.5f, wing}};
            ExtrudeFlat(b, {left, right}, outline);
        }
        return b.Build();
    });
}

MeshPtr Cylinder(int sides) {
    sides = std::max(sides, 3);
    return Cached(Key("cylinder", sides), [sides] {
        MeshBuilder b;
        Revolve(b, {{0, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {0, 0.5f}}, sides);
        return b.Build();
    });
}

MeshPtr Cone(int sides) {
    sides = std::max(sides, 3);
    return Cached(Key("cone", sides), [sides] {
        MeshBuilder b;
        Revolve(b, {{0, -0.5f}, {0.5f, -0.5f}, {0, 0.5f}}, sides);
        return b.Build();
    });
}

MeshPtr Torus(float thickness, int segments, int sides) {
    thickness = std::clamp(thickness, 0.01f, 0.25f);
    segments = std::max(segments, 3);
    sides = std::max(sides, 3);
    return Cached(Key("torus", thickness, segments, sides), [thickness, segments, sides] {
        // Adding the thickness brings the outside to 0.5. At the largest thickness, 0.25, the hole
        // closes to a point.
        const float ring = 0.5f - thickness;
        std::vector<Vec2> profile;
        for (int k = 0; k <= sides; ++k) {
            const float phi = -kPi / 2 + 2 * kPi * float(k) / float(sides);
            profile.push_back({ring + thickness * std::cos(phi), thickness * std::sin(phi)});
        }
        MeshBuilder flat;
        Revolve(flat, profile, segments);
        MeshBuilder b;
        // Revolve works about y; the quarter turn about x brings that axis to z and stands the
        // ring up.
        b.Add(*flat.Build(), glm::rotate(Mat4(1.0f), kPi / 2, Vec3(1, 0, 0)));
        return b.Build();
    });
}

MeshPtr Sphere(int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    return Cached(Key("sphere", segments, rings), [segments, rings] {
        std::vector<Vec2> profile;
        for (int k = 0; k <= rings; ++k) {
            const float phi = -kPi / 2 + kPi * float(k) / float(rings);
            profile.push_back({0.5f * std::cos(phi), 0.5f * std::sin(phi)});
        }
        // The float cosine at the poles is tiny but not zero; exact zeros put the end points on
        // the axis.
        profile.front().x = profile.back().x = 0;
        MeshBuilder b;
        Revolve(b, profile, segments);
        return b.Build();
    });
}

MeshPtr Capsule(float radius, float height, int segments) {
    radius = std::max(radius, 0.001f);
    // A height under two radii would make `half` negative and cross the caps over.
    height = std::max(height, 2 * radius);
    segments = std::max(segments, 4);
    return Cached(Key("capsule", radius, height, segments), [radius, height, segments] {
        const int cap = std::max(segments / 4, 2);
        const float half = height / 2 - radius;
        std::vector<Vec2> profile;
        for (int k = 0; k <= cap; ++k) {
            const float phi = -kPi / 2 + kPi / 2 * float(k) / float(cap);
            profile.push_back({radius * std::cos(phi), -half + radius * std::sin(phi)});
        }
        // Starts again at angle 0, so the profile holds the full radius at both -half and +half,
        // and the step between them is the straight wall. By default it runs from y = -0.5 to 0.5.
        for (int k = 0; k <= cap; ++k) {
            const float phi = kPi / 2 * float(k) / float(cap);
            profile.push_back({radius * std::cos(phi), half + radius * std::sin(phi)});
        }
        profile.front().x = profile.back().x = 0;
        MeshBuilder b;
        Revolve(b, profile, segments);
        return b.Build();
    });
}

namespace {

Mat4 Placement(const Part& p) {
    return glm::translate(Mat4(1.0f), p.position) * glm::mat4_cast(math::Euler(p.eulerDegrees)) *
           glm::scale(Mat4(1.0f), p.scale);
}

}  // namespace

MeshPtr Compose(const std::vector<Part>& parts) {
    MeshBuilder b;
    for (const Part& p : parts)
        if (p.mesh) b.Add(*p.mesh, Placement(p), p.color);
    return b.Build();
}

namespace {

struct Plane3 {
    Vec3 normal;
    float offset;  // dot(normal, p) for a point p on the plane
};

// The planes of a closed mesh's faces, facing out; nothing when the mesh is open. A point inside every
// plane lies inside the mesh and sees all of its surface from there, so it is hidden from every point
// outside.
std::vector<Plane3> FacePlanes(const Mesh& mesh) {
    std::vector<Plane3> planes;
    const auto& v = mesh.vertices;
    const auto& ix = mesh.indices;
    if (ix.size() < 12) return {};
    // Closed: every edge, by its end points, is met once each way round by the triangles.
    const float cell = 1e-5f * std::max(glm::length(mesh.boundsMax() - mesh.boundsMin()), 1e-6f);
    auto key = [cell](const Vec3& p) {
        return std::array<long long, 3>{std::llround(p.x / cell), std::llround(p.y / cell),
                                        std::llround(p.z / cell)};
    };
    std::map<std::pair<std::array<long long, 3>, std::array<long long, 3>>, int> edges;
    for (size_t t = 0; t + 2 < ix.size(); t += 3) {
        const Vec3 a = v[ix[t]].position, b = v[ix[t + 1]].position, c = v[ix[t + 2]].position;
        const std::array<long long, 3> k[3] = {key(a), key(b), key(c)};
        if (k[0] == k[1] || k[1] == k[2] || k[0] == k[2]) continue;  // no area: it bounds nothing
        for (int e = 0; e < 3; ++e) {
            const auto& from = k[e];
            const auto& to = k[(e + 1) % 3];
            if (from < to)
                ++edges[{from, to}];
            else
                --edges[{to, from}];
        }
        const Vec3 n = glm::cross(b - a, c - a);
        const float len = glm::length(n);
        if (len > 0) planes.push_back({n / len, glm::dot(n / len, a)});
    }
    for (const auto& [edge, count] : edges)
        if (count != 0) return {};
    return planes;
}

bool Inside(const std::vector<Plane3>& planes, const Vec3& p, float margin) {
    for (const Plane3& plane : planes)
        if (glm::dot(plane.normal, p) - plane.offset > -margin) return false;
    return true;
}

// Keeps the triangles `keep` says, and the vertices they use, in their order.
std::shared_ptr<Mesh> KeepTriangles(const Mesh& mesh, const std::vector<bool>& keep) {
    auto out = std::make_shared<Mesh>();
    std::vector<std::uint32_t> remap(mesh.vertices.size(), UINT32_MAX);
    for (size_t t = 0; t < keep.size(); ++t) {
        if (!keep[t]) continue;
        for (size_t k = 0; k < 3; ++k) {
            std::uint32_t& to = remap[mesh.indices[3 * t + k]];
            if (to == UINT32_MAX) to = 0;  // marked: numbered below, in the vertices' order
        }
    }
    for (size_t i = 0; i < remap.size(); ++i)
        if (remap[i] != UINT32_MAX) {
            remap[i] = std::uint32_t(out->vertices.size());
            out->vertices.push_back(mesh.vertices[i]);
        }
    for (size_t t = 0; t < keep.size(); ++t)
        if (keep[t])
            for (size_t k = 0; k < 3; ++k) out->indices.push_back(remap[mesh.indices[3 * t + k]]);
    out->vertices.shrink_to_fit();
    out->indices.shrink_to_fit();
    out->Changed();
    return out;
}

}  // namespace

MeshPtr WithoutEnclosed(const Mesh& mesh, const Mesh& solid, float margin) {
    const std::vector<Plane3> planes = FacePlanes(solid);
    std::vector<bool> keep(mesh.indices.size() / 3, true);
    if (!planes.empty())
        for (size_t t = 0; t < keep.size(); ++t)
            keep[t] = !(Inside(planes, mesh.vertices[mesh.indices[3 * t]].position, margin) &&
                        Inside(planes, mesh.vertices[mesh.indices[3 * t + 1]].position, margin) &&
                        Inside(planes, mesh.vertices[mesh.indices[3 * t + 2]].position, margin));
    return KeepTriangles(mesh, keep);
}

MeshPtr ComposeSolid(const std::vector<Part>& parts) {
    // Each part placed alone, then its triangles tested against every other part.
    std::vector<std::shared_ptr<Mesh>> placed;
    for (const Part& p : parts) {
        if (!p.mesh) continue;
        MeshBuilder one;
        one.Add(*p.mesh, Placement(p), p.color);
        placed.push_back(one.Build());
    }
    auto out = std::make_shared<Mesh>();
    for (size_t i = 0; i < placed.size(); ++i) {
        MeshPtr part = placed[i];
        for (size_t j = 0; j < placed.size(); ++j) {
            if (j == i) continue;
            // Well inside: depth tests cannot tie with the surface in front.
            const float margin = 1e-3f * glm::length(placed[j]->boundsMax() - placed[j]->boundsMin());
            part = WithoutEnclosed(*part, *placed[j], margin);
        }
        // Copied as they are: the same corners as Compose gives.
        const auto base = std::uint32_t(out->vertices.size());
        out->vertices.insert(out->vertices.end(), part->vertices.begin(), part->vertices.end());
        for (std::uint32_t index : part->indices) out->indices.push_back(base + index);
    }
    out->Changed();
    return out;
}

void TrimCache() {
    auto& cache = Cache();
    for (auto it = cache.begin(); it != cache.end();) {
        // A count of 1 is the map's own pointer. Meshes still in use keep their entry, so later
        // requests go on sharing them.
        if (it->second.use_count() == 1)
            it = cache.erase(it);
        else
            ++it;
    }
}

}  // namespace engine::meshes
