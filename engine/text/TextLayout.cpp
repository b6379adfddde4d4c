/*
 * Turns UTF-8 text into coloured, textured glyph quads placed inside a box. The text is decoded
 * into characters that carry an index into one style table, split into paragraphs at line breaks,
 * and cut into lines by measured width. Each line is put into drawing order and shaped with
 * HarfBuzz, and only then, with the line metrics known, are baselines set and glyphs fetched from
 * the atlas. The style table ties the stages together: it is filled before shaping starts, and the
 * same index later gives a quad its colour. Coordinates are pixels with y down from the top of the
 * box.
 */
#include "engine/text/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/text/GlyphAtlas.h"
#include "engine/text/RichText.h"
#include "engine/text/Utf8.h"
#include "engine/text/detail/BidiParagraph.h"
#include "engine/text/detail/FontImpl.h"

namespace engine::text {

namespace {

// A span's style with its optional fields already filled in from the layout options, so later
// stages need no fallback.
struct ResolvedStyle {
    Rgba color;
    bool bold = false;
    int size = 0;
};

// One character and its index in the style table. An index and not a pointer, because the table
// may still grow while items are being added.
struct Item {
    char32_t c;
    int style;
};

// `glyph` is an index within `font`, not a character, so the two belong together. `yOffset` counts
// upwards, against the layout's y.
struct ShapedGlyph {
    const Font* font;
    uint32_t glyph;
    int size;
    float advance;
    float xOffset;
    float yOffset;
    int style;
};

bool IsCombiningMark(char32_t c) {
    const hb_unicode_general_category_t cat = hb_unicode_general_category(hb_unicode_funcs_get_default(), c);
    return cat == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK ||
           cat == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK ||
           cat == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK;
}

// The conversion leaves marks after their right-to-left base letter; the fonts place such marks
// as a right-to-left shaper would leave them, before the base in drawing order.
std::vector<Item> MarksBeforeRightToLeftBase(const std::vector<Item>& items) {
    std::vector<Item> out(items);
    size_t i = 0;
    while (i < out.size()) {
        if (!detail::IsRightToLeftLetter(out[i].c)) {
            ++i;
            continue;
        }
        size_t end = i + 1;
        while (end < out.size() && IsCombiningMark(out[end].c)) ++end;
        // Reverses the letter together with its marks: a letter at 3 with marks at 4 and 5 gives
        // end = 6, and the letter ends up at 5 with the later mark first.
        if (end > i + 1)
            std::reverse(out.begin() + static_cast<std::ptrdiff_t>(i),
                         out.begin() + static_cast<std::ptrdiff_t>(end));
        i = end;
    }
    return out;
}

class Shaper {
  public:
    // Fonts and styles are kept by reference, so both must outlive the shaper.
    Shaper(const FontSet& fonts, const std::vector<ResolvedStyle>& styles)
        : fonts_(fonts), styles_(styles), buffer_(hb_buffer_create()) {}
    ~Shaper() { hb_buffer_destroy(buffer_); }
    // The destructor releases the HarfBuzz buffer, so a copy would release it twice.
    Shaper(const Shaper&) = delete;
    Shaper& operator=(const Shaper&) = delete;

