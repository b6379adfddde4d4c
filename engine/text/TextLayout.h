#pragma once

#include <string_view>
#include <vector>

#include "engine/text/FontSet.h"
#include "engine/text/Rgba.h"

namespace engine::text {

class GlyphAtlas;

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

// How the characters of the text are ordered.
// Visual: already in drawing order, as ToVisual returns it (the localised texts hand over exactly
//   that). Layout does not reorder again. A paragraph holding right-to-left letters wraps from its
//   right end, so its first words in reading order stay on the top line.
// Logical: reading order. Layout does the right-to-left conversion itself, after wrapping, so mixed
//   texts wrap exactly; never give it text that has been through ToVisual.
// Either way, a text with no right-to-left letter lays out the same.
enum class TextOrder { Visual, Logical };

struct TextLayoutOptions {
    int fontSize = 36;  // pixels
    Rgba color;
    bool bold = false;
    HorizontalAlign horizontal = HorizontalAlign::Left;
    VerticalAlign vertical = VerticalAlign::Top;
    // Alignment offsets are (box - text) x 0, 1/2 or 1, so a zero box aligns around its origin; Middle
    // centres the glyphs' ink rather than the font's line box, the same way in every script.
    float boxWidth = 0;
    float boxHeight = 0;
    bool wordWrap = true;  // at boxWidth, when boxWidth > 0; a word wider than the box is split
    // Multiple of the line height. The sign is ignored: ToVisual keeps lines in reading order, so the
    // negative spacing meant for line-reversing shapers would stack them upside down.
    float lineSpacing = 1;
    bool richText = false;  // <color>, <b>, <size> as ParseRichText reads them
    TextOrder order = TextOrder::Visual;
};

// One glyph to draw, in pixels relative to the box's top-left, y down; uv into atlas page `page`.
struct GlyphQuad {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    int page = 0;
    Rgba color;
};

struct TextLine {
    float x = 0;         // left edge after alignment
    float baseline = 0;  // y of the baseline
    float width = 0;
};

struct TextLayoutResult {
    std::vector<GlyphQuad> quads;
    std::vector<TextLine> lines;
    float width = 0;   // widest line
    float height = 0;  // top of the first line to the descender of the last
};

// Shapes and places the text; rasterises any glyph not yet in the atlas (check its dirty pages after).
// Cost grows with the text; lay out again only when the text or its options change.
TextLayoutResult LayoutText(std::string_view utf8, const TextLayoutOptions& options, const FontSet& fonts,
                            GlyphAtlas& atlas);

}  // namespace engine::text
