#pragma once
// What changed in a covered frame (see OverlayCover) since the picture a buffer of ours still holds, so
// only that rectangle is drawn again: a menu that stands still costs a copy, not the layers of panels,
// dims and texts it is made of. Each batch from the cover on leaves a print (where it can draw, and a hash
// of its vertices, texture, the texture's content version and its clip); batches that differ from the
// held picture's prints damage their old and new places. A different number of batches, another cover
// colour or frame size damages everything. Internal to the render module.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/render/OverlayCover.h"
#include "engine/render/Renderer.h"

namespace engine {

// Pixels [x0, x1) x [y0, y1), origin top-left, y down.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    long long area() const { return empty() ? 0 : (long long)(x1 - x0) * (y1 - y0); }
    PixelRect United(const PixelRect& o) const;
    PixelRect Intersected(const PixelRect& o) const;
    bool operator==(const PixelRect& o) const = default;
};

// The pixels a box of floating-point corners can touch: rasterised triangles stay inside their vertices'
// box (with a pixel to spare each side).
PixelRect PixelsAround(float x0, float y0, float x1, float y1);

// A few rectangles that never overlap (each pixel of them is cleared and drawn once): one added over
// another merges with it, and past `kMaxRects` the two that grow least together merge.
class DamageRegion {
  public:
    static constexpr std::size_t kMaxRects = 4;
    DamageRegion() = default;
    explicit DamageRegion(const PixelRect& r) { Add(r); }
    void Add(const PixelRect& r);
    void Add(const DamageRegion& o);
    DamageRegion Intersected(const PixelRect& frame) const;
    bool empty() const { return rects_.empty(); }
    long long area() const;
    const std::vector<PixelRect>& rects() const { return rects_; }

  private:
    std::vector<PixelRect> rects_;
};

struct TrianglePrint {
    PixelRect bounds;
    std::uint64_t hash = 0;
    bool operator==(const TrianglePrint& o) const = default;
};

struct BatchPrint {
    PixelRect bounds;         // where the batch can draw: its triangles' box within its clip
    std::uint64_t state = 0;  // texture, the texture's version, kind, clip
    std::uint64_t hash = 0;   // the state and every triangle
    std::uint32_t firstTriangle = 0, triangleCount = 0;  // its triangles' prints, in its frame's
};

class OverlayDamage {
  public:
    using TextureVersion = std::function<std::uint64_t(TextureId)>;
    struct Change {
        DamageRegion sinceHeld;  // against the picture last recorded with Hold(); all when none is held
        DamageRegion sinceLast;  // against the frame tracked before; all when that was not a covered one
    };

    // Prints this frame's batches from the cover on and tells what differs; empty where nothing does.
    Change Track(const std::vector<DrawList2D>& lists, const OverlayCover& cover, int width, int height,
                 const TextureVersion& version);
    // The buffer now holds the frame last tracked.
    void Hold();
    // The held picture is gone (drawn over, resized, lost with the GL context).
    void Forget();
    // Also forgets the last frame (one that was not covered was drawn).
    void Reset();
    bool holding() const { return holding_; }

  private:
    struct Frame {
        int width = 0, height = 0;
        Vec4 color{0};
        std::vector<BatchPrint> prints;
        std::vector<TrianglePrint> triangles;  // of all the batches, in order (copies reuse their room)
    };
    static DamageRegion Between(const Frame& was, const Frame& is);
    Frame current_, last_, held_;
    bool holding_ = false, hasLast_ = false;
};

}  // namespace engine
