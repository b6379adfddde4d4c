/*
 * Draws glyphs on first request and packs them into square pages of 8-bit coverage, caching each
 * by font id, glyph index and pixel size. A new glyph goes onto the last page, marks it dirty and
 * raises its version. Whoever uploads the pages can test AnyDirty, read each dirty Page and then
 * call MarkUploaded. Nothing is evicted, so page numbers and texture coordinates stay valid for
 * the atlas's life.
 */
#include "engine/text/GlyphAtlas.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <unordered_map>

#include "engine/text/detail/FontImpl.h"

namespace engine::text {

namespace {
constexpr int kPadding = 1;  // keeps bilinear sampling from bleeding into a neighbour

struct GlyphKey {
    uint64_t font;
    uint32_t glyph;
    int size;
    bool operator==(const GlyphKey&) const = default;
};

struct GlyphKeyHash {
    size_t operator()(const GlyphKey& k) const {
        size_t h = std::hash<uint64_t>()(k.font);
        // The shift keeps the glyph index clear of sizes below 65536. A collision costs only time,
        // since equality compares all three fields.
        h ^= std::hash<uint64_t>()((uint64_t(k.glyph) << 16) ^ uint64_t(k.size)) + 0x9e3779b97f4a7c15ULL +
             (h << 6) + (h >> 2);
        return h;
    }
};
}  // namespace

struct GlyphAtlas::Impl {
    int pageSize;
    std::vector<AtlasPage> pages;
    std::unordered_map<GlyphKey, AtlasGlyph, GlyphKeyHash> glyphs;
    // Shelf packing state of the last page.
    int penX = 0;
    int shelfY = 0;
    int shelfHeight = 0;

    // The pen starts one padding in from the top and left edges. Earlier pages are never packed
    // again, even if they have room.
    void NewPage() {
        AtlasPage page;
        page.width = pageSize;
        page.height = pageSize;
        page.pixels.assign(static_cast<size_t>(pageSize) * pageSize, 0);
        page.dirty = true;
        page.version = 1;
        pages.push_back(std::move(page));
        penX = kPadding;
        shelfY = kPadding;
        shelfHeight = 0;
    }

    // Finds room for w x h on the last page (or a new one); false when it can never fit.
    bool Place(int w, int h, int* page, int* x, int* y) {
        // Counts padding on both sides, so whatever passes is sure to fit on a fresh page.
        if (w + 2 * kPadding > pageSize || h + 2 * kPadding > pageSize) return false;
        if (pages.empty()) NewPage();
        // On a 16-pixel page, glyphs 5 wide and 6 high go at x 1 and 7. The pen is then at 13, and
        // 13 + 5 + 1 exceeds 16, so the third starts a new shelf at y = 1 + 6 + 1 = 8.
        if (penX + w + kPadding > pageSize) {
            shelfY += shelfHeight + kPadding;
            penX = kPadding;
            shelfHeight = 0;
        }
        // Checked after the shelf step, because that may have moved `shelfY` too far down; it also
        // catches a glyph too tall for the room left.
        if (shelfY + h + kPadding > pageSize) NewPage();
        *page = static_cast<int>(pages.size()) - 1;
        *x = penX;
        *y = shelfY;
        penX += w + kPadding;
        shelfHeight = std::max(shelfHeight, h);
        return true;
    }
};

GlyphAtlas::GlyphAtlas(int pageSize) : impl_(std::make_unique<Impl>()) {
    impl_->pageSize = std::max(16, pageSize);
}

GlyphAtlas::~GlyphAtlas() = default;

const AtlasGlyph& GlyphAtlas::Glyph(const Font& font, uint32_t glyphIndex, int pixelSize) {
    // Clamped before the key is built, as UseSize clamps too, so sizes 0 and 1 share one entry.
    pixelSize = std::max(1, pixelSize);
    const GlyphKey key{font.Id(), glyphIndex, pixelSize};
    if (auto it = impl_->glyphs.find(key); it != impl_->glyphs.end()) return it->second;

    AtlasGlyph out;
    Font::Impl& f = font.GetImpl();
    f.UseSize(pixelSize);
    if (FT_Load_Glyph(f.face, glyphIndex, FT_LOAD_DEFAULT) == 0 &&
        FT_Render_Glyph(f.face->glyph, FT_RENDER_MODE_NORMAL) == 0) {
        const FT_GlyphSlot slot = f.face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        out.advance = static_cast<float>(slot->advance.x) / 64.0f;
        out.bearingX = slot->bitmap_left;
        out.bearingY = slot->bitmap_top;
        const int w = static_cast<int>(bitmap.width);
        const int h = static_cast<int>(bitmap.rows);
        int page = 0, x = 0, y = 0;
        // A space has no pixels but keeps its advance. It takes no room on a page, and neither
        // does a glyph too large for one.
        if (w > 0 && h > 0 && bitmap.pixel_mode == FT_PIXEL_MODE_GRAY && impl_->Place(w, h, &page, &x, &y)) {
            AtlasPage& target = impl_->pages[page];
            for (int row = 0; row < h; ++row) {
                // Rows are copied one by one because the bitmap's pitch may differ from its width.
                const uint8_t* src = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
                std::memcpy(&target.pixels[static_cast<size_t>(y + row) * target.width + x], src, w);
            }
            target.dirty = true;
            ++target.version;
            const float size = static_cast<float>(impl_->pageSize);
            out.page = page;
            out.width = w;
            out.height = h;
            // Fractions of the page: x 64 on a 512-pixel page gives 0.125.
            out.u0 = x / size;
            out.v0 = y / size;
            out.u1 = (x + w) / size;
            out.v1 = (y + h) / size;
        }
    }
    // Failures are cached as well, so they are not tried again on each request. The returned
    // reference survives later insertions, since rehashing an unordered_map does not move its
    // elements.
    return impl_->glyphs.emplace(key, out).first->second;
}

// Characters the font lacks all map to index 0 and so share one cached glyph per size.
const AtlasGlyph& GlyphAtlas::GlyphFor(const Font& font, char32_t codepoint, int pixelSize) {
    return Glyph(font, font.GlyphIndex(codepoint), pixelSize);
}

int GlyphAtlas::PageSize() const { return impl_->pageSize; }
int GlyphAtlas::PageCount() const { return static_cast<int>(impl_->pages.size()); }

const AtlasPage& GlyphAtlas::Page(int index) const {
    assert(index >= 0 && index < PageCount());
    return impl_->pages[index];
}

// Clears the flag but leaves the version alone; the next glyph placed on the page sets the flag
// again.
void GlyphAtlas::MarkUploaded(int index) {
    if (index >= 0 && index < PageCount()) impl_->pages[index].dirty = false;
}

bool GlyphAtlas::AnyDirty() const {
    return std::any_of(impl_->pages.begin(), impl_->pages.end(), [](const AtlasPage& p) { return p.dirty; });
}

// Pages are never removed and their versions only rise, so the sum changes with every glyph
// placed: one page at 3 plus a new page with its first glyph, at 2, gives 5.
uint64_t GlyphAtlas::Version() const {
    uint64_t sum = 0;
    for (const AtlasPage& p : impl_->pages) sum += p.version;
    return sum;
}

size_t GlyphAtlas::GlyphCount() const { return impl_->glyphs.size(); }

}  // namespace engine::text
