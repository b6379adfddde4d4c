/*
 * Compares the parser's whole output, text and style together, with hand-built span lists. The
 * style helpers build the expected values, so each table row pairs a piece of markup with the
 * spans it must yield. Well-formed tags come first, then tags that have to survive as literal
 * text, and finally mixtures of both and multibyte text.
 */
#include <gtest/gtest.h>

#include "engine/text/RichText.h"

namespace engine::text {
namespace {

SpanStyle Plain() { return {}; }
// Channels run from 0 to 1, so a hex byte is expected as its value over 255: the 80 in #00ff0080
// is 128, giving alpha 128 / 255. Six-digit colours are expected with alpha 1.
SpanStyle Colored(float r, float g, float b, float a = 1) { return {Rgba{r, g, b, a}, false, std::nullopt}; }
SpanStyle Bold() { return {std::nullopt, true, std::nullopt}; }
SpanStyle Sized(int n) { return {std::nullopt, false, n}; }

struct Case {
    const char* input;
    std::vector<StyledSpan> expected;
};

TEST(RichText, ParsesTagsIntoSpans) {
    const Case cases[] = {
        {"plain", {{"plain", Plain()}}},
        {"", {}},
        {"<color=#FF0000>red</color> rest", {{"red", Colored(1, 0, 0)}, {" rest", Plain()}}},
        {"<color=#00ff0080>half</color>", {{"half", Colored(0, 1, 0, 128 / 255.0f)}}},
        {"a<b>b</b>c", {{"a", Plain()}, {"b", Bold()}, {"c", Plain()}}},
        {"<size=48>big</size>", {{"big", Sized(48)}}},
        {"<b><size=20>x</size></b>", {{"x", {std::nullopt, true, 20}}}},
        // Nesting restores the outer colour.
        {"<color=#FF0000>a<color=#0000FF>b</color>c</color>",
         {{"a", Colored(1, 0, 0)}, {"b", Colored(0, 0, 1)}, {"c", Colored(1, 0, 0)}}},
        // Left open: runs to the end.
        {"<b>open", {{"open", Bold()}}},
        // Empty spans vanish; equal neighbours merge.
        {"<b></b>x<b></b>y", {{"xy", Plain()}}},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseRichText(c.input), c.expected) << c.input;
}

TEST(RichText, KeepsUnknownAndMalformedTagsAsText) {
    const char* const literal[] = {
        "<i>x</i>",  "<color=#FF00>x", "<color=red>x", "<color=#GG0000>x", "<color=>x", "<size=abc>x",
        "<size=0>x", "<size=-5>x",     "<size=1001>x", "<size=12.5>x",     "</b>x",     "</color>x",
        "</size>x",  "a < b",          "<b",           "3 <> 4",           "<B>x",      "< b>x",
    };
    // A rejected tag must neither split the text nor change its style, hence one plain span equal
    // to the whole input.
    for (const char* text : literal) {
        const auto spans = ParseRichText(text);
        ASSERT_EQ(spans.size(), 1u) << text;
        EXPECT_EQ(spans[0].text, text);
        EXPECT_EQ(spans[0].style, Plain()) << text;
    }
}

TEST(RichText, MalformedTagInsideValidOnesStaysLiteralWithTheOuterStyle) {
    EXPECT_EQ(ParseRichText("<b>a<size=x>b</b>"), (std::vector<StyledSpan>{{"a<size=x>b", Bold()}}));
    // The first bracket cannot open a tag, so it becomes text and the second one still starts a
    // valid bold tag.
    EXPECT_EQ(ParseRichText("<<b>x"), (std::vector<StyledSpan>{{"<", Plain()}, {"x", Bold()}}));
    EXPECT_EQ(StripRichText("<color=#112233>+25</color> <i>coins</i>"), "+25 <i>coins</i>");
}

TEST(RichText, KeepsMultibyteTextIntact) {
    const auto spans = ParseRichText("<color=#FFFFFF>المستوى</color> ۱۲");
    ASSERT_EQ(spans.size(), 2u);
    EXPECT_EQ(spans[0].text, "المستوى");
    EXPECT_EQ(spans[1].text, " ۱۲");
}

}  // namespace
}  // namespace engine::text
