#pragma once
// Draws a shared mesh with a shared material at its object's transform. Disabled: not drawn.
#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshRenderer : public Behaviour<MeshRenderer> {
  public:
    MeshRenderer() = default;
    MeshRenderer(MeshPtr mesh_, MaterialPtr material_)
        : mesh(std::move(mesh_)), material(std::move(material_)) {}

    MeshPtr mesh;
    MaterialPtr material;  // none: plain white

    // Shown and drawable.
    bool visible() const { return mesh && isActiveAndEnabled(); }
    // The renderer draws the enabled ones from the engine's list.
    int registryKind() const override { return RegistryKindOf<MeshRenderer>(); }
};

}  // namespace engine
