#pragma once
// What a player would see as a broken screen: two controls on top of each other, a control cut by the
// window's edge, or a text that does not fit its box. Read from the drawn tree of a canvas, below one
// root, after a frame; controls hidden by a faded group, an inactive object or a clipping mask are
// not seen.
#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "engine/text/TextLayout.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiService.h"
#include "game/gameplay_ui/TextShadow.h"

namespace tapway::scenario {

struct SeenControl {
    engine::Object* object = nullptr;
    engine::ui::Rect rect;  // canvas units: a button's rect, a text's ink
    bool button = false;
    std::string path;
};

inline std::string PathOf(const engine::Object& o, const engine::Object& root) {
    std::string path = o.name();
    for (const engine::Transform* t = o.transform().parent(); t && &t->gameObject() != &root; t = t->parent())
        path = t->gameObject().name() + "/" + path;
    return path;
}

inline bool IsBelow(const engine::Object& o, const engine::Object& ancestor) {
    for (const engine::Transform* t = &o.transform(); t; t = t->parent())
        if (&t->gameObject() == &ancestor) return true;
    return false;
}

inline std::string Describe(const engine::ui::Rect& r) {
    std::ostringstream s;
    s << "[" << std::lround(r.min.x) << "," << std::lround(r.min.y) << " " << std::lround(r.width()) << "x"
      << std::lround(r.height()) << "]";
    return s.str();
}

// Where a text's glyphs are drawn, laid out in `box` (canvas units) as the text itself lays out.
inline engine::ui::Rect InkOf(const engine::ui::Text& text, const engine::ui::Rect& box,
                              float pixelsPerUnit) {
    engine::ui::UiService& ui = *engine::ui::UiService::Get();
    const engine::text::FontSet* fonts = text.font ? text.font.get() : ui.Fonts();
    if (!fonts) return {box.center(), box.center()};
    const int pixelSize = std::max(1, int(std::lround(float(text.fontSize) * pixelsPerUnit)));
    const float scale = float(pixelSize) / float(std::max(1, text.fontSize));
    engine::text::TextLayoutOptions options;
    options.fontSize = pixelSize;
    options.bold = text.bold;
    options.horizontal = text.horizontalAlign;
    options.vertical = text.verticalAlign;
    options.boxWidth = box.width() * scale;
    options.boxHeight = box.height() * scale;
    options.wordWrap = text.wordWrap;
    options.lineSpacing = text.lineSpacing;
    options.richText = text.richText;
    options.order = text.order;
    const engine::text::TextLayoutResult r =
        engine::text::LayoutText(text.text, options, *fonts, *ui.Atlas());
    if (r.quads.empty()) return {box.center(), box.center()};
    engine::Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (const engine::text::GlyphQuad& q : r.quads) {
        lo = glm::min(lo, engine::Vec2(q.x0, q.y0));
        hi = glm::max(hi, engine::Vec2(q.x1, q.y1));
    }
    // Layout pixels from the box's top-left, y down -> canvas units, y up.
    return {{box.min.x + lo.x / scale, box.max.y - hi.y / scale},
            {box.min.x + hi.x / scale, box.max.y - lo.y / scale}};
}

// The faults seen below `root`, one line each; empty when the screen is whole.
inline std::vector<std::string> LayoutFaults(engine::ui::Canvas& canvas, engine::Object& root) {
    using namespace engine::ui;
    constexpr float kSlack = 1.5f;  // canvas units of rounding allowed at every edge
    std::vector<std::string> faults;
    std::vector<SeenControl> seen;
    const Rect window = canvas.CanvasRect();
    UiService& ui = *UiService::Get();
    ui.Walk(canvas, [&](const UiNode& n) {
        // Faded out, but a group below that ignores its parents may still be seen.
        if (n.alpha <= 0.01f) return true;
        engine::Object& o = *n.object;
        if (!IsBelow(o, root) && !IsBelow(root, o)) return false;
        if (!IsBelow(o, root)) return true;
        const Rect r = n.layout.CanvasRect();
        if (n.clip) {
            const Rect visible = n.clip->Intersect(r);
            if (visible.empty()) return false;  // scrolled or clipped out of sight
        }
        auto* text = o.GetComponent<Text>();
        const bool shownText = text && text->enabled() && !text->text.empty() &&
                               text->color.a * n.alpha > 0.01f && !o.GetComponent<TextShadow>();
        auto* control = o.GetComponent<Selectable>();
        const bool shownControl = control && control->enabled();
        if (!shownText && !shownControl) return true;
        const std::string path = PathOf(o, root);
        const bool inside = r.min.x >= window.min.x - kSlack && r.min.y >= window.min.y - kSlack &&
                            r.max.x <= window.max.x + kSlack && r.max.y <= window.max.y + kSlack;
        const bool clipped =
            n.clip && (r.min.x < n.clip->min.x - kSlack || r.min.y < n.clip->min.y - kSlack ||
                       r.max.x > n.clip->max.x + kSlack || r.max.y > n.clip->max.y + kSlack);
        if (!inside)
            faults.push_back("outside the window: " + path + " " + Describe(r));
        else if (clipped)
            faults.push_back("cut by its mask: " + path + " " + Describe(r));
        // A tap area over the whole window lies under everything by design.
        const bool surface = r.width() >= window.width() - kSlack && r.height() >= window.height() - kSlack;
        if (shownControl && !surface) seen.push_back({&o, r, true, path});
        if (shownText) {
            const engine::Vec2 need = text->MeasureIn(r.size());
            const engine::Vec2 needOneLine = text->MeasureIn({0, 0});
            const Rect ink = InkOf(*text, r, canvas.ScaleFactor());
            // A label fills the box it was made in; a language's offset may nudge it inside that box.
            Rect box = r;
            const RectTransform& own = *o.GetComponent<RectTransform>();
            if (own.anchorMin == engine::Vec2(0, 0) && own.anchorMax == engine::Vec2(1, 1))
                if (RectTransform* holder = own.parentRect()) box = holder->CanvasRect();
            const bool tooWide = text->wordWrap ? false : need.x > r.width() + kSlack;
            const bool tooHigh = ink.min.y < box.min.y - kSlack || ink.max.y > box.max.y + kSlack;
            // A wrapped text splits a word only when the word alone is wider than the box.
            bool splitWord = false;
            if (text->wordWrap && needOneLine.x > r.width() + kSlack) {
                const std::string whole = text->text;
                text->wordWrap = false;
                std::istringstream words(whole);
                for (std::string w; words >> w;) {
                    text->text = w;
                    if (text->MeasureIn({0, 0}).x > r.width() + kSlack) splitWord = true;
                }
                text->text = whole;
                text->wordWrap = true;
            }
            if (tooWide || tooHigh || splitWord) {
                std::ostringstream s;
                s << "text larger than its box: " << path << " \"" << text->text << "\" needs "
                  << std::lround(need.x) << "x" << std::lround(need.y) << ", ink " << Describe(ink) << ", in "
                  << Describe(r);
                faults.push_back(s.str());
            }
            seen.push_back({&o, ink, false, path});
        }
        return true;
    });
    for (size_t i = 0; i < seen.size(); ++i)
        for (size_t j = i + 1; j < seen.size(); ++j) {
            const SeenControl& a = seen[i];
            const SeenControl& b = seen[j];
            // A button's own label and icon sit on it by design.
            if (IsBelow(*a.object, *b.object) || IsBelow(*b.object, *a.object)) continue;
            const Rect both = a.rect.Intersect(b.rect);
            if (both.width() > kSlack && both.height() > kSlack)
                faults.push_back("overlap: " + a.path + " " + Describe(a.rect) + " and " + b.path + " " +
                                 Describe(b.rect));
        }
    return faults;
}

}  // namespace tapway::scenario