    // Items must be in drawing order; they are shaped left to right.
    std::vector<ShapedGlyph> Shape(const std::vector<Item>& visualItems) {
        const std::vector<Item> items = MarksBeforeRightToLeftBase(visualItems);
        std::vector<ShapedGlyph> out;
        const Font* previous = nullptr;
        // Fonts are chosen for all items before any shaping, since a run's end depends on the font
        // of the item after it.
        std::vector<const Font*> chosen(items.size());
        for (size_t i = 0; i < items.size(); ++i) {
            const Item& item = items[i];
            const bool bold = styles_[item.style].bold;
            const Font* font = nullptr;
            // A mark stays with its base letter's font when that font can draw it.
            if (previous && IsCombiningMark(item.c) && previous->HasGlyph(item.c)) font = previous;
            if (!font) font = fonts_.FontFor(item.c, bold);
            // No font of the chain has the character: the primary font draws its missing-glyph
            // shape instead.
            if (!font) font = fonts_.Primary();
            chosen[i] = font;
            previous = font;
        }
        // Cuts the items into the longest runs of one font and size. Colour does not end a run, so
        // kerning and ligatures still work across a colour change.
        size_t start = 0;
        while (start < items.size()) {
            size_t end = start + 1;
            const int size = styles_[items[start].style].size;
            while (end < items.size() && chosen[end] == chosen[start] &&
                   styles_[items[end].style].size == size) {
                ++end;
            }
            ShapeRun(items, start, end, chosen[start], size, out);
            start = end;
        }
        return out;
    }

    // Shapes the items in full, so kerning and ligatures count in the width. Each call costs a
    // whole shaping pass.
    float Measure(const std::vector<Item>& items) {
        float width = 0;
        for (const ShapedGlyph& g : Shape(items)) width += g.advance;
        return width;
    }

  private:
    void ShapeRun(const std::vector<Item>& items, size_t start, size_t end, const Font* font, int size,
                  std::vector<ShapedGlyph>& out) {
        if (!font) return;
        // Clearing also resets direction, script and language, which is why each run sets them
        // again before shaping.
        hb_buffer_clear_contents(buffer_);
        hb_buffer_set_content_type(buffer_, HB_BUFFER_CONTENT_TYPE_UNICODE);
        hb_script_t script = HB_SCRIPT_COMMON;
        hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
        for (size_t i = start; i < end; ++i) {
            // The item's index goes in as its cluster value, the only way back from a shaped glyph
            // to its style. When characters merge into one glyph, the lowest index stays, so a
            // ligature takes its first character's colour.
            hb_buffer_add(buffer_, items[i].c, static_cast<unsigned>(i));
            const hb_script_t s = hb_unicode_script(unicode, items[i].c);
            // The first character with a script of its own decides for the run; spaces,
            // punctuation and marks do not. A bracket before a Devanagari letter still gives
            // Devanagari.
            if (script == HB_SCRIPT_COMMON && s != HB_SCRIPT_COMMON && s != HB_SCRIPT_INHERITED &&
                s != HB_SCRIPT_UNKNOWN) {
                script = s;
            }
        }
        // Right-to-left text arrives already reordered and joined: shape it as plain left-to-right.
        if (hb_script_get_horizontal_direction(script) == HB_DIRECTION_RTL) script = HB_SCRIPT_COMMON;
        hb_buffer_set_direction(buffer_, HB_DIRECTION_LTR);
        hb_buffer_set_script(buffer_, script);
        hb_buffer_set_language(buffer_, hb_language_get_default());
        Font::Impl& impl = font->GetImpl();
        // The Impl belongs to the font and not to the run, so the size is set right before
        // shaping; an earlier run may have used another.
        impl.UseSize(size);
        hb_shape(impl.hbFont, buffer_, nullptr, 0);
        unsigned count = 0;
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer_, &count);
        const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer_, &count);
        for (unsigned i = 0; i < count; ++i) {
            // After shaping, `codepoint` holds the glyph index. Positions come in 64ths of a
            // pixel: an advance of 704 is 11 pixels.
            out.push_back({font, info[i].codepoint, size, pos[i].x_advance / 64.0f, pos[i].x_offset / 64.0f,
                           pos[i].y_offset / 64.0f, items[info[i].cluster].style});
        }
    }

    const FontSet& fonts_;
    const std::vector<ResolvedStyle>& styles_;
    hb_buffer_t* buffer_;
};

struct Range {
    int start;
    int end;
};

