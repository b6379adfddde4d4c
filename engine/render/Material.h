#pragma once
// How a mesh looks: a colour (alpha below 1 blends), an optional texture, and whether light and fog touch it.
#include <memory>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

namespace engine {

struct Material {
    Vec4 color{1, 1, 1, 1};
    TextureId texture = 0;   // 0: none
    bool unlit = false;      // ignores the lights: flat colour (still fogged)
    Vec3 emission{0, 0, 0};  // added after lighting: glowing parts stand out in the dark and the fog
    bool fog = true;
    bool additive = false;  // blended by adding (glows); implies transparent

    bool transparent() const { return additive || color.a < 0.999f; }

    static std::shared_ptr<Material> Make(const Vec4& color, bool unlit = false) {
        auto m = std::make_shared<Material>();
        m->color = color;
        m->unlit = unlit;
        return m;
    }
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine
