#pragma once
// What the last frame drew.
namespace engine {

struct FrameStats {
    int drawCalls = 0;
    int triangles = 0;
    int culled = 0;  // mesh renderers outside the view
    int fogged = 0;  // mesh renderers wholly past the fog's end, not drawn
    int particles = 0;
};

}  // namespace engine
