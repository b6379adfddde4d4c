/*
 * Checks the arithmetic behind the count-ups, the number texts and the star shares of the finished
 * screens, without building a screen. The record used for the shares is a plain GlobalData filled
 * in by the test. Exact float results matter here: a share just under or just over a threshold
 * decides whether a star lights, so some tests pin the side on which a sum falls.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "game/content/ui/MoveIconWithText.h"
#include "game/core/GlobalData.h"
#include "game/gameplay_ui/ChapterFinishedPopupScript.h"
#include "game/gameplay_ui/ScreenMath.h"

namespace tapway {
namespace {

// For 57 the leading digit 5 times 10 to the power 2 - 3 gives 0.5, and for 1200 it is 1 * 10. A
// count-up thus takes at least 100 and fewer than 200 steps whatever its size. Zero gives a step
// of zero.
TEST(ScreenMath, CountUpStepIsTheLeadingDigitTimesTenToTheDigitsMinusThree) {
    struct Case {
        float value, step;
    } cases[] = {{0, 0},   {1, 0.01f}, {9, 0.09f}, {17, 0.1f},  {57, 0.5f},
                 {100, 1}, {350, 3},   {1200, 10}, {99999, 900}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(screen_math::CountUpStep(c.value), c.step) << c.value;
}

TEST(ScreenMath, HashFormatRoundsAndShowsNothingForZero) {
    struct Case {
        float value;
        const char* text;
    } cases[] = {{0, ""}, {0.09f, ""}, {0.45f, ""}, {0.6f, "1"}, {56.6f, "57"}, {57, "57"}, {1200, "1200"}};
    for (const Case& c : cases) EXPECT_EQ(screen_math::FormatHash(c.value), c.text) << c.value;
}

TEST(ScreenMath, DigitsFromTheRightAndPingPong) {
    EXPECT_EQ(screen_math::ReturnIntDigit(5734, 0), 4);
    EXPECT_EQ(screen_math::ReturnIntDigit(5734, 3), 5);
    // A place beyond the last digit reads as 0 and is no error.
    EXPECT_EQ(screen_math::ReturnIntDigit(5734, 4), 0);
    EXPECT_FLOAT_EQ(screen_math::PingPong(0.05f, 0.1f), 0.05f);
    // Past the length the value runs back: 0.15 over a length of 0.1 gives 0.2 - 0.15.
    EXPECT_FLOAT_EQ(screen_math::PingPong(0.15f, 0.1f), 0.05f);
    EXPECT_FLOAT_EQ(screen_math::PingPong(0.2f, 0.1f), 0.0f);
    EXPECT_FLOAT_EQ(screen_math::PingPong(1.5f, 1), 0.5f);
}

GlobalData AllLevelsAt(int stars) {
    GlobalData data;
    data.AllLevelStars.fill(stars);
    return data;
}

// Summed in level order in single precision: 24 levels of one star come out just under 0.33, while 240
// levels of one star come out just over it.
TEST(ChapterStarShare, WeightsSumInSinglePrecisionAndLightOneStarFewer) {
    struct Case {
        int stars;
        int chapterLit, worldLit;
    } cases[] = {{0, 0, 0}, {1, 0, 1}, {2, 1, 2}, {3, 3, 3}};
    for (const Case& c : cases) {
        const GlobalData data = AllLevelsAt(c.stars);
        const float chapter = ChapterFinishedPopupScript::StarShare(data, 24, 24);
        const float world = ChapterFinishedPopupScript::StarShare(data, 240, 240);
        // One is taken off the count and the result held at zero, so a count of 0 and a count of 1
        // both light nothing.
        EXPECT_EQ(std::max(screen_math::ChapterStarCount(chapter) - 1, 0), c.chapterLit)
            << c.stars << ": " << chapter;
        EXPECT_EQ(std::max(screen_math::ChapterStarCount(world) - 1, 0), c.worldLit)
            << c.stars << ": " << world;
    }
    EXPECT_LT(ChapterFinishedPopupScript::StarShare(AllLevelsAt(1), 0, 24), 0.33f);
    EXPECT_FLOAT_EQ(ChapterFinishedPopupScript::StarShare(AllLevelsAt(3), 0, 24), 1.0f);
}

TEST(ChapterStarShare, CountsOnlyItsOwnLevelsAndSkipsThoseBeyondTheRecord) {
    GlobalData data;
    for (int i = 24; i < 48; ++i) data.AllLevelStars[size_t(i)] = 3;
    EXPECT_FLOAT_EQ(ChapterFinishedPopupScript::StarShare(data, 0, 24), 0.0f);
    EXPECT_FLOAT_EQ(ChapterFinishedPopupScript::StarShare(data, 24, 24), 1.0f);
    // The second argument is the first level and the third the number of levels, which is also the
    // divisor: 24 full levels of 240 give 0.1.
    EXPECT_FLOAT_EQ(ChapterFinishedPopupScript::StarShare(data, 0, 240), 0.1f);
    // The range runs from 710 to 733. The ten levels that exist have no stars, and reading the
    // other 14 would leave the array.
    EXPECT_FLOAT_EQ(ChapterFinishedPopupScript::StarShare(data, 710, 24), 0.0f)
        << "indices past 719 are skipped";
}

TEST(MoveIconWithText, CountsCodePoints) {
    EXPECT_EQ(MoveIconWithText::CharacterCount("+57"), 3);
    // The string has five bytes: the plus sign and two characters of two bytes each. Counting
    // bytes would push the icon too far from the number.
    EXPECT_EQ(MoveIconWithText::CharacterCount("+\xd9\xa5\xd9\xa7"), 3) << "code points, not bytes";
}

}  // namespace
}  // namespace tapway