// Copies the half-open range without the characters that must not be drawn. Positions in the copy
// may therefore differ from those in `items`; ranges are to be kept in terms of the full array.
std::vector<Item> Slice(const std::vector<Item>& items, Range r) {
    std::vector<Item> out;
    for (int i = r.start; i < r.end; ++i) {
        if (!detail::IsDroppedAfterShaping(items[i].c)) out.push_back(items[i]);
    }
    return out;
}

// Non-space runs; one wider than the box is cut into pieces that fit, filled from the reading side.
std::vector<Range> Words(const std::vector<Item>& items, Shaper& shaper, float width, bool fromRight) {
    std::vector<Range> words;
    const int n = static_cast<int>(items.size());
    int i = 0;
    while (i < n) {
        while (i < n && items[i].c == U' ') ++i;
        if (i >= n) break;
        int j = i;
        while (j < n && items[j].c != U' ') ++j;
        std::vector<Range> pieces;
        if (shaper.Measure(Slice(items, {i, j})) <= width) {
            pieces.push_back({i, j});
        } else if (!fromRight) {
            int s = i;
            while (s < j) {
                // A piece takes at least one character, even one wider than the box, so the loop
                // moves on. With 10-pixel characters and a width of 35, eight characters give
                // {0,3}, {3,6}, {6,8}.
                int e = s + 1;
                while (e < j && shaper.Measure(Slice(items, {s, e + 1})) <= width) ++e;
                pieces.push_back({s, e});
                s = e;
            }
        } else {
            int e = j;
            while (e > i) {
                int s = e - 1;
                while (s > i && shaper.Measure(Slice(items, {s - 1, e})) <= width) --s;
                // Pieces are found from the right but inserted at the front, since line breaking
                // needs words in array order. The same eight characters give {0,2}, {2,5}, {5,8}:
                // the short piece is the one read last.
                pieces.insert(pieces.begin(), Range{s, e});
                e = s;
            }
        }
        words.insert(words.end(), pieces.begin(), pieces.end());
        i = j;
    }
    return words;
}

// Lines of a paragraph, top first, as ranges of its items.
std::vector<Range> BreakLines(const std::vector<Item>& items, Shaper& shaper, float width, bool wrap,
                              bool fromRight) {
    const int n = static_cast<int>(items.size());
    // An empty paragraph still gives one empty line, which keeps blank lines in the text. A box
    // without width turns wrapping off.
    if (!wrap || width <= 0 || n == 0) return {{0, n}};
    const std::vector<Range> words = Words(items, shaper, width, fromRight);
    // A paragraph of nothing but spaces stays one line, however wide.
    if (words.empty()) return {{0, n}};
    const int count = static_cast<int>(words.size());
    std::vector<std::pair<int, int>> spans;  // first and last word of each line, in array order
    // Words are taken in reading order, from the end of the array when reading from the right, so
    // the first span found is the top line.
    int first = fromRight ? count - 1 : 0;
    int last = first;
    const int step = fromRight ? -1 : 1;
    for (int w = first + step; w >= 0 && w < count; w += step) {
        const int lo = std::min(first, w);
        const int hi = std::max(last, w);
        // Measures the whole candidate line anew, inner spaces included, rather than adding up
        // word widths, which would miss kerning between them.
        if (shaper.Measure(Slice(items, {words[lo].start, words[hi].end})) <= width) {
            first = lo;
            last = hi;
        } else {
            spans.push_back({first, last});
            first = last = w;
        }
    }
    spans.push_back({first, last});
    std::vector<Range> lines;
    for (const auto& [a, b] : spans) {
        // The text's own leading and trailing spaces stay; spaces at a wrap go.
        const int s = a == 0 ? 0 : words[a].start;
        // For "ab cd " broken after "ab", the words are {0,2} and {3,5} and n is 6, so the lines
        // are {0,2} and {3,6}: the space at 2 is in neither, the last one is kept.
        const int e = b == count - 1 ? n : words[b].end;
        lines.push_back({s, e});
    }
    return lines;
}

