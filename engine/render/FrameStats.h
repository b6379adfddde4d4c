#pragma once
// What the last frame drew.
namespace engine {

struct FrameStats {
    int drawCalls = 0;
    int triangles = 0;
    int culled = 0;  // mesh renderers outside the view
    int fogged = 0;  // mesh renderers wholly past the fog's end, not drawn
    int particles = 0;
    int covered = 0;     // mesh renderers in view but hidden under an opaque overlay, not drawn
    int keptFrames = 0;  // 1 when nothing had changed and the kept picture was shown again
};

}  // namespace engine
