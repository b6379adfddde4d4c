/*
 * Tests the search for an opaque quad that hides the whole frame, so that drawing can start after
 * it with a plain clear colour. The tests build overlay lists from quads, close them into batches
 * and compare the reported list, batch and resume index. Near misses and broken indices must give
 * no cover, since a false one would drop visible content.
 */
#include <gtest/gtest.h>

#include "engine/render/OverlayCover.h"
#include "tests/support/OverlayQuads.h"

using namespace engine;
using engine::test_support::AddQuad;

namespace {

constexpr int kWidth = 200, kHeight = 100;

// Puts all indices from first to the current end of the list into one batch, so its quads must be
// added beforehand. With 24 indices in the list, first = 18 gives a batch of 6.
void Batch(DrawList2D& list, std::uint32_t first, TextureId texture = 0, bool coverage = false,
           bool clip = false, Vec4 clipRect = {}) {
    list.batches.push_back(
        {texture, coverage, first, std::uint32_t(list.indices.size()) - first, clip, clipRect});
}

// Rectangles here are x, y, width and height.
const Vec4 kFull{0, 0, kWidth, kHeight};
const Vec4 kNavy{0.1f, 0.1f, 0.3f, 1};

}  // namespace

TEST(OverlayCover, AFrameFillingOpaqueQuadOfOneColourIsFound) {
    std::vector<DrawList2D> lists(1);
    AddQuad(lists[0], kFull, kNavy);
    Batch(lists[0], 0);
    const OverlayCover cover = FindOverlayCover(lists, kWidth, kHeight);
    ASSERT_TRUE(cover.found);
    EXPECT_EQ(cover.list, 0u);
    EXPECT_EQ(cover.batch, 0u);
    // A quad takes six indices, so drawing would resume at the end of this batch.
    EXPECT_EQ(cover.resumeIndex, 6u);
    EXPECT_EQ(cover.color, kNavy);
}

TEST(OverlayCover, WhatDoesNotHideEverythingIsNoCover) {
    struct Case {
        const char* what;
        Vec4 rect;
        Vec4 color;
        TextureId texture;
        bool coverage, clip, overlapping;
    };
    const Case cases[] = {
        {"see-through", kFull, {0.1f, 0.1f, 0.3f, 0.99f}, 0, false, false, false},
        {"a picture, whose texels may be see-through", kFull, kNavy, 7, false, false, false},
        {"text coverage", kFull, kNavy, 0, true, false, false},
        {"clipped to a part of the frame", kFull, kNavy, 0, false, true, false},
        {"one pixel short of the right edge", {0, 0, kWidth - 1, kHeight}, kNavy, 0, false, false, false},
        {"two triangles leaving a corner bare", kFull, kNavy, 0, false, false, true},
    };
    for (const Case& c : cases) {
        std::vector<DrawList2D> lists(1);
        AddQuad(lists[0], c.rect, c.color, c.overlapping);
        // The same small clip rectangle goes into each batch, but only the clipped case switches
        // it on.
        Batch(lists[0], 0, c.texture, c.coverage, c.clip, {10, 10, 50, 50});
        EXPECT_FALSE(FindOverlayCover(lists, kWidth, kHeight).found) << c.what;
    }
}

TEST(OverlayCover, AClipAsLargeAsTheFrameStillCovers) {
    std::vector<DrawList2D> lists(1);
    // Reaches 5 pixels past the frame on all sides, from -5 to 205 across and -5 to 105 down; the
    // clip cuts it back to exactly the frame.
    AddQuad(lists[0], {-5, -5, kWidth + 10, kHeight + 10}, kNavy);
    Batch(lists[0], 0, 0, false, true, {0, 0, kWidth, kHeight});
    EXPECT_TRUE(FindOverlayCover(lists, kWidth, kHeight).found);
}

TEST(OverlayCover, TheLastCoverWinsAndDrawingResumesRightAfterItInsideItsBatch) {
    std::vector<DrawList2D> lists(2);
    AddQuad(lists[0], kFull, {1, 0, 0, 1});
    Batch(lists[0], 0);
    // Second list: a small quad, then the backdrop and a dim in the same batch, then a label's batch.
    AddQuad(lists[1], {5, 5, 20, 20}, {0, 1, 0, 1});
    // The small quad holds indices 0 to 5, this backdrop 6 to 11 and the dim 12 to 17, so the
    // resume index must be 12.
    AddQuad(lists[1], kFull, kNavy);
    AddQuad(lists[1], kFull, {0, 0, 0, 0.5f});
    Batch(lists[1], 0);
    AddQuad(lists[1], {30, 30, 20, 10}, {1, 1, 1, 1});
    Batch(lists[1], 18, 3, true);
    const OverlayCover cover = FindOverlayCover(lists, kWidth, kHeight);
    ASSERT_TRUE(cover.found);
    // The red quad in list 0 is a cover as well, but this later one hides it.
    EXPECT_EQ(cover.list, 1u);
    EXPECT_EQ(cover.batch, 0u);
    EXPECT_EQ(cover.resumeIndex, 12u) << "the dim after the backdrop is still drawn";
    EXPECT_EQ(cover.color, kNavy);
}

TEST(OverlayCover, BrokenIndicesAreNoCoverAndDoNotReadOutside) {
    std::vector<DrawList2D> lists(1);
    AddQuad(lists[0], kFull, kNavy);
    lists[0].indices[4] = 99;  // no such vertex
    Batch(lists[0], 0);
    // Only six indices exist, so a range of 600 from index 4 has to be rejected before it is
    // walked.
    lists[0].batches.push_back({0, false, 4, 600, false, {}});  // runs past the indices
    EXPECT_FALSE(FindOverlayCover(lists, kWidth, kHeight).found);
}
