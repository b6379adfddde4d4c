#pragma once
// Sprites drawn by code into one RGBA atlas at start-up: white shapes with anti-aliased edges, tinted
// by the image colour. Generation is deterministic: the same pixels on every run and machine.
#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine::ui {

// A picture: a region of a texture, its size in pixels and, for 9-slicing, its border widths.
struct Sprite {
    TextureId texture = 0;    // 0 with the full uv range: plain white
    Vec2 uvMin{0, 0};         // top-left
    Vec2 uvMax{1, 1};         // bottom-right
    Vec2 size{1, 1};          // pixels
    Vec4 border{0, 0, 0, 0};  // left, bottom, right, top, in pixels
    bool hasBorder() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }
    bool operator==(const Sprite&) const = default;
};

enum class SpriteShape {
    RoundedRect,  // 9-sliced panel
    Circle,
    Ring,
    Star,
    Diamond,
    Lock,
    ArrowLeft,
    ArrowRight,
    ArrowUp,
    Pause,
    Play,
    SoundOn,
    SoundOff,
    Check,
    Gear,
    Home,
    Retry,
    Cart,
    Film,
    Trophy,
    Count
};

const char* SpriteShapeName(SpriteShape shape);

// Coverage (0..1) of a shape at a point of its cell (-kCell/2..kCell/2, y up) when one pixel spans
// `pixelSize` cell units: the same edges as the atlas, at any resolution (icons, large pictures).
float ShapeCoverage(SpriteShape shape, Vec2 cellPoint, float pixelSize);

// Memory for pixels that start out clear: taken zeroed from the system, and a new element is left as the
// zero it already is, so the pages of an atlas nobody writes to are never made resident.
template <class T>
struct ZeroedAllocator {
    using value_type = T;
    ZeroedAllocator() = default;
    template <class U>
    ZeroedAllocator(const ZeroedAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) {
        if (void* p = std::calloc(n, sizeof(T))) return static_cast<T*>(p);
        throw std::bad_alloc();
    }
    void deallocate(T* p, std::size_t) noexcept { std::free(p); }
    template <class U>
    void construct(U*) noexcept {}  // the memory is zero already
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    template <class U>
    bool operator==(const ZeroedAllocator<U>&) const noexcept {
        return true;
    }
};
using AtlasPixels = std::vector<std::uint8_t, ZeroedAllocator<std::uint8_t>>;

// The atlas pixels and where each shape sits in it. A shape's cell is drawn when first wanted, so a
// screen that shows three shapes pays for three; the rest can be drawn later, a few per frame.
class SpriteAtlas {
  public:
    static constexpr int kCell = 128;          // each shape's square, in pixels
    static constexpr int kGutter = 4;          // empty pixels between cells, against filtering bleed
    static constexpr int kSize = 1024;         // atlas width and height
    static constexpr float kPanelRadius = 40;  // corner radius of RoundedRect, also its border

    // Draws every shape; texture ids stay 0 until Upload.
    static SpriteAtlas Generate();
    // An atlas with no shape drawn yet.
    static SpriteAtlas Blank();

    bool Has(SpriteShape shape) const;
    // Draws the shape's cell (nothing when it is there already).
    void Draw(SpriteShape shape);
    // Takes the shape's cell from an atlas that has it drawn.
    void CopyShape(const SpriteAtlas& from, SpriteShape shape);
    // The coverage of the shape's cell alone (kCell rows of kCell alpha bytes; a cell's colour is white
    // throughout), empty when it is not drawn; PutCell takes such a cell back (nothing when the shape is
    // drawn already or the cell has the wrong size).
    std::vector<std::uint8_t> CellAlpha(SpriteShape shape) const;
    void PutCell(SpriteShape shape, const std::vector<std::uint8_t>& alpha);
    // Counts the shape as there without drawing it, for an engine that shows no overlay (a headless run):
    // its Sprite is the same, its cell stays clear and nothing needs uploading.
    void Reserve(SpriteShape shape);

    const AtlasPixels& pixels() const { return pixels_; }  // RGBA rows, top first
    Sprite Get(SpriteShape shape) const;
    // Coverage (alpha 0..255) of a shape at a pixel of its cell, for checks.
    std::uint8_t AlphaAt(SpriteShape shape, int x, int y) const;
    // Gives the atlas to the renderer, or the cells drawn since the last upload to its texture; every
    // Sprite taken afterwards carries the texture.
    void Upload(Renderer& renderer);
    TextureId texture() const { return texture_; }
    bool dirty() const { return dirty_; }

  private:
    AtlasPixels pixels_;       // only ever sized once, from fresh (zeroed) memory
    std::uint32_t drawn_ = 0;  // one bit per shape
    bool dirty_ = false;
    TextureId texture_ = 0;
};

}  // namespace engine::ui
