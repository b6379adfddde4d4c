#pragma once
// Where the overlay hides everything drawn before it: a quad of one opaque, untextured colour over the
// whole frame (a menu's backdrop, a loading screen). Nothing under it can be seen, so neither the 3D view
// nor the overlay's earlier triangles need drawing: the frame is cleared to the quad's colour and the
// overlay goes on from just after it. Internal to the render module.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

namespace engine {

struct OverlayCover {
    bool found = false;
    std::size_t list = 0;  // the list and batch holding the quad
    std::size_t batch = 0;
    std::uint32_t resumeIndex = 0;  // the batch's first index after the quad
    Vec4 color{0, 0, 0, 1};         // what the frame is cleared to
};

// The last such quad of the frame's lists (drawn in order) on a `width` x `height` frame.
OverlayCover FindOverlayCover(const std::vector<DrawList2D>& lists, int width, int height);

}  // namespace engine
