// The screens built by the gameplay layout, driven on their own (no level running).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UiService.h"
#include "game/content/ui/MoveIconWithText.h"
#include "game/gameplay_ui/ChapterFinishedPopupScript.h"
#include "game/gameplay_ui/GameplayScreens.h"
#include "game/gameplay_ui/LevelFailedPopupScript.h"
#include "game/gameplay_ui/LevelProgressStatsUIScript.h"
#include "game/gameplay_ui/LoopSpritesScript.h"
#include "game/gameplay_ui/OnLevelCompleteInfo.h"
#include "game/localisation/LanguageChangerText.h"
#include "tests/scenarios/ScreensFixture.h"

namespace tapway::scenario {
namespace {

using engine::ui::Image;
using engine::ui::RectOf;

struct ScreensOnly : ::testing::Test {
    // Members are initialised in this order: the world exists before the screens are built, and
    // the bar is bound last, from the finished screens.
    ScreensWorld world{RoadBuilder().Straight(3).Finish()};
    GameplayScreens screens = BuildGameplayScreens();
    LevelProgressStatsUIScript& bar = *screens.levelProgressStatsScript;

    ScreensOnly() {
        world.Frames(1);
        engine::Time::SetTimeScale(0);  // everything here must move on real time
    }
    // The time scale is global, so it is put back to 1 for whichever test runs next.
    ~ScreensOnly() override { engine::Time::SetTimeScale(1); }
    static float Size(Image& image) { return RectOf(image.gameObject()).size().x; }
};

// The total comes first here. A value of 0 for stars means something was collected but no star is
// lit yet; 1 to 3 is the number of lit stars.
struct StarCase {
    int total, collected, stars;
};

TEST_F(ScreensOnly, StarThresholdsLightTheirStarsAndFillTheBarWhilePaused) {
    const StarCase cases[] = {{10, 1, 0},   {3, 1, 1},   {100, 33, 0}, {3, 2, 2},
                              {100, 99, 2}, {10, 10, 3}, {1, 1, 3}};
    for (const StarCase& c : cases) {
        // Going back to nothing collected clears what the previous case lit. The 90 frames are 1.5
        // seconds, well over the half second that a full bar needs to drain.
        bar.UpdateProgressBar(c.total, 0);
        world.Frames(90);
        bar.UpdateProgressBar(c.total, c.collected);
        // The star count is settled by the call itself, before any frame has run.
        EXPECT_EQ(bar.StarsActivated, c.stars) << c.collected << " of " << c.total;
        // Sets the wait below: the jewels to cover plus a tenth of the total, at five a second and
        // 60 frames a second, with 30 frames to spare. For 1 of 10 that is about 24 + 30 frames.
        const float progress = float(c.collected) / float(c.total);
        // The bar moves at five jewels a second.
        world.Frames(int((progress + 0.1f) * float(c.total) / 5 * 60) + 30);
        // Slightly past the progress, but never past a full bar.
        const float target = std::min(progress + 0.05f, 1.0f);
        // One frame moves the bar by 5 / 60 / total, about 0.083 / total, so the upper limit
        // leaves room for roughly two steps of overshoot. For 1 of 10 the fill must end between
        // 0.15 and 0.17.
        EXPECT_GE(bar.fillImageBar->fillAmount, target) << c.collected << " of " << c.total;
        EXPECT_LT(bar.fillImageBar->fillAmount, target + 0.2f / float(c.total));
        EXPECT_LE(bar.fillImageBar->fillAmount, 1.0f);
        for (int j = 0; j < 3; ++j) {
            Image& star = *bar.allStarsOfBar[size_t(j)];
            if (j < c.stars) {
                EXPECT_EQ(star.fillAmount, 1.0f) << "a lit star is full, not past full";
                EXPECT_GE(star.color.a, 0.9f);
                EXPECT_NEAR(Size(star), j == 2 ? 200 : 150, 0.01) << "star " << j;
            } else {
                EXPECT_EQ(star.color.a, 0)
                    << "star " << j << " stays dark for " << c.collected << " of " << c.total;
            }
        }
    }
}

// Covers the way back from three lit stars: the count drops at once, while the pictures take about
// half a second to follow.
TEST_F(ScreensOnly, ANewLevelClearsTheStarsToTheirLargeInvisibleStateAndDrainsTheBar) {
    bar.UpdateProgressBar(4, 4);
    world.Frames(120);
    ASSERT_EQ(bar.StarsActivated, 3);
    EXPECT_EQ(bar.fillImageBar->fillAmount, 1.0f);
    EXPECT_FALSE(bar.IsRoutineRunning("")) << "a full bar's fill loop ends at 1";
    bar.UpdateProgressBar(4, 0);
    // The reset value is -1 rather than 0, the same as CountStars gives for an empty share.
    EXPECT_EQ(bar.StarsActivated, -1);
    // Stars and bar drain from full at 2 per second, the first step at once: a third gone after 10 frames,
    // empty after 30.
    world.Frames(10);
    // Eleven steps of 2/60 have been taken, one in the call and ten in the frames, which leaves
    // about 0.633.
    for (int j = 0; j < 3; ++j)
        EXPECT_NEAR(bar.allStarsOfBar[size_t(j)]->fillAmount, 1 - 11 * 2 / 60.0f, 0.002f) << "star " << j;
    // By now 21 steps have taken 0.7 of the fill, so the bar must still show something; the 13
    // frames after that carry it past the 30 steps a full drain needs.
    world.Frames(10);
    EXPECT_GT(bar.fillImageBar->fillAmount, 0) << "drains at 2 per second";
    world.Frames(13);
    EXPECT_EQ(bar.fillImageBar->fillAmount, 0);
    for (int j = 0; j < 3; ++j) {
        Image& star = *bar.allStarsOfBar[size_t(j)];
        EXPECT_EQ(star.fillAmount, 0);
        EXPECT_EQ(star.color.a, 0);
        // Cleared stars wait at 240 and 300, larger than the 150 and 200 they have when lit, so
        // lighting one also shrinks it.
        EXPECT_NEAR(Size(star), j == 2 ? 300 : 240, 0.01);
    }
    EXPECT_FALSE(bar.IsRoutineRunning(""));
}

TEST_F(ScreensOnly, ClearingAnEmptyStarWaitsAFrameBeforeItsResize) {
    bar.UpdateProgressBar(4, 4);
    world.Frames(120);
    bar.UpdateProgressBar(4, 0);
    // A full second lets the first clearing finish, so that the second one below starts from stars
    // that are already empty.
    world.Frames(60);
    Image& star = *bar.allStarsOfBar[0];
    ASSERT_EQ(star.fillAmount, 0);
    // 90 is neither the lit size (150) nor the cleared one (240), so it shows exactly when the
    // resize happens.
    RectOf(star.gameObject()).SetSize({90, 90});
    bar.UpdateProgressBar(4, 0);
    EXPECT_EQ(Size(star), 90) << "an empty star is resized only on the next frame";
    world.Frames(1);
    EXPECT_EQ(Size(star), 240);
}

TEST_F(ScreensOnly, HighlightBringsTheBarInFrontOfThePausedScreensButBehindTheLastThree) {
    bar.Awake();
    engine::Transform& parent = *bar.transform().parent();
    bar.ToggleHighLightInfo(true);
    const int at = bar.transform().GetSiblingIndex();
    // Fourth from the end leaves three siblings after the bar, and later siblings are drawn in
    // front. The paused screens named below must therefore all have a lower index.
    EXPECT_EQ(at, parent.childCount() - 4);
    auto nameAt = [&](int i) { return parent.children()[size_t(i)]->gameObject().name(); };
    for (const char* below :
         {"GamePaused", "LevelFailedPopup", "ChapterFinishedPopup", "PauseBar", "StartScreen"}) {
        int index = -1;
        for (int i = 0; i < parent.childCount(); ++i)
            if (nameAt(i) == below) index = i;
        EXPECT_LT(index, at) << below;
    }
    EXPECT_EQ(nameAt(at + 1), "CurrencyBar");
    EXPECT_EQ(bar.currentWorldTextComponent->color, engine::Vec4(1, 1, 1, 1));
    EXPECT_EQ(bar.currentChapterSecondText->color, engine::Vec4(1, 1, 1, 1));
    bar.ToggleHighLightInfo(false);
    // Without the highlight the bar returns to index 1, just after LevelCompleteInfo, and so
    // behind the popups again.
    EXPECT_EQ(bar.transform().GetSiblingIndex(), 1);
    EXPECT_EQ(nameAt(0), "LevelCompleteInfo");
    EXPECT_EQ(bar.currentChapterTextComponent->color, bar.noHighLightColor);
}

TEST_F(ScreensOnly, ClosingFadesTheBarOutInHalfASecondWhileItRises) {
    auto& group = *bar.gameObject().GetComponent<engine::ui::CanvasGroup>();
    // Read before closing starts, so that the rise is measured from the resting place.
    const float y = RectOf(bar.gameObject()).anchoredPosition.y;
    bar.CloseStatsBar();
    // 20 frames are a third of a second, when the bar must still be visible; 12 more make 32, just
    // over the half second.
    world.Frames(20);
    EXPECT_GT(group.alpha, 0);
    world.Frames(12);
    EXPECT_LE(group.alpha, 0);
    EXPECT_GT(RectOf(bar.gameObject()).anchoredPosition.y, y + 20);
}

TEST_F(ScreensOnly, DiamondCountUpKeepsTheIconBesideTheNumber) {
    OnLevelCompleteInfo& info = *screens.onLevelCompleteInfoUI;
    MoveIconWithText& icon = *info.diamondsText->gameObject().GetComponent<MoveIconWithText>();
    icon.Awake();
    // The icon's offsets below are all measured from this position, taken before any digits widen
    // the text.
    const engine::Vec2 start = icon.imageStartPos;
    // One step at once, then one at the end of every frame: 114 steps of 0.5.
    info.StartRoutine(info.AnimateDiamondsValue(57));
    // 112 frames and the immediate step make 113 steps, or 56.5. The next frame completes the 57.
    world.Frames(112);
    EXPECT_FLOAT_EQ(info.countedDiamonds(), 56.5f);
    world.Frames(1);
    EXPECT_FLOAT_EQ(info.countedDiamonds(), 57);
    world.Frames(2);
    EXPECT_EQ(info.diamondsText->text, "+57");
    // "+57" has three characters, and the icon moves by one addImageSpace for each.
    EXPECT_FLOAT_EQ(icon.imageTransform->anchoredPosition.x, start.x + 3 * icon.addImageSpace);
    EXPECT_FLOAT_EQ(icon.imageTransform->anchoredPosition.y, start.y);

    // The second count begins again from nothing and goes in smaller steps: after four frames it
    // is still under 0.5, where steps of 0.5 would have passed 2. The lone "+" moves the icon by
    // one space.
    info.StartRoutine(info.AnimateDiamondsValue(9));
    world.Frames(4);
    EXPECT_EQ(info.diamondsText->text, "+") << "under 0.5 the number has no digits";
    EXPECT_FLOAT_EQ(icon.imageTransform->anchoredPosition.x, start.x + icon.addImageSpace);
    world.Frames(100);
    EXPECT_EQ(info.diamondsText->text, "+9");
    EXPECT_FLOAT_EQ(info.countedDiamonds(), 9);
}

TEST_F(ScreensOnly, ScoreCountUpGoesThroughThePhrase) {
    OnLevelCompleteInfo& info = *screens.onLevelCompleteInfoUI;
    info.StartRoutine(info.AnimateScoreValue(350));
    world.Frames(1);
    // The check reads the Text component on the same object, which holds the whole phrase as shown
    // and not just the number.
    EXPECT_EQ(info.scoreText->gameObject().GetComponent<engine::ui::Text>()->text, "SCORE  +6")
        << "the value after the last word, itself starting with a space";
    world.Frames(120);
    EXPECT_EQ(info.scoreText->gameObject().GetComponent<engine::ui::Text>()->text, "SCORE  +350");
}

// Unlike the other animations here, the flip book follows the scaled clock, so the fixture's time
// scale of 0 must hold it still.
TEST_F(ScreensOnly, FlipBookStandsStillWhilePausedAndResumesAfter) {
    LoopSpritesScript* loop = engine::Engine::Get().FindObjectOfType<LoopSpritesScript>();
    ASSERT_NE(loop, nullptr);
    ASSERT_EQ(loop->allSprites.size(), 2u);
    const int index = loop->spriteIndex;
    world.Frames(120);
    EXPECT_EQ(loop->spriteIndex, index);
    engine::Time::SetTimeScale(1);
    const engine::ui::Sprite before = loop->imageToChangeSprite->sprite;
    // The wait is only just longer than one switch. With two pictures, a second switch would bring
    // back the first and the change would go unseen.
    world.Seconds(loop->switchSpeed + 0.05);
    EXPECT_NE(loop->spriteIndex, index);
    EXPECT_FALSE(loop->imageToChangeSprite->sprite == before);
}

TEST_F(ScreensOnly, FlipBookOfOnePictureKeepsShowingIt) {
    LoopSpritesScript& loop = *engine::Engine::Get().FindObjectOfType<LoopSpritesScript>();
    // With a single picture the next index has to wrap back to 0 instead of running past the end
    // of the list.
    loop.allSprites.resize(1);
    engine::Time::SetTimeScale(1);
    world.Seconds(2);
    EXPECT_EQ(loop.spriteIndex, 0);
    EXPECT_TRUE(loop.imageToChangeSprite->sprite == loop.allSprites[0]);
}

TEST_F(ScreensOnly, FailedScreenShowsTheSlowMotionOfferOnlyWhileOnline) {
    // Starts the test offline; the static online flag is then flipped to play the connection
    // coming and going.
    Reachability net(false);
    LevelFailedPopupScript& failed = *screens.levelFailedPopupScript;
    engine::Object& offer = failed.slowMoButton->gameObject();
    failed.gameObject().SetActive(true);
    // Two seconds outlast the one-second wait after opening, so from here on only the missing
    // connection keeps the offer hidden.
    world.Seconds(2);
    EXPECT_FALSE(offer.activeSelf()) << "offline: not shown";
    Reachability::online = true;
    world.Frames(2);
    EXPECT_TRUE(offer.activeSelf()) << "within a frame of the connection, and a second after opening";
    Reachability::online = false;
    world.Frames(2);
    EXPECT_FALSE(offer.activeSelf());
    Reachability::online = true;
    // 0.8 seconds is still inside the restarted wait, and the 0.3 after it bring the total to 1.1,
    // just beyond it.
    world.Seconds(0.8);
    EXPECT_FALSE(offer.activeSelf()) << "the check starts over with its one-second wait";
    world.Seconds(0.3);
    EXPECT_TRUE(offer.activeSelf());
    // Closing the screen stops the check: the offer keeps its state until the next opening.
    failed.gameObject().SetActive(false);
    Reachability::online = false;
    // The connection is gone, yet the offer stays active because nothing on the closed screen is
    // checking any more.
    world.Seconds(1);
    EXPECT_TRUE(offer.activeSelf());
}

TEST_F(ScreensOnly, ChapterAndWorldScreensShareTheStoredStarsAndLightThemOnRealTime) {
    DataManager& store = world.store();
    store.CurrentGameplayWorld = 1;
    store.CurrentGameplayChapter = 2;
    // A world has 240 levels and a chapter 24, all in one flat array. World index 1 and chapter
    // index 2 start at 240 + 48 = 288, so the loop fills 288 to 311.
    const int first = 240 + 2 * 24;
    for (int i = 0; i < 24; ++i) store.CurrentGlobalData.AllLevelStars[size_t(first + i)] = 3;
    ChapterFinishedPopupScript& popup = *screens.chapterFinishedPopupScript;
    popup.gameObject().SetActive(true);
    // This flag decides whether UpdateTitleText works on the chapter or on the whole world, for
    // the title as well as for the fill.
    popup.isWorldFinished = false;
    popup.UpdateTitleText();
    EXPECT_FLOAT_EQ(popup.levelsProgressFillBar->fillAmount, 1.0f);
    EXPECT_EQ(popup.chapterFinishedText->gameObject().GetComponent<engine::ui::Text>()->text,
              "CHAPTER 3 COMPLETE");
    EXPECT_FALSE(popup.worldFinishedText->gameObject().activeSelf());
    // Counts the star objects that are switched on at the moment of the call.
    auto lit = [&] {
        int n = 0;
        for (auto& s : popup.allActiveStarsObjs) n += s->activeSelf() ? 1 : 0;
        return n;
    };
    EXPECT_EQ(lit(), 1) << "the first star at once";
    // Each 0.32 seconds must light exactly one more star, although the time scale is 0.
    world.Seconds(0.32);
    EXPECT_EQ(lit(), 2);
    world.Seconds(0.32);
    EXPECT_EQ(lit(), 3);

    // The world: 24 of its 240 levels at three stars is a tenth, which lights nothing.
    for (auto& s : popup.allActiveStarsObjs) s->SetActive(false);
    // The stars were switched off by hand just above, since those lit for the chapter would
    // otherwise be counted for the world too.
    popup.isWorldFinished = true;
    popup.UpdateTitleText();
    EXPECT_FLOAT_EQ(popup.levelsProgressFillBar->fillAmount, 0.1f);
    EXPECT_EQ(popup.worldFinishedText->gameObject().GetComponent<engine::ui::Text>()->text,
              "WORLD 2 COMPLETE");
    // Longer than the 0.64 seconds the three chapter stars took, so a star lit late by mistake
    // would show up here.
    world.Seconds(1);
    EXPECT_EQ(lit(), 0);
}

// Every text is at least 36 units, every button at least 120 x 120, and in a landscape window, laid out
// again for it (hidden screens included), nothing leaves the window.
TEST_F(ScreensOnly, LayoutKeepsPhoneSizesAndStaysInTheWindowInLandscape) {
    engine::Screen::SetSize(1280, 720);
    engine::ui::ApplyLayout(screens.canvas->gameObject());
    // The bounds are in canvas units, not in the 1280 x 720 pixels of the window.
    const engine::ui::Rect canvas = screens.canvas->CanvasRect();
    const float left = 0, right = canvas.size().x;
    int texts = 0, buttons = 0;
    // A std::function, because the visitor has to call itself for the children.
    std::function<void(engine::Transform&)> visit = [&](engine::Transform& t) {
        engine::Object& o = t.gameObject();
        if (auto* rect = o.GetComponent<engine::ui::RectTransform>()) {
            const engine::ui::Rect r = rect->CanvasRect();
            // Anything that covers the whole canvas, to within one unit, is exempt from the edge
            // checks, and so are objects that draw nothing. The half unit allowed below absorbs
            // rounding.
            const bool fullScreen = r.size().x >= canvas.size().x - 1 && r.size().y >= canvas.size().y - 1;
            if (!fullScreen && o.GetComponent<engine::ui::Graphic>()) {
                EXPECT_GE(r.min.x, left - 0.5f) << o.name();
                EXPECT_LE(r.max.x, right + 0.5f) << o.name();
                EXPECT_GE(r.min.y, -0.5f) << o.name();
                EXPECT_LE(r.max.y, canvas.size().y + 0.5f) << o.name();
            }
        }
        if (auto* text = o.GetComponent<engine::ui::Text>()) {
            ++texts;
            EXPECT_GE(text->fontSize, 36) << o.name();
        }
        if (o.GetComponent<engine::ui::Button>()) {
            ++buttons;
            const engine::Vec2 size = RectOf(o).size();
            EXPECT_GE(std::min(size.x, size.y), 120) << o.name();
        }
        // Children are visited whether active or not, which is how the hidden screens get checked
        // as well.
        for (engine::Transform* child : t.children()) visit(*child);
    };
    visit(screens.canvas->transform());
    // A walk that found no text or button would pass every check above without testing anything.
    EXPECT_GT(texts, 0);
    EXPECT_GT(buttons, 0);
}

engine::ui::Rect CanvasRectOf(engine::Object& o) { return RectOf(o).CanvasRect(); }

struct HudCase {
    const char* name;
    int width, height;
    bool rightToLeft;
};

// The heads-up rows follow the reading direction and the window: the world's words at the leading end, the
// chapter's at the trailing end, the counter in the bar's middle, the pause button leading and the diamonds
// trailing; upright the bar is centred, in a wide window it sits in the leading corner.
TEST_F(ScreensOnly, HeadsUpRowsFollowTheReadingDirectionAndTheWindowShape) {
    const HudCase cases[] = {{"portrait", 540, 960, false},
                             {"portrait right to left", 540, 960, true},
                             {"tall phone right to left", 540, 1260, true},
                             {"landscape", 1280, 720, false},
                             {"landscape right to left", 1280, 720, true}};
    engine::Object& pause = screens.pauseButton->gameObject();
    // The button is switched on so that its place in the row can be measured with the rest.
    pause.SetActive(true);
    for (const HudCase& c : cases) {
        engine::Screen::SetSize(c.width, c.height);
        bar.UpdateStatsOnText();  // its words set the language's direction: the case's comes after
        engine::ui::SetLayoutRightToLeft(c.rightToLeft);
        world.Frames(1);
        const engine::ui::Rect canvas = screens.canvas->CanvasRect();
        const engine::ui::Rect slot = bar.barSlot->CanvasRect();
        // The right edge of the canvas. Right to left, the leading margin is measured back from
        // it, so the same 40 units hold for both directions.
        const float w = canvas.max.x;
        EXPECT_NEAR(slot.max.y, canvas.max.y - 25, 0.5f) << c.name << ": the bar hangs from the top";
        if (c.width > c.height)
            EXPECT_NEAR(c.rightToLeft ? w - slot.max.x : slot.min.x, 40, 0.5f)
                << c.name << ": leading corner";
        else
            EXPECT_NEAR(slot.center().x, canvas.center().x, 0.5f) << c.name << ": centred";
        const float worldX = CanvasRectOf(bar.currentWorldTextComponent->gameObject()).center().x;
        const float chapterX = CanvasRectOf(bar.currentChapterTextComponent->gameObject()).center().x;
        const float counterX = CanvasRectOf(bar.currentChapterSecondText->gameObject()).center().x;
        EXPECT_NEAR(counterX, slot.center().x, 0.5f) << c.name;
        // One comparison serves both directions: the world's words must be left of the chapter's
        // exactly when the text runs left to right.
        EXPECT_EQ(worldX < chapterX, !c.rightToLeft) << c.name;
        const engine::ui::Rect button = CanvasRectOf(pause);
        const engine::ui::Rect diamonds = CanvasRectOf(*engine::Engine::Get().Find("CurrencyDisplay"));
        EXPECT_NEAR(c.rightToLeft ? w - button.max.x : button.min.x, 35, 0.5f) << c.name;
        EXPECT_NEAR(c.rightToLeft ? diamonds.min.x : w - diamonds.max.x, 30, 0.5f) << c.name;
        EXPECT_NEAR(button.center().y, diamonds.center().y, 0.5f) << c.name << ": one line under the bar";
        // Heights grow upwards, so the top of the button has to be lower than the bottom of the
        // bar.
        EXPECT_LT(button.max.y, slot.min.y) << c.name;
    }
    // Direction and window size are global and outlast the fixture, so both go back to the
    // upright, left-to-right setting.
    engine::ui::SetLayoutRightToLeft(false);
    engine::Screen::SetSize(540, 960);
}

// The close animation lifts the bar until its laid-out box has left the canvas at the top, whatever the
// window: kept opaque here, so only the height ends it.
TEST_F(ScreensOnly, ClosingLiftsTheBarJustOutOfTheCanvas) {
    for (const engine::Vec2 size :
         {engine::Vec2(540, 960), engine::Vec2(540, 1260), engine::Vec2(1280, 720)}) {
        engine::Screen::SetSize(int(size.x), int(size.y));
        auto& group = *bar.gameObject().GetComponent<engine::ui::CanvasGroup>();
        // The previous pass left the bar above the canvas; each window size has to start from the
        // resting height.
        RectOf(bar.gameObject()).anchoredPosition.y = -25;
        // The fade takes a full alpha of 1 to nothing in half a second, so 1000 would need some
        // 500 seconds and cannot end the animation first.
        group.alpha = 1000;
        world.Frames(1);
        const float top = screens.canvas->CanvasRect().max.y;
        // The bar must begin in view, or the checks after closing would hold without any movement.
        ASSERT_LT(bar.barSlot->CanvasRect().min.y, top);
        bar.CloseStatsBar();
        EXPECT_TRUE(world.RunUntil([&] { return !bar.IsRoutineRunning(""); }, 30)) << size.x;
        const float bottom = bar.barSlot->CanvasRect().min.y;
        EXPECT_GE(bottom, top) << size.x << "x" << size.y << ": out of view";
        // The lift stops at the first step that clears the edge, so the bottom may end past the
        // top by less than 60 units.
        EXPECT_LT(bottom, top + 60) << size.x << "x" << size.y << ": and no further than a step";
    }
    engine::Screen::SetSize(540, 960);
}

}  // namespace
}  // namespace tapway::scenario
