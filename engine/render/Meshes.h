#pragma once
// Procedural low-poly meshes, flat-shaded. Each builder returns a shared mesh cached by its parameters,
// so every road piece or jewel of a kind draws the same mesh. Unit shapes fit in a 1 x 1 x 1 box centred
// on the origin unless said otherwise; "forward" is +z, "up" is +y.
#include "engine/render/Mesh.h"

namespace engine::meshes {

MeshPtr Box();
// Square in the xz plane facing up.
MeshPtr Plane();
// A cube with its edges rounded by `radius` (0-0.5), `segments` steps per 45 degrees of the rounding.
MeshPtr RoundedBox(float radius = 0.1f, int segments = 2);
// A cut diamond standing on its point: pavilion below the girdle, crown and table above.
MeshPtr Gem(int sides = 8);
// An arrow lying flat, pointing along +z, 0.12 thick.
MeshPtr FlatArrow();
// `count` chevrons (1 or 2) lying flat one behind the other, pointing along +z, 0.12 thick: a jump's mark.
MeshPtr FlatChevrons(int count = 2);
// Upright cylinder of radius 0.5, height 1.
MeshPtr Cylinder(int sides = 12);
MeshPtr Cone(int sides = 12);
// A ring standing in the xy plane (a portal seen along z): outer radius 0.5, tube radius `thickness`.
MeshPtr Torus(float thickness = 0.1f, int segments = 24, int sides = 8);
// Radius 0.5.
MeshPtr Sphere(int segments = 12, int rings = 8);
// Upright capsule of the given radius and full height (caps included).
MeshPtr Capsule(float radius = 0.5f, float height = 2.0f, int segments = 12);

// One part of a composed figure: a primitive placed, sized and coloured inside the figure.
struct Part {
    MeshPtr mesh;
    Vec3 position{0};
    Vec3 scale{1};
    Vec3 eulerDegrees{0};
    Vec4 color{1, 1, 1, 1};
};
// Merges the parts into one mesh (one draw): characters, decorations.
MeshPtr Compose(const std::vector<Part>& parts);
// As Compose, for a figure always drawn opaque and seen from outside: the triangles that lie wholly
// inside another part's closed surface, on the inner side of all its faces, are left out, since nothing
// outside can see them. The same pixels, fewer triangles.
MeshPtr ComposeSolid(const std::vector<Part>& parts);
// Of `mesh`, the triangles not wholly inside the closed mesh `solid` (each corner `margin` or more on the
// inner side of every face's plane); all of them when `solid` is open. The order is kept.
MeshPtr WithoutEnclosed(const Mesh& mesh, const Mesh& solid, float margin);

// Drops cached meshes that nothing else holds any more.
void TrimCache();

}  // namespace engine::meshes
