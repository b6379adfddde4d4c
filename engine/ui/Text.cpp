/*
 * Lays a label's text out at the pixel size it will be shown at and turns the resulting glyph
 * quads into canvas geometry. EnsureLayout keeps one cached result together with the settings that
 * produced it; Populate and preferredSize both go through that cache, while MeasureIn lays out
 * separately and leaves it alone. Layout works in pixels, and dividing by the layout scale brings
 * results back to canvas units.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiService.h"

namespace engine::ui {

bool Text::EnsureLayout(UiService* service, float pixelsPerUnit, Vec2 boxUnits) {
    if (!service) return false;
    const text::FontSet* fonts = font ? font.get() : service->Fonts();
    text::GlyphAtlas* atlas = service->Atlas();
    if (!fonts || !atlas) return false;
    Key k;
    k.text = text;
    // Glyphs are rasterised at the pixel size they are shown at, so they stay sharp on any screen.
    k.pixelSize = std::max(1, int(std::lround(float(fontSize) * pixelsPerUnit)));
    k.bold = bold;
    k.horizontal = int(horizontalAlign);
    k.vertical = int(verticalAlign);
    k.wordWrap = wordWrap;
    k.richText = richText;
    k.lineSpacing = lineSpacing;
    k.order = int(order);
    k.font = fonts;
    k.box = boxUnits;
    // Colour tags bake the label's colour into the quads, so it becomes part of the key. Without
    // tags Populate multiplies the colour in, and changing it needs no new layout.
    const bool colourTags = richText && text.find("<color=") != std::string::npos;
    if (colourTags) k.color = color;
    if (laidOut_ && k == key_) return true;

    text::TextLayoutOptions options;
    // The scale comes from the rounded pixel size, not from pixelsPerUnit, so box and glyphs
    // agree: size 15 at 1.5 gives 22.5, rounded to 23, a scale of 1.533, and a 100-unit box
    // becomes 153.3 pixels wide.
    const float scale = float(k.pixelSize) / float(std::max(1, fontSize));
    options.fontSize = k.pixelSize;
    options.color = colourTags ? text::Rgba{color.r, color.g, color.b, color.a} : text::Rgba{};
    options.bold = bold;
    options.horizontal = horizontalAlign;
    options.vertical = verticalAlign;
    options.boxWidth = boxUnits.x * scale;
    options.boxHeight = boxUnits.y * scale;
    options.wordWrap = wordWrap;
    options.lineSpacing = lineSpacing;
    options.richText = richText;
    options.order = order;
    layout_ = text::LayoutText(text, options, *fonts, *atlas);
    layoutScale_ = scale;
    colourTags_ = colourTags;
    key_ = std::move(k);
    laidOut_ = true;
    ++layoutCount_;
    return true;
}

void Text::Populate(DrawContext& ctx) {
    const Rect& local = ctx.layout.local;
    if (text.empty() || !EnsureLayout(ctx.service, ctx.pixelsPerUnit, local.size())) return;
    const bool colourTags = colourTags_;
    const Vec4 base = DrawColor(ctx.alpha);
    for (const text::GlyphQuad& q : layout_.quads) {
        Vec4 c = colourTags ? Vec4(q.color.r, q.color.g, q.color.b, q.color.a) * tint
                            : Vec4(q.color.r, q.color.g, q.color.b, q.color.a) * base;
        // The tint alone lacks the group alpha, which DrawColor was given for the untagged case.
        if (colourTags) c.a *= ctx.alpha;
        if (c.a <= 0) continue;
        // Layout pixels from the box's top-left, y down -> this rect's space, y up.
        const Rect glyphLocal{{local.min.x + q.x0 / layoutScale_, local.max.y - q.y1 / layoutScale_},
                              {local.min.x + q.x1 / layoutScale_, local.max.y - q.y0 / layoutScale_}};
        // With local.max.y 50 and a layout scale of 2, a quad from y0 10 to y1 30 spans 35 to 45
        // here, before toCanvas maps it.
        ctx.mesh.Quad(ctx.service->GlyphPageTexture(q.page), true, ctx.layout.toCanvas.Apply(glyphLocal),
                      {q.u0, q.v0}, {q.u1, q.v1}, c);
    }
}

Vec2 Text::preferredSize() {
    UiService* service = UiService::Get();
    Canvas* canvas = Canvas::RootOf(gameObject());
    auto* rt = GetComponent<RectTransform>();
    const float ppu = canvas ? canvas->ScaleFactor() : 1;
    if (!EnsureLayout(service, ppu, rt ? rt->size() : Vec2(0))) return {0, 0};
    return Vec2(layout_.width, layout_.height) / layoutScale_;
}

Vec2 Text::MeasureIn(Vec2 box) const {
    UiService* service = UiService::Get();
    if (!service || text.empty()) return {0, 0};
    const text::FontSet* fonts = font ? font.get() : service->Fonts();
    text::GlyphAtlas* atlas = service->Atlas();
    if (!fonts || !atlas) return {0, 0};
    // Measured at the size it is drawn at, so hinting rounds the same way.
    Canvas* canvas = Canvas::RootOf(gameObject());
    const float ppu = canvas ? canvas->ScaleFactor() : 1;
    const int pixelSize = std::max(1, int(std::lround(float(fontSize) * ppu)));
    const float scale = float(pixelSize) / float(std::max(1, fontSize));
    text::TextLayoutOptions options;
    options.fontSize = pixelSize;
    options.bold = bold;
    // The width is 0 when the text does not wrap, and box.y is never read, so the wrapping width
    // is all that the box contributes.
    options.boxWidth = wordWrap ? box.x * scale : 0;
    options.boxHeight = 0;
    options.wordWrap = wordWrap;
    options.lineSpacing = lineSpacing;
    options.richText = richText;
    options.order = order;
    const text::TextLayoutResult r = text::LayoutText(text, options, *fonts, *atlas);
    return Vec2(r.width, r.height) / scale;
}

}  // namespace engine::ui
