#pragma once
// Small builders the scene files share: plain objects, templates under a holder and box colliders.
// Only for the scene builders in this folder.
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Physics.h"

namespace tapway::scene {

inline engine::Object& Make(const std::string& name, engine::Transform* parent = nullptr) {
    return engine::Engine::Get().CreateObject(name, parent);
}

inline engine::Object& Template(const std::string& name, engine::Object& holder) {
    return engine::Engine::Get().CreateTemplate(name, &holder.transform());
}

inline void Box(engine::Object& o, const engine::Vec3& size, const engine::Vec3& center, bool trigger) {
    auto& box = o.AddComponent<engine::BoxCollider>();
    box.size = size;
    box.center = center;
    box.isTrigger = trigger;
}

}  // namespace tapway::scene
