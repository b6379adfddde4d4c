/*
 * Rasterises glyphs into atlas pages and checks caching, placement and page growth. GlyphFor
 * returns the cached entry for a font, character and size, or draws it into a page, marks that
 * page dirty and raises the version. Glyphs without pixels have page -1 and still carry an
 * advance. The tests read pages back through the glyphs' texture coordinates, so they also check
 * that these match the pixels.
 */
#include <gtest/gtest.h>

#include "TextTestSupport.h"
#include "engine/text/Font.h"
#include "engine/text/GlyphAtlas.h"

namespace engine::text {
namespace {

class GlyphAtlasTest : public ::testing::Test {
  protected:
    void SetUp() override {
        font_ = Font::Load(testing::FontPath("DejaVuSans.ttf"));
        // A fatal failure here keeps the test body from running, so the tests can use font_
        // without checking it.
        ASSERT_TRUE(font_);
    }
    std::unique_ptr<Font> font_;
};

// Adds up the pixel values in the glyph's rectangle; zero means nothing was drawn there. The glyph
// must have a page, so not -1.
int CoverageInside(const GlyphAtlas& atlas, const AtlasGlyph& g) {
    const AtlasPage& page = atlas.Page(g.page);
    // Texture coordinates are fractions of the page. Adding 0.5 before the cast rounds to the
    // nearest pixel, so a product of 36.9999 gives 37, not 36.
    const int x0 = static_cast<int>(g.u0 * page.width + 0.5f);
    const int y0 = static_cast<int>(g.v0 * page.height + 0.5f);
    int sum = 0;
    for (int y = y0; y < y0 + g.height; ++y) {
        for (int x = x0; x < x0 + g.width; ++x) sum += page.pixels[static_cast<size_t>(y) * page.width + x];
    }
    return sum;
}

TEST_F(GlyphAtlasTest, RasterisesOnFirstUseAndCachesAfter) {
    GlyphAtlas atlas(256);
    EXPECT_EQ(atlas.PageCount(), 0);
    const AtlasGlyph& a = atlas.GlyphFor(*font_, U'A', 32);
    ASSERT_EQ(a.page, 0);
    EXPECT_GT(a.width, 10);
    EXPECT_GT(a.height, 15);
    EXPECT_GT(a.bearingY, 15);  // a capital stands on the baseline
    EXPECT_NEAR(a.advance, font_->Advance(U'A', 32), 1.0f);
    EXPECT_NEAR((a.u1 - a.u0) * 256, a.width, 1e-3);
    EXPECT_NEAR((a.v1 - a.v0) * 256, a.height, 1e-3);
    // At least the ink of twenty fully covered pixels, 5100 in all.
    EXPECT_GT(CoverageInside(atlas, a), 255 * 20);
    EXPECT_TRUE(atlas.AnyDirty());

    atlas.MarkUploaded(0);
    const uint64_t version = atlas.Version();
    const AtlasGlyph& again = atlas.GlyphFor(*font_, U'A', 32);
    // The same address, not just equal values. The test also reads a after adding another size, so
    // entries must stay where they are as the cache grows.
    EXPECT_EQ(&again, &a);
    EXPECT_FALSE(atlas.AnyDirty());
    EXPECT_EQ(atlas.Version(), version);

    // Another size is another glyph, and it dirties the page again.
    const AtlasGlyph& small = atlas.GlyphFor(*font_, U'A', 16);
    EXPECT_LT(small.width, a.width);
    EXPECT_TRUE(atlas.Page(0).dirty);
    EXPECT_GT(atlas.Version(), version);
    EXPECT_EQ(atlas.GlyphCount(), 2u);
}

TEST_F(GlyphAtlasTest, GlyphsDoNotOverlap) {
    GlyphAtlas atlas(128);
    std::vector<AtlasGlyph> glyphs;
    for (char32_t c = U'A'; c <= U'Z'; ++c) glyphs.push_back(atlas.GlyphFor(*font_, c, 20));
    for (size_t i = 0; i < glyphs.size(); ++i) {
        for (size_t j = i + 1; j < glyphs.size(); ++j) {
            const AtlasGlyph& p = glyphs[i];
            const AtlasGlyph& q = glyphs[j];
            if (p.page != q.page) continue;
            // Apart if one ends before or exactly where the other starts, on either axis; shared
            // edges are allowed.
            const bool apart = p.u1 <= q.u0 || q.u1 <= p.u0 || p.v1 <= q.v0 || q.v1 <= p.v0;
            EXPECT_TRUE(apart) << char(U'A' + i) << " overlaps " << char(U'A' + j);
        }
    }
}

TEST_F(GlyphAtlasTest, StartsANewPageWhenFull) {
    GlyphAtlas atlas(64);
    int lastPage = 0;
    for (char32_t c = U'a'; c <= U'z'; ++c) {
        const AtlasGlyph& g = atlas.GlyphFor(*font_, c, 28);
        // Starting from 0, this also rules out page -1 before CoverageInside uses it as an index.
        ASSERT_GE(g.page, lastPage);  // pages fill in order
        lastPage = g.page;
        EXPECT_GT(CoverageInside(atlas, g), 0) << char(c);
    }
    EXPECT_GT(atlas.PageCount(), 1);
    // The last glyph sits on the last page, so no empty page was added after it.
    EXPECT_EQ(lastPage, atlas.PageCount() - 1);
    for (int i = 0; i < atlas.PageCount(); ++i) {
        EXPECT_EQ(atlas.Page(i).width, 64);
        EXPECT_EQ(atlas.Page(i).pixels.size(), 64u * 64u);
    }
}

TEST_F(GlyphAtlasTest, BlankAndOversizedGlyphsGetNoPixels) {
    GlyphAtlas atlas(64);
    const AtlasGlyph& space = atlas.GlyphFor(*font_, U' ', 32);
    EXPECT_EQ(space.page, -1);
    EXPECT_GT(space.advance, 5);
    // Far larger than a 64 pixel page, so a new page would not help.
    const AtlasGlyph& huge = atlas.GlyphFor(*font_, U'W', 200);
    EXPECT_EQ(huge.page, -1);
    EXPECT_GT(huge.advance, 100);  // still moves the pen
    // Neither glyph may cause a page to be made.
    EXPECT_EQ(atlas.PageCount(), 0);
}

}  // namespace
}  // namespace engine::text
