/*
 * Lays out short strings with LayoutText and checks the lines, glyph quads and measured sizes that
 * come back. Most tests go through the fixture's Layout(), which adds the suite's fonts and the
 * test's own atlas to the caller's options. Right-to-left phrases are either turned into display
 * order by ToVisual first, or passed as they are with TextOrder::Logical; both routes must give
 * the same picture. Positions grow rightwards and downwards, so a smaller y is higher up.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "TextTestSupport.h"
#include "engine/text/Bidi.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/TextLayout.h"
#include "engine/text/Utf8.h"

namespace engine::text {
namespace {

// The box starts inside out, so the first quad replaces all four sides. Without quads it stays
// that way and its centre means nothing, so check for ink before using it.
struct Bounds {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
};

Bounds Ink(const TextLayoutResult& r) {
    Bounds b;
    for (const GlyphQuad& q : r.quads) {
        b.x0 = std::min(b.x0, q.x0);
        b.y0 = std::min(b.y0, q.y0);
        b.x1 = std::max(b.x1, q.x1);
        b.y1 = std::max(b.y1, q.y1);
    }
    return b;
}

// The fonts are loaded once and shared by the suite, while gtest builds a new fixture object for
// each test, so each test begins with a fresh atlas. Within one test the glyphs of earlier
// Layout() calls are still in it.
class TextLayoutTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        std::string error;
        // release() hands the library over to the raw static pointer, so TearDownTestSuite has to
        // delete it.
        library_ = FontLibrary::Load(testing::ResourceDir(), &error).release();
        ASSERT_NE(library_, nullptr) << error;
    }
    static void TearDownTestSuite() {
        delete library_;
        library_ = nullptr;
    }

    TextLayoutResult Layout(std::string_view text, TextLayoutOptions options = {}) {
        return LayoutText(text, options, library_->Fonts(), atlas_);
    }

    static FontLibrary* library_;
    GlyphAtlas atlas_;
};

FontLibrary* TextLayoutTest::library_ = nullptr;

TEST_F(TextLayoutTest, MeasuredSizeGrowsWithTheText) {
    float previous = 0;
    float height = 0;
    for (const char* text : {"1", "12", "123", "123456", "123456 +25"}) {
        const TextLayoutResult r = Layout(text);
        EXPECT_GT(r.width, previous) << text;
        // Zero means no height has been stored yet: "1" sets the reference and the longer strings
        // must match it exactly.
        if (height == 0) height = r.height;
        EXPECT_EQ(r.height, height) << text;  // one line stays one line high
        previous = r.width;
        // The ink sits inside the measured box.
        const Bounds ink = Ink(r);
        // Sideways the ink may stick out of the measured box by one unit; above and below there is
        // no slack.
        EXPECT_GE(ink.x0, -1);
        EXPECT_LE(ink.x1, r.width + 1);
        EXPECT_GE(ink.y0, 0);
        EXPECT_LE(ink.y1, r.height);
    }
    // A second line must add nearly a full line: if one line were 40 high, two would have to
    // exceed 72.
    EXPECT_GT(Layout("12\n34").height, 1.8f * height);
    TextLayoutOptions big;
    big.fontSize = 72;
    // Width scales with the font size, so this holds only while the default size is half of 72,
    // that is 36.
    EXPECT_NEAR(Layout("123", big).width, 2 * Layout("123").width, 2.0f);
}

// An empty string still yields one line with the font's height but no width.
TEST_F(TextLayoutTest, EmptyTextHasNoQuadsButOneLine) {
    const TextLayoutResult r = Layout("");
    EXPECT_TRUE(r.quads.empty());
    EXPECT_EQ(r.width, 0);
    EXPECT_EQ(r.lines.size(), 1u);
    EXPECT_GT(r.height, 0);
    EXPECT_TRUE(Layout("   ").quads.empty());
    EXPECT_GT(Layout("   ").width, 0);  // spaces still take room
}

TEST_F(TextLayoutTest, WrapsWordsAtTheBoxWidth) {
    const char* text = "Tap the arrows to turn and jump over the gaps";
    TextLayoutOptions options;
    options.boxWidth = 220;
    const TextLayoutResult wrapped = Layout(text, options);
    // Stops here if the text did not wrap, since the checks below would then prove little.
    ASSERT_GT(wrapped.lines.size(), 2u);
    for (const TextLine& line : wrapped.lines) EXPECT_LE(line.width, 220);
    EXPECT_LE(Ink(wrapped).x1, 221);
    // Spaces at the wraps take no room: the glyphs are the same as unwrapped.
    options.wordWrap = false;
    // The box width is still 220 here; with wrapping off it no longer limits the line, which may
    // run past it.
    const TextLayoutResult single = Layout(text, options);
    EXPECT_EQ(single.lines.size(), 1u);
    EXPECT_GT(single.width, 220);
    EXPECT_EQ(wrapped.quads.size(), single.quads.size());
    // The first line is the longest run of words that fits.
    const std::string words[] = {"Tap", "the", "arrows", "to", "turn"};
    std::string fits = words[0];
    // Adds one word at a time and stops at the first string wider than 220. Measuring without a
    // trailing space matches the wrapped line, whose space at the break has no width. Only five
    // words are tried, so the first line must not hold more than that.
    for (size_t k = 1; k < 5; ++k) {
        const std::string longer = fits + " " + words[k];
        if (Layout(longer).width > 220) break;
        fits = longer;
    }
    EXPECT_EQ(wrapped.lines[0].width, Layout(fits).width) << fits;
}

// Nine digits and the two letters of "ok" make 11 quads, so splitting a word neither loses a glyph
// nor draws one twice, and each piece still fits the box.
TEST_F(TextLayoutTest, SplitsAWordWiderThanTheBox) {
    TextLayoutOptions options;
    options.boxWidth = 60;
    const TextLayoutResult r = Layout("999999999 ok", options);
    EXPECT_GT(r.lines.size(), 2u);
    for (const TextLine& line : r.lines) EXPECT_LE(line.width, 60);
    EXPECT_EQ(r.quads.size(), 11u);
    // A box narrower than one glyph still places every glyph, one per line.
    options.boxWidth = 1;
    EXPECT_EQ(Layout("abc", options).lines.size(), 3u);
}

TEST_F(TextLayoutTest, ExplicitLineBreaksAndLineSpacing) {
    const TextLayoutResult r = Layout("a\nb\n\nc");
    // The doubled break makes an empty third line, which counts as a line but adds no quad: four
    // lines, three glyphs.
    ASSERT_EQ(r.lines.size(), 4u);
    const float step = r.lines[1].baseline - r.lines[0].baseline;
    EXPECT_GT(step, 30);
    // The empty line takes the same step as the others.
    for (size_t i = 1; i < r.lines.size(); ++i)
        EXPECT_FLOAT_EQ(r.lines[i].baseline - r.lines[i - 1].baseline, step);
    EXPECT_EQ(r.quads.size(), 3u);
    // A carriage return followed by a newline is one break, not two.
    EXPECT_EQ(Layout("a\r\nb").lines.size(), 2u);

    TextLayoutOptions options;
    options.lineSpacing = 2;
    const TextLayoutResult wide = Layout("a\nb", options);
    EXPECT_FLOAT_EQ(wide.lines[1].baseline - wide.lines[0].baseline, 2 * step);
    options.lineSpacing = -1;  // what localised right-to-left texts ask for
    const TextLayoutResult flipped = Layout("a\nb", options);
    // The spacing's sign is dropped: -1 gives the same downward step as 1, so the second line
    // stays below the first.
    EXPECT_FLOAT_EQ(flipped.lines[1].baseline - flipped.lines[0].baseline, step);
}

TEST_F(TextLayoutTest, AlignsInsideTheBox) {
    const struct {
        HorizontalAlign h;
        VerticalAlign v;
        // Share of the free space that goes before the text: 0 puts it at the left or top, 0.5 in
        // the middle, 1 at the right or bottom.
        float fx, fy;
    } cases[] = {
        {HorizontalAlign::Left, VerticalAlign::Top, 0, 0},
        {HorizontalAlign::Center, VerticalAlign::Middle, 0.5f, 0.5f},
        {HorizontalAlign::Right, VerticalAlign::Bottom, 1, 1},
        {HorizontalAlign::Center, VerticalAlign::Top, 0.5f, 0},
        {HorizontalAlign::Left, VerticalAlign::Bottom, 0, 1},
        {HorizontalAlign::Right, VerticalAlign::Middle, 1, 0.5f},
    };
    // Laid out without a box, this is the zero position against which the shifts below are
    // measured.
    const TextLayoutResult plain = Layout("Level 12\nok");
    for (const auto& c : cases) {
        TextLayoutOptions options;
        options.boxWidth = 500;
        options.boxHeight = 300;
        options.horizontal = c.h;
        options.vertical = c.v;
        const TextLayoutResult r = Layout("Level 12\nok", options);
        ASSERT_EQ(r.lines.size(), 2u);
        EXPECT_FLOAT_EQ(r.width, plain.width);
        EXPECT_FLOAT_EQ(r.height, plain.height);
        // Top and bottom align the font's line boxes; the middle centres the ink.
        const float dy = c.v == VerticalAlign::Middle ? 150 - (Ink(plain).y0 + Ink(plain).y1) / 2
                                                      : (300 - r.height) * c.fy;
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_NEAR(r.lines[i].x, (500 - r.lines[i].width) * c.fx, 1e-3);
            EXPECT_NEAR(r.lines[i].baseline, plain.lines[i].baseline + dy, 1e-3);
        }
        // Every glyph moves with its line.
        ASSERT_EQ(r.quads.size(), plain.quads.size());
        for (size_t i = 0; i < r.quads.size(); ++i) {
            // "Level 12" has seven glyphs with ink, as the space gives no quad, so quads 0 to 6
            // belong to the first line and the two of "ok" to the second.
            const size_t line = i < 7 ? 0 : 1;
            EXPECT_NEAR(r.quads[i].x0 - plain.quads[i].x0, r.lines[line].x, 1e-3);
            EXPECT_NEAR(r.quads[i].y0 - plain.quads[i].y0, dy, 1e-3);
        }
    }
}

// Each script's font puts its letters at its own height in a line box of its own size (an Arabic face's
// box is nearly twice a Latin one's): a middle-aligned label is centred by its ink in all of them, and a
// text with no ink (spaces) keeps the line box's place.
TEST_F(TextLayoutTest, MiddleCentresTheInkInEveryScript) {
    TextLayoutOptions options;
    options.fontSize = 48;
    options.boxWidth = 400;
    options.boxHeight = 90;
    options.horizontal = HorizontalAlign::Center;
    options.vertical = VerticalAlign::Middle;
    for (const char* text : {"PLAY", "Options", "العب", "بازی", "खेलें", "टैपवे", "WORLD 2 العالم"}) {
        SCOPED_TRACE(text);
        const Bounds ink = Ink(Layout(ToVisual(text), options));
        // The box is 90 high, so the ink's centre must lie at 45.
        EXPECT_NEAR((ink.y0 + ink.y1) / 2, 45, 0.5f);
    }
    // Laid out while the options still say Middle; they are switched to Top only afterwards, to
    // get the baseline to compare with.
    const TextLayoutResult spaces = Layout("   ", options);
    options.vertical = VerticalAlign::Top;
    const float topBaseline = Layout("   ", options).lines[0].baseline;
    // Without ink the line box itself is centred: one 60 high would sit 15 below its top-aligned
    // place.
    EXPECT_NEAR(spaces.lines[0].baseline, topBaseline + (90 - spaces.height) / 2, 1e-3);
}

TEST_F(TextLayoutTest, RichTextColoursSizesAndBold) {
    TextLayoutOptions options;
    options.richText = true;
    options.color = {1, 1, 1, 1};
    const TextLayoutResult r = Layout("a<color=#FF000080>c</color><size=72>c</size>", options);
    ASSERT_EQ(r.quads.size(), 3u);
    EXPECT_EQ(r.quads[0].color, (Rgba{1, 1, 1, 1}));
    // The last two hex digits are the alpha: 0x80 is 128, so 128 / 255. The closing tag brings the
    // base colour back for the next glyph.
    EXPECT_EQ(r.quads[1].color, (Rgba{1, 0, 0, 128 / 255.0f}));
    EXPECT_EQ(r.quads[2].color, (Rgba{1, 1, 1, 1}));
    // The same letter at 72 is about twice as tall as at the default size; the factor 1.8 and the
    // 2 taken off leave room for rounding to pixels.
    EXPECT_GT(r.quads[2].y1 - r.quads[2].y0, 1.8f * (r.quads[1].y1 - r.quads[1].y0) - 2);
    // The big glyph lowers the baseline of its line so it is not cut off at the top.
    EXPECT_GE(r.quads[2].y0, 0);

    const float regular = Layout("Level", options).width;
    const float bold = Layout("<b>Level</b>", options).width;
    EXPECT_GT(bold, regular);
    // Bold from the options must measure the same as bold from a tag. Rich text stays off here, as
    // it does for the tag string below, whose eight characters are then all drawn.
    TextLayoutOptions boldOption;
    boldOption.bold = true;
    EXPECT_FLOAT_EQ(Layout("Level", boldOption).width, bold);
    // With rich text off the tags are drawn.
    EXPECT_EQ(Layout("<b>x</b>").quads.size(), 8u);
}

TEST_F(TextLayoutTest, RightToLeftPhrasesDrawEveryCharacter) {
    for (const char* phrase :
         {"المستوى 12", "لا يوجد اتصال بالإنترنت", "یک بازی کوچک", "سطح ۱۲", "پیروزی چشمگیر"}) {
        const std::string visual = ToVisual(phrase);
        size_t ink = 0;
        // Counts the code points of the display-order string, not its bytes, and leaves out
        // spaces. ToVisual runs first because its output, not the source phrase, is what has to
        // match the quads one to one.
        for (char32_t c : DecodeUtf8(visual)) ink += c != U' ';
        const TextLayoutResult r = Layout(visual);
        EXPECT_EQ(r.quads.size(), ink) << phrase;
        EXPECT_TRUE(library_->Fonts().Covers(visual)) << phrase;
    }
}

TEST_F(TextLayoutTest, ArabicMarksSitOnTheirLetters) {
    // Meem with fatha, then beh with kasra: each mark's centre lies over its own letter.
    for (TextOrder order : {TextOrder::Visual, TextOrder::Logical}) {
        TextLayoutOptions options;
        options.fontSize = 48;
        options.order = order;
        const std::string text = "مَ بِ";
        const TextLayoutResult r = Layout(order == TextOrder::Visual ? ToVisual(text) : text, options);
        // Two letters and two marks; the space between the words has no quad.
        ASSERT_EQ(r.quads.size(), 4u);
        std::vector<GlyphQuad> q = r.quads;
        // Sorts a copy by area, largest first, because the order of the quads differs between the
        // two text orders.
        std::sort(q.begin(), q.end(), [](const GlyphQuad& a, const GlyphQuad& b) {
            return (a.x1 - a.x0) * (a.y1 - a.y0) > (b.x1 - b.x0) * (b.y1 - b.y0);
        });
        // The two largest quads are the letters, the two smallest the marks.
        for (int m = 2; m < 4; ++m) {
            const float centre = (q[m].x0 + q[m].x1) / 2;
            const bool overLetter =
                (centre >= q[0].x0 && centre <= q[0].x1) || (centre >= q[1].x0 && centre <= q[1].x1);
            EXPECT_TRUE(overLetter) << "mark at " << centre;
        }
        // Fatha above meem (in the right word), kasra below beh (in the left word).
        const GlyphQuad& left = q[0].x0 < q[1].x0 ? q[0] : q[1];
        const GlyphQuad& right = q[0].x0 < q[1].x0 ? q[1] : q[0];
        const GlyphQuad& markA = q[2];
        const GlyphQuad& markB = q[3];
        // Comparing the sums of both edges orders the centres without halving them.
        const GlyphQuad& leftMark = (markA.x0 + markA.x1) < (markB.x0 + markB.x1) ? markA : markB;
        // Comparing addresses tells which of the two marks leftMark is bound to, so this takes the
        // other one.
        const GlyphQuad& rightMark = &leftMark == &markA ? markB : markA;
        // These bounds are loose, so the boxes may overlap: the fatha must end above the meem's
        // lower edge, and the kasra must start below the beh's upper edge.
        EXPECT_LT(rightMark.y1, right.y1);
        EXPECT_GT(leftMark.y0, left.y0);
    }
}

TEST_F(TextLayoutTest, LogicalOrderMatchesVisualTextOnOneLine) {
    for (const char* phrase : {"المستوى 12", "المستوى 12 - Level", "یک بازی کوچک", "Level 3"}) {
        TextLayoutOptions logical;
        logical.order = TextOrder::Logical;
        const TextLayoutResult a = Layout(phrase, logical);
        const TextLayoutResult b = Layout(ToVisual(phrase));
        ASSERT_EQ(a.quads.size(), b.quads.size()) << phrase;
        for (size_t i = 0; i < a.quads.size(); ++i) {
            EXPECT_FLOAT_EQ(a.quads[i].x0, b.quads[i].x0) << phrase;
            // Both layouts use the same atlas, so equal u0 values mean that both point at the same
            // stored glyph.
            EXPECT_FLOAT_EQ(a.quads[i].u0, b.quads[i].u0) << phrase;
        }
    }
}

TEST_F(TextLayoutTest, WrappedRightToLeftTextKeepsReadingOrderTopDown) {
    // Five words; the box holds about two. The top line must hold the first words read.
    const std::string words[] = {"یک", "بازی", "کوچک", "برای", "شما"};
    std::string phrase;
    for (const std::string& w : words) phrase += (phrase.empty() ? "" : " ") + w;
    const float twoWords = Layout(ToVisual(words[0] + " " + words[1])).width;
    TextLayoutOptions options;
    // The box is one unit wider than the first two words, which is the gap expected at the left
    // once the line is right-aligned.
    options.boxWidth = twoWords + 1;
    options.horizontal = HorizontalAlign::Right;

    // ToVisual places the first words at the end of the string, so filling lines from its start
    // would put the last words on top. The width of the top line shows that this does not happen.
    const TextLayoutResult visual = Layout(ToVisual(phrase), options);
    ASSERT_GE(visual.lines.size(), 2u);
    EXPECT_FLOAT_EQ(visual.lines[0].width, twoWords);
    EXPECT_NEAR(visual.lines[0].x, 1, 1e-3);  // right-aligned

    options.order = TextOrder::Logical;
    const TextLayoutResult logical = Layout(phrase, options);
    ASSERT_EQ(logical.lines.size(), visual.lines.size());
    ASSERT_EQ(logical.quads.size(), visual.quads.size());
    for (size_t i = 0; i < logical.quads.size(); ++i) {
        EXPECT_FLOAT_EQ(logical.quads[i].x0, visual.quads[i].x0);
        EXPECT_FLOAT_EQ(logical.quads[i].y0, visual.quads[i].y0);
        EXPECT_FLOAT_EQ(logical.quads[i].u0, visual.quads[i].u0);
    }
}

TEST_F(TextLayoutTest, FillsTheAtlasOnceForRepeatedText) {
    Layout("Level 12 المستوى");
    EXPECT_TRUE(atlas_.AnyDirty());
    // Marking each page as uploaded clears the dirty state, so anything dirty afterwards must come
    // from the second layout.
    for (int i = 0; i < atlas_.PageCount(); ++i) atlas_.MarkUploaded(i);
    const uint64_t version = atlas_.Version();
    const TextLayoutResult r = Layout("Level 12 المستوى");
    // The second layout finds its glyphs already stored, so the atlas neither changes its version
    // nor becomes dirty again.
    EXPECT_EQ(atlas_.Version(), version);
    EXPECT_FALSE(atlas_.AnyDirty());
    for (const GlyphQuad& q : r.quads) {
        EXPECT_EQ(q.page, 0);
        EXPECT_LT(q.u0, q.u1);
        EXPECT_LT(q.v0, q.v1);
    }
}

// Runs outside the fixture, so it needs no font files.
TEST(TextLayoutNoFonts, EmptyFontSetGivesNothing) {
    GlyphAtlas atlas;
    const TextLayoutResult r = LayoutText("Level", {}, FontSet{}, atlas);
    EXPECT_TRUE(r.quads.empty());
    EXPECT_EQ(r.width, 0);
}

}  // namespace
}  // namespace engine::text
