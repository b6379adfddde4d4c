#pragma once
// The demo scene's looks: box meshes on the road pieces, a composed runner, a following camera, fog and a
// sky gradient, and a glowing ring on the trigger.
namespace engine {
class Object;
}

namespace tapway::demo {

void AddDemoVisuals(engine::Object& road, engine::Object& runner, engine::Object& trigger);

}  // namespace tapway::demo
