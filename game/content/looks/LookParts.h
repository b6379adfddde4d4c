#pragma once
// The small builders the look files share: materials, child objects, drawn meshes and the parts of
// merged models. Only for the look files in this folder.
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"

namespace tapway::looks::build {

inline engine::MaterialPtr Mat(const engine::Vec4& color, bool unlit = false,
                               engine::Vec3 emission = engine::Vec3(0)) {
    auto m = engine::Material::Make(color, unlit);
    m->emission = emission;
    return m;
}

inline engine::Object& Child(engine::Object& parent, const char* name,
                             const engine::Vec3& position = engine::Vec3(0)) {
    engine::Object& o = engine::Engine::Get().CreateObject(name, &parent.transform());
    o.transform().SetLocalPosition(position);
    return o;
}

inline void Draw(engine::Object& o, engine::MeshPtr mesh, engine::MaterialPtr material) {
    o.AddComponent<engine::MeshRenderer>(std::move(mesh), std::move(material));
}

inline engine::meshes::Part P(engine::MeshPtr mesh, engine::Vec3 pos, engine::Vec3 scale, engine::Vec4 color,
                              engine::Vec3 euler = engine::Vec3(0)) {
    return engine::meshes::Part{std::move(mesh), pos, scale, euler, color};
}

}  // namespace tapway::looks::build
