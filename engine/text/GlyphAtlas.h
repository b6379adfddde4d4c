#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace engine::text {

class Font;

// Where one rasterised glyph sits in the atlas, with its placement relative to the pen on the baseline
// (pixels; bearingY is up from the baseline). A glyph with no pixels (a space) has page -1.
struct AtlasGlyph {
    int page = -1;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    int width = 0;
    int height = 0;
    int bearingX = 0;
    int bearingY = 0;
    float advance = 0;
};

// One single-channel (R8) page, rows top to bottom; coverage 0..255.
struct AtlasPage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
    bool dirty = true;     // set whenever pixels change; the renderer clears it after uploading
    uint64_t version = 0;  // grows with every change
};

// Rasterises glyphs on first use and packs them into pages in rows; when a page is full a new one is
// started. Not thread-safe.
class GlyphAtlas {
  public:
    explicit GlyphAtlas(int pageSize = 1024);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // By glyph index as shaping returns it. A glyph larger than a page is given no pixels.
    const AtlasGlyph& Glyph(const Font& font, uint32_t glyphIndex, int pixelSize);
    const AtlasGlyph& GlyphFor(const Font& font, char32_t codepoint, int pixelSize);

    int PageSize() const;
    int PageCount() const;
    const AtlasPage& Page(int index) const;
    void MarkUploaded(int index);
    bool AnyDirty() const;
    // Sum of all page versions: changes whenever any page changes.
    uint64_t Version() const;
    size_t GlyphCount() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::text