// A shaped line with the largest metrics among the fonts and sizes it uses.
struct PlacedLine {
    std::vector<ShapedGlyph> glyphs;
    float width = 0;
    float ascender = 0;
    float descender = 0;
    float lineHeight = 0;
};

}  // namespace

// Without any font the result is empty. Otherwise there is at least one line, even for an empty
// text, and glyphs not yet in the atlas are rasterised into it.
TextLayoutResult LayoutText(std::string_view utf8, const TextLayoutOptions& options, const FontSet& fonts,
                            GlyphAtlas& atlas) {
    TextLayoutResult result;
    const Font* primary = fonts.Primary();
    if (!primary) return result;

    std::vector<ResolvedStyle> styles;
    // Starts with one paragraph and gains one per line break, so "a\n" has two, the second empty.
    std::vector<std::vector<Item>> paragraphs(1);
    auto append = [&](std::string_view text, ResolvedStyle style) {
        styles.push_back(style);
        const int index = static_cast<int>(styles.size()) - 1;
        for (char32_t c : DecodeUtf8(text)) {
            // Dropped so that a carriage return plus line feed counts as one break.
            if (c == U'\r') continue;
            if (c == U'\n') {
                paragraphs.emplace_back();
                continue;
            }
            if (c == U'\t') c = U' ';
            paragraphs.back().push_back({c, index});
        }
    };
    const int baseSize = std::max(1, options.fontSize);
    if (options.richText) {
        for (const StyledSpan& span : ParseRichText(utf8)) {
            append(span.text, {span.style.color.value_or(options.color), options.bold || span.style.bold,
                               span.style.size.value_or(baseSize)});
        }
    } else {
        append(utf8, {options.color, options.bold, baseSize});
    }
    if (styles.empty()) styles.push_back({options.color, options.bold, baseSize});

    Shaper shaper(fonts, styles);
    std::vector<PlacedLine> lines;
    for (std::vector<Item>& paragraph : paragraphs) {
        std::vector<std::vector<Item>> visualLines;
        if (options.order == TextOrder::Logical) {
            std::u32string chars;
            for (const Item& it : paragraph) chars.push_back(it.c);
            // Lines are broken in logical order and reordered one by one afterwards. Reordering
            // the whole paragraph first would put the end of a right-to-left text on the top line.
            const detail::BidiParagraph bidi = detail::AnalyseParagraph(chars);
            // Joined forms replace the characters in place, so an index means the same character
            // in `paragraph` and in `bidi`. Dropped characters must stay until the line is built.
            for (size_t i = 0; i < paragraph.size(); ++i) paragraph[i].c = bidi.shaped[i];
            for (Range r : BreakLines(paragraph, shaper, options.boxWidth, options.wordWrap, false)) {
                std::vector<Item> line;
                for (int index : detail::ReorderLine(bidi, r.start, r.end)) {
                    if (!detail::IsDroppedAfterShaping(paragraph[index].c)) line.push_back(paragraph[index]);
                }
                visualLines.push_back(std::move(line));
            }
        } else {
            // The text is already in drawing order, so one right-to-left letter makes the
            // paragraph fill its lines from the right, where its reading begins.
            const bool fromRight = std::any_of(paragraph.begin(), paragraph.end(), [](const Item& it) {
                return detail::IsRightToLeftLetter(it.c);
            });
            for (Range r : BreakLines(paragraph, shaper, options.boxWidth, options.wordWrap, fromRight)) {
                visualLines.push_back(Slice(paragraph, r));
            }
        }
        for (std::vector<Item>& items : visualLines) {
            PlacedLine line;
            line.glyphs = shaper.Shape(items);
            std::vector<std::pair<const Font*, int>> seen;
            for (const ShapedGlyph& g : line.glyphs) {
                line.width += g.advance;
                if (std::find(seen.begin(), seen.end(), std::make_pair(g.font, g.size)) == seen.end()) {
                    seen.push_back({g.font, g.size});
                }
            }
            // A line without glyphs takes the primary font's metrics at the base size, so a blank
            // line keeps its height.
            if (seen.empty()) seen.push_back({primary, baseSize});
            for (const auto& [font, size] : seen) {
                const FontMetrics m = font->Metrics(size);
                line.ascender = std::max(line.ascender, m.ascender);
                line.descender = std::max(line.descender, m.descender);
                line.lineHeight = std::max(line.lineHeight, m.lineHeight);
            }
            lines.push_back(std::move(line));
        }
    }

    const float spacing = std::fabs(options.lineSpacing);
    std::vector<float> baselines(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        // Spacing scales only the steps between lines. With an ascender of 15, line heights of 20
        // and spacing 1.5, the baselines are 15 and 45; a descender of 5 makes the height 50.
        baselines[i] = i == 0 ? lines[0].ascender : baselines[i - 1] + lines[i].lineHeight * spacing;
        result.width = std::max(result.width, lines[i].width);
    }
    result.height = lines.empty() ? 0 : baselines.back() + lines.back().descender;

    // The share of free space placed before the text, taken from the enumerators' numeric values,
    // so their order matters. Text larger than the box makes the free space negative and sticks
    // out, on both sides alike at 0.5.
    auto factor = [](int which) { return which == 0 ? 0.0f : which == 1 ? 0.5f : 1.0f; };
    const float fx = factor(static_cast<int>(options.horizontal));
    const float fy = factor(static_cast<int>(options.vertical));
    const float top = (options.boxHeight - result.height) * fy;
    for (size_t i = 0; i < lines.size(); ++i) {
        const PlacedLine& line = lines[i];
        const float left = (options.boxWidth - line.width) * fx;
        const float baseline = top + baselines[i];
        result.lines.push_back({left, baseline, line.width});
        float pen = left;
        for (const ShapedGlyph& g : line.glyphs) {
            const AtlasGlyph& a = atlas.Glyph(*g.font, g.glyph, g.size);
            if (a.page >= 0) {
                GlyphQuad q;
                q.x0 = pen + g.xOffset + static_cast<float>(a.bearingX);
                // Offset and bearing count upwards, hence the minus signs. A baseline of 45 and a
                // bearing of 12 put the top at 33; a height of 14 then reaches 47, two pixels
                // below the baseline.
                q.y0 = baseline - g.yOffset - static_cast<float>(a.bearingY);
                q.x1 = q.x0 + static_cast<float>(a.width);
                q.y1 = q.y0 + static_cast<float>(a.height);
                q.u0 = a.u0;
                q.v0 = a.v0;
                q.u1 = a.u1;
                q.v1 = a.v1;
                q.page = a.page;
                q.color = styles[g.style].color;
                result.quads.push_back(q);
            }
            // Glyphs without pixels, such as spaces, move the pen too. The offsets above shift
            // only their own glyph.
            pen += g.advance;
        }
    }
    // Fonts of different scripts put their ink at different heights in their line boxes (an Arabic
    // face's box is far taller than its letters): a middle-aligned text is centred by its ink instead.
    if (options.vertical == VerticalAlign::Middle && !result.quads.empty()) {
        float inkTop = result.quads.front().y0, inkBottom = result.quads.front().y1;
        for (const GlyphQuad& q : result.quads) {
            inkTop = std::min(inkTop, q.y0);
            inkBottom = std::max(inkBottom, q.y1);
        }
        // Ink from 30 to 60 in a box 100 high has its middle at 45, so everything moves down by 5.
        // The baselines move along to stay with their glyphs; `result.height` remains the line
        // boxes' height.
        const float shift = options.boxHeight / 2 - (inkTop + inkBottom) / 2;
        for (GlyphQuad& q : result.quads) q.y0 += shift, q.y1 += shift;
        for (TextLine& line : result.lines) line.baseline += shift;
    }
    return result;
}

}  // namespace engine::text
