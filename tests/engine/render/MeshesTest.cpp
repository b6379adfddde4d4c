/*
 * Checks generated meshes as geometry, with volumes, edges, bounds and normals worked out from
 * their vertices and indices, so no renderer is needed. OpenEdges and SignedVolume belong
 * together: no open edges means the surface is closed, which gives the volume its meaning, and its
 * sign then tells which way the faces look. Composed figures are held against the sum of their
 * parts, and Corners lists triangles so that a figure without its hidden ones can be matched in
 * order against the full one. The meshes come from a cache shared by all tests, so a test copies a
 * mesh before changing it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

#include "engine/render/Meshes.h"

using namespace engine;

namespace {

constexpr float kPi = 3.14159265f;

// Adds up the signed tetrahedra between the origin and each triangle. On a closed surface the
// parts outside cancel, so the origin may lie anywhere; on an open one the sum means nothing. A
// unit box of 12 triangles gives 12 * 1/12 = 1, or -1 when turned inside out.
float SignedVolume(const Mesh& m) {
    double v = 0;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        const Vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                   c = m.vertices[m.indices[i + 2]].position;
        v += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return float(v);
}

// Every edge of a closed surface is used once in each direction.
int OpenEdges(const Mesh& m) {
    // Flat shading gives each face its own copy of a corner, so edges are matched by position and
    // not by index. Rounding to 1/10000 lets copies that differ in the last bits meet: 0.5 becomes
    // 5000.
    auto key = [](const Vec3& p) {
        return std::make_tuple(std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f));
    };
    using K = decltype(key(Vec3()));
    std::map<std::pair<K, K>, int> edges;
    for (size_t i = 0; i < m.indices.size(); i += 3)
        for (int e = 0; e < 3; ++e) {
            const K a = key(m.vertices[m.indices[i + e]].position),
                    b = key(m.vertices[m.indices[i + (e + 1) % 3]].position);
            // The neighbour walks the shared edge the other way and brings both counts back to 0.
            // Two neighbours with opposite winding walk it the same way and leave 2 and -2.
            ++edges[{a, b}];
            --edges[{b, a}];
        }
    // An unmatched edge stands in the map once in each direction, hence the half: a lone triangle
    // sums to 6 and has 3 open edges.
    int open = 0;
    for (auto& [edge, n] : edges) open += std::abs(n);
    return open / 2;
}

// A unit cube with edges of radius r: the inner cube, six slabs, twelve quarter cylinders (three
// whole ones) and eight corners (one sphere). For r = 0.15, s is 0.7 and the sum about 0.947; r =
// 0 gives 1.
float RoundedCubeVolume(float r) {
    const float s = 1 - 2 * r;
    return s * s * s + 6 * s * s * r + 3 * s * kPi * r * r + 4 * kPi / 3 * r * r * r;
}

struct Shape {
    const char* name;
    MeshPtr mesh;
    float volume;  // of the smooth shape it approximates; 0: not closed
    Vec3 min, max;
};

TEST(MeshesTest, EveryShapeIsFlatShadedClosedAndFacesOutwards) {
    // 2 * pi^2 * R * r^2 with R = 0.4 and r = 0.1; R + r is the 0.5 expected of the bounds.
    const float torusVolume = 2 * kPi * kPi * 0.4f * 0.1f * 0.1f;
    const Shape shapes[] = {
        {"box", meshes::Box(), 1, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"plane", meshes::Plane(), 0, {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}},
        {"rounded box",
         meshes::RoundedBox(0.15f, 2),
         RoundedCubeVolume(0.15f),
         {-0.5f, -0.5f, -0.5f},
         {0.5f, 0.5f, 0.5f}},
        {"gem", meshes::Gem(8), 0.3378f, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.4f, 0.5f}},
        {"arrow",
         meshes::FlatArrow(),
         0.12f * (0.36f * 0.52f + 0.5f * 0.48f),
         {-0.5f, -0.06f, -0.5f},
         {0.5f, 0.06f, 0.5f}},
        {"two chevrons",
         meshes::FlatChevrons(2),
         2 * 0.12f * 0.24f,
         {-0.5f, -0.06f, -0.5f},
         {0.5f, 0.06f, 0.5f}},
        {"cylinder", meshes::Cylinder(24), kPi * 0.25f, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"cone", meshes::Cone(24), kPi * 0.25f / 3, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"torus", meshes::Torus(0.1f, 32, 12), torusVolume, {-0.5f, -0.5f, -0.1f}, {0.5f, 0.5f, 0.1f}},
        {"sphere", meshes::Sphere(24, 16), 4 * kPi / 3 * 0.125f, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"capsule",
         meshes::Capsule(0.3f, 1.2f, 24),
         kPi * 0.09f * 0.6f + 4 * kPi / 3 * 0.027f,
         {-0.3f, -0.6f, -0.3f},
         {0.3f, 0.6f, 0.3f}},
    };
    for (const Shape& s : shapes) {
        SCOPED_TRACE(s.name);
        const Mesh& m = *s.mesh;
        // These checks stop the test because the loops below read the indices in threes and use
        // them unchecked.
        ASSERT_GT(m.triangleCount(), 0);
        ASSERT_EQ(m.indices.size() % 3, 0u);
        for (std::uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size());
        for (size_t i = 0; i < m.indices.size(); i += 3) {
            const MeshVertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]],
                             &c = m.vertices[m.indices[i + 2]];
            // The normal follows from the winding, so a flipped triangle gives -1 below. One
            // without area gives NaN, which ASSERT_NEAR refuses too.
            const Vec3 face = glm::normalize(glm::cross(b.position - a.position, c.position - a.position));
            for (const MeshVertex* v : {&a, &b, &c}) {
                ASSERT_NEAR(glm::dot(v->normal, face), 1, 1e-3f) << "a corner's normal is not its face's";
            }
        }
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(m.boundsMin()[k], s.min[k], 0.02f) << "axis " << k;
            EXPECT_NEAR(m.boundsMax()[k], s.max[k], 0.02f) << "axis " << k;
        }
        if (s.volume > 0) {
            EXPECT_EQ(OpenEdges(m), 0);
            // Outward faces give a positive volume; low-poly shapes fall a little short of the smooth one.
            EXPECT_GT(SignedVolume(m), s.volume * 0.8f);
            // With its corners on the circle, a 24-sided cylinder has a volume of 0.776 against
            // 0.785. The upper limit catches parts counted twice.
            EXPECT_LT(SignedVolume(m), s.volume * 1.05f);
        }
    }
}

TEST(MeshesTest, ArrowPointsForwardAndGemStandsOnItsTip) {
    const Mesh& arrow = *meshes::FlatArrow();
    // Starts below the mesh's lowest z of -0.5, so an arrow with no corner on its centre line
    // fails.
    float tipZ = -1;
    for (const MeshVertex& v : arrow.vertices)
        if (std::abs(v.position.x) < 1e-4f) tipZ = std::max(tipZ, v.position.z);
    EXPECT_NEAR(tipZ, 0.5f, 1e-4f);
    const Mesh& gem = *meshes::Gem();
    int atTip = 0;
    for (const MeshVertex& v : gem.vertices) atTip += glm::length(v.position - Vec3(0, -0.5f, 0)) < 1e-4f;
    EXPECT_GT(atTip, 0);
}

TEST(MeshesTest, SameParametersShareOneMeshAndUnusedOnesAreTrimmed) {
    EXPECT_EQ(meshes::Box(), meshes::Box());
    EXPECT_EQ(meshes::Sphere(12, 8), meshes::Sphere(12, 8));
    EXPECT_NE(meshes::Sphere(12, 8), meshes::Sphere(6, 4));
    EXPECT_NE(meshes::Sphere(5, 3)->id(), meshes::Sphere(6, 3)->id());
    // The temporary pointer is gone after this line, so only the cache still holds this cone,
    // while `held` gives the next one an owner outside. That is the difference TrimCache goes by.
    std::weak_ptr<const Mesh> loose = meshes::Cone(7);
    MeshPtr held = meshes::Cone(9);
    meshes::TrimCache();
    EXPECT_TRUE(loose.expired());
    EXPECT_EQ(meshes::Cone(9), held);
}

TEST(MeshesTest, ComposedFigureKeepsPartPlacementColourAndFacing) {
    const MeshPtr figure = meshes::Compose({
        {meshes::Box(), {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {1, 0, 0, 1}},
        {meshes::Box(), {2, 0, 0}, {1, 2, 1}, {0, 45, 0}, {0, 0, 1, 1}},
        {meshes::Sphere(), {0, 3, 0}, {-1, 1, 1}, {0, 0, 0}, {0, 1, 0, 1}},  // mirrored
        {nullptr, {}, {}, {}, {}},
    });
    const Mesh& m = *figure;
    // The part without a mesh adds nothing and does no harm.
    EXPECT_EQ(m.triangleCount(), 2 * meshes::Box()->triangleCount() + meshes::Sphere()->triangleCount());
    EXPECT_NEAR(m.boundsMin().y, -1, 1e-4f);
    EXPECT_NEAR(m.boundsMax().y, 3.5f, 1e-4f);
    // Turned by 45 degrees, the unit box reaches half its diagonal, 0.707, to each side of its
    // centre at x = 2.
    EXPECT_NEAR(m.boundsMax().x, 2 + std::sqrt(0.5f), 1e-4f);
    EXPECT_EQ(m.vertices.front().color, Vec4(1, 0, 0, 1));
    EXPECT_EQ(m.vertices.back().color, Vec4(0, 1, 0, 1));
    EXPECT_EQ(OpenEdges(m), 0);
    // Both boxes (1 + 2) and a whole sphere, every part still facing out.
    EXPECT_NEAR(SignedVolume(m), 3 + SignedVolume(*meshes::Sphere()), 1e-3f);
}

TEST(MeshesTest, CopiedMeshIsANewMeshToRenderers) {
    // A copy, because the box itself is shared through the cache.
    Mesh a = *meshes::Box();
    Mesh b = a;
    EXPECT_NE(a.id(), b.id());
    EXPECT_NE(a.id(), meshes::Box()->id());
    // The vertices are edited directly, so Changed() has to announce it; the version must then be
    // higher, not just different.
    const auto before = b.version();
    b.vertices.resize(3);
    b.Changed();
    EXPECT_GT(b.version(), before);
}

}  // namespace

// The corners of each triangle, in order: two meshes draw alike when these match.
std::vector<std::array<Vec3, 3>> Corners(const Mesh& m) {
    std::vector<std::array<Vec3, 3>> out;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3)
        out.push_back({m.vertices[m.indices[i]].position, m.vertices[m.indices[i + 1]].position,
                       m.vertices[m.indices[i + 2]].position});
    return out;
}

TEST(MeshesTest, ASolidFigureLeavesOutOnlyWhatAnotherPartWhollyEncloses) {
    using P = meshes::Part;
    struct Case {
        const char* what;
        std::vector<P> parts;
        int dropped;  // triangles
    };
    // A box has 12 triangles, two to a face. In the touching case the big box spans -1 to 1 and
    // the small one 0 to 1 in y: its top lies on the surface and its sides reach up to it, so only
    // the bottom, 2 triangles, is hidden.
    const Case cases[] = {
        {"a small box inside a big one",
         {{meshes::Box(), {0, 0, 0}, Vec3(2)}, {meshes::Box(), {0, 0, 0}, Vec3(1)}},
         12},
        {"the inner one listed first",
         {{meshes::Box(), {0, 0, 0}, Vec3(1)}, {meshes::Box(), {0, 0, 0}, Vec3(2)}},
         12},
        {"two boxes overlapping by half: every face reaches out",
         {{meshes::Box()}, {meshes::Box(), {0.5f, 0, 0}}},
         0},
        {"touching the other's surface from inside: only the face wholly within goes",
         {{meshes::Box(), {0, 0, 0}, Vec3(2)}, {meshes::Box(), {0, 0.5f, 0}, Vec3(1)}},
         2},
        {"inside an open surface nothing is hidden",
         {{meshes::Plane(), {0, 0, 0}, Vec3(4)}, {meshes::Box(), {0, 0, 0}, Vec3(0.1f)}},
         0},
        {"a sphere inside a rounded box",
         {{meshes::RoundedBox(0.2f)}, {meshes::Sphere(), {0, 0, 0}, Vec3(0.5f)}},
         int(meshes::Sphere()->triangleCount())},
        {"no parts", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const MeshPtr all = meshes::Compose(c.parts), solid = meshes::ComposeSolid(c.parts);
        EXPECT_EQ(all->triangleCount() - solid->triangleCount(), c.dropped);
        // What is kept comes in the same order with the same corners.
        const auto kept = Corners(*solid), every = Corners(*all);
        // Walks both lists once. From A, B, C with A and C kept, it matches A, passes over B and
        // matches C; stepping on after a match keeps one triangle from answering for two equal
        // ones.
        size_t at = 0;
        for (const auto& t : kept) {
            while (at < every.size() && every[at] != t) ++at;
            ASSERT_LT(at, every.size()) << "a kept triangle is not one of the figure's, in order";
            ++at;
        }
        for (std::uint32_t i : solid->indices) ASSERT_LT(i, solid->vertices.size());
        // Enclosed triangles never reach the figure's outermost points, so leaving them out must
        // not move the bounds at all.
        EXPECT_EQ(solid->boundsMin(), all->boundsMin());
        EXPECT_EQ(solid->boundsMax(), all->boundsMax());
    }
}

TEST(MeshesTest, WithoutEnclosedNeedsTheMarginOnTheInnerSideOfEveryFace) {
    const MeshPtr inner =
        meshes::Compose({{meshes::Box(), {0, 0, 0}, Vec3(0.9f)}});  // 0.05 inside a unit box
    // The gap is (1 - 0.9) / 2 = 0.05 on every side: a margin of 0.04 fits and all 12 triangles
    // go, 0.06 does not and all stay. Exactly 0.05 would hang on rounding.
    EXPECT_EQ(meshes::WithoutEnclosed(*inner, *meshes::Box(), 0.04f)->triangleCount(), 0);
    EXPECT_EQ(meshes::WithoutEnclosed(*inner, *meshes::Box(), 0.06f)->triangleCount(), 12);
}
