// Small faults a player sees, measured on the real scenes in every language with the real fonts: words
// that run together or touch an edge, a value that wraps, a label over its icon, a tick over a name, and
// a start button that waits without saying why.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "game/characters/FirstCharacterPopup.h"
#include "game/gameplay_ui/LevelFailedPopupScript.h"
#include "game/localisation/LanguageChangerText.h"
#include "game/localisation/LocalTables.h"
#include "game/menu/ArtefactsPageScript.h"
#include "game/menu/PageIndicators.h"
#include "game/menu/SelectLevelPageScript.h"
#include "tests/scenarios/MenuFixture.h"

namespace tapway::scenario {
namespace {

using engine::ui::Rect;

// Two checks accept half of this, 16 units: the artefact points beside the trophy, and a
// failed-screen label against the sides of its button.
constexpr float kApart = 32;   // canvas units between two words, or a word and an edge
constexpr float kIconGap = 8;  // between a label and its own icon

// Used for the trace of each loop below, so a failed check names the language it was measured in.
std::string LanguageName(int language) { return std::string(localisation::kLanguageCodes[size_t(language)]); }

// Where the words of a centred one-line text stand, in canvas units.
Rect InkOf(engine::ui::Text& text) {
    // The box supplies only the centre. The size comes from the text, so the result may be wider
    // than the box, which is how an overflow shows up.
    const Rect box = engine::ui::RectOf(text.gameObject()).CanvasRect();
    // A limit of 100000 units each way is far more than a line needs, so nothing wraps and the
    // size is that of the words on one line.
    const engine::Vec2 size = text.MeasureIn({100000, 100000});
    const engine::Vec2 c = box.center();
    // Half the size goes to each side of the centre: words 100 wide in a box from 0 to 400 stand
    // from 150 to 250. For text aligned left or right this would be the wrong place.
    return {c - size * 0.5f, c + size * 0.5f};
}

Rect BoxOf(engine::Object& o) { return engine::ui::RectOf(o).CanvasRect(); }

// Room between two rects side by side, whichever is on the left (a right-to-left row mirrors); below 0
// they overlap.
float Apart(const Rect& a, const Rect& b) { return std::max(b.min.x - a.max.x, a.min.x - b.max.x); }
// The smaller margin between `inner` and the sides of `outer`.
float Inside(const Rect& inner, const Rect& outer) {
    // Only left and right count, not top and bottom. An inner rect from 10 to 95 in an outer one
    // from 0 to 100 has margins 10 and 5, so the result is 5; it turns negative once the inner
    // rect sticks out.
    return std::min(inner.min.x - outer.min.x, outer.max.x - inner.max.x);
}

engine::ui::Text& TextOf(engine::ui::Button& button) {
    // A text on the button's own object is preferred, and the children are searched only when
    // there is none.
    engine::ui::Text* text = button.gameObject().GetComponent<engine::ui::Text>();
    if (!text) text = button.gameObject().GetComponentInChildren<engine::ui::Text>(true);
    EXPECT_NE(text, nullptr) << button.gameObject().name();
    return *text;
}

// The menu in `language`, past the legal terms; `firstStart` leaves the player without a character.
void LoadMenuIn(MenuWorld& world, int language, bool firstStart = false) {
    // The store is filled in before LoadMenu, so the menu starts up with this language and these
    // flags already in place.
    world.store().CurrentGlobalData.LanguageIndex = language;
    world.store().CurrentGlobalData.LegalTermsAccepted = 1;
    if (firstStart) world.store().CurrentGlobalData.CharatersLockState.fill(0);
    world.LoadMenu();
}

TEST(ScreenFit, OptionsSoundWordsStandApartAndInsideTheirRow) {
    for (int language = 0; language < localisation::kLanguageCount; ++language) {
        SCOPED_TRACE(LanguageName(language));
        MenuWorld world;
        LoadMenuIn(world, language);
        MainMenuManager& menu = world.menu();
        // The ink of the words is compared and not the buttons' boxes, because boxes can stand
        // well apart or touch without saying how close the words look.
        const Rect on = InkOf(TextOf(*menu.optionsSoundOnButton));
        const Rect off = InkOf(TextOf(*menu.optionsSoundOffButton));
        // The row is the parent of the ON button, and both words are held against this one rect.
        const Rect row = BoxOf(menu.optionsSoundOnButton->transform().parent()->gameObject());
        // Text without width would shrink to a point at its box's centre and could pass the
        // spacing checks with nothing to read. The assertion ends the test here instead.
        ASSERT_GT(on.width(), 0) << "the fonts were found";
        // With ON from 100 to 180 and OFF from 220 to 300, Apart takes the larger of 40 and -200,
        // so the gap is 40 and passes. Swapping the two words gives the same figure.
        EXPECT_GE(Apart(on, off), kApart) << "ON and OFF read as one phrase";
        EXPECT_GE(Inside(off, row), kApart) << "OFF touches the row's edge";
        EXPECT_GE(Inside(on, row), kApart) << "ON touches the row's edge";
    }
}

TEST(ScreenFit, TheCappedArtefactPointsStayOnOneLine) {
    for (int language = 0; language < localisation::kLanguageCount; ++language) {
        SCOPED_TRACE(LanguageName(language));
        MenuWorld world;
        // Set before the menu loads, and large enough to bring up the capped form of the value
        // that the '+' check below looks for.
        world.store().CurrentGlobalData.AchievementPoints = 999999999;
        LoadMenuIn(world, language);
        ArtefactsPageScript* page = world.engine().FindObjectOfType<ArtefactsPageScript>(true);
        ASSERT_NE(page, nullptr);
        // No button press opens the page here, so it is switched on and filled by hand before its
        // text is read.
        page->gameObject().SetActive(true);
        page->InitArtefactsPageInfo();
        engine::ui::Text& points = *page->achivPointsText->phraseText;
        // The '+' is the sign that the value was capped. Without it the measurements below would
        // be of some other, perhaps shorter, text.
        ASSERT_NE(points.text.find('+'), std::string::npos) << "the capped value: " << points.text;
        const Rect box = BoxOf(points.gameObject());
        // The height with no limit on width is that of one line. Measured again at the size of the
        // box, a text that wraps comes out taller: 80 against 40, say.
        const float oneLine = points.MeasureIn({100000, 100000}).y;
        EXPECT_LE(points.MeasureIn(box.size()).y, oneLine) << "\"" << points.text << "\" wraps";
        // The height check alone would miss a value that stays on one line but is wider than its
        // box.
        EXPECT_LE(InkOf(points).width(), box.width()) << "\"" << points.text << "\" runs out of its box";
        engine::Transform* panel = points.transform().parent()->parent();
        ASSERT_NE(panel, nullptr);
        engine::Transform* trophy = panel->Find("TrophyIcon");
        ASSERT_NE(trophy, nullptr);
        EXPECT_GE(Apart(InkOf(points), BoxOf(trophy->gameObject())), kApart / 2)
            << "the value touches the trophy";
    }
}

TEST(ScreenFit, FailedScreenLabelsKeepClearOfTheirIcons) {
    for (int language = 0; language < localisation::kLanguageCount; ++language) {
        SCOPED_TRACE(LanguageName(language));
        ScreensWorld world(ShortLevel());
        world.store().CurrentGlobalData.LanguageIndex = language;
        world.Load(1, 1, 2);
        LevelFailedPopupScript& failed = *world.manager().levelFailedPopupScript;
        // No level is failed for this: the popup's buttons are reached through the manager and
        // measured as the loaded scene laid them out.
        for (engine::ui::Button* button : {failed.menuButton.get(), failed.rateUsButton.get(),
                                           failed.artefactsButton.get(), failed.characterButton.get()}) {
            ASSERT_NE(button, nullptr);
            SCOPED_TRACE(button->gameObject().name());
            engine::Transform* label = button->transform().Find("Label");
            ASSERT_NE(label, nullptr);
            engine::Transform* icon = nullptr;
            // The icons are found by the end of their names, among the direct children only. If
            // several children match, the last one is measured.
            for (engine::Transform* child : button->transform().children())
                if (child->gameObject().name().ends_with("Icon")) icon = child;
            ASSERT_NE(icon, nullptr);
            const Rect ink = InkOf(*label->gameObject().GetComponentInChildren<engine::ui::Text>(true));
            const Rect iconBox = BoxOf(icon->gameObject());
            const Rect buttonBox = BoxOf(button->gameObject());
            // The gap is taken sideways on whichever side the icon stands, so one check serves
            // rows that are mirrored for right-to-left languages too.
            EXPECT_GE(Apart(ink, iconBox), kIconGap) << "the label touches its icon";
            EXPECT_GE(Inside(ink, buttonBox), kApart / 2) << "the label runs to the button's edge";
        }
    }
}

TEST(ScreenFit, FirstCharacterTickStandsClearOfTheNameAndStartSaysWhyItWaits) {
    for (int language = 0; language < localisation::kLanguageCount; ++language) {
        SCOPED_TRACE(LanguageName(language));
        MenuWorld world;
        LoadMenuIn(world, language, true);
        FirstCharacterPopup& popup =
            *world.menu().firstCharacterSelectPopup->GetComponent<FirstCharacterPopup>();
        // The starting state the rest depends on: the popup is open and nothing is picked, so
        // START cannot be pressed yet.
        ASSERT_TRUE(popup.gameObject().activeSelf());
        ASSERT_FALSE(popup.confirmCharacterButton->interactable);
        ASSERT_NE(popup.pickFirstHint.get(), nullptr);
        EXPECT_TRUE(popup.pickFirstHint->activeInHierarchy()) << "START waits: the popup says why";
        engine::ui::Text& hint = *popup.pickFirstHint->GetComponentInChildren<engine::ui::Text>(true);
        EXPECT_FALSE(hint.text.empty());
        // A hint that still contains "characters." is taken for the key of a phrase and not for
        // words meant for the player.
        EXPECT_EQ(hint.text.find("characters."), std::string::npos) << "a text of every table";

        // The offers are pressed one after another in the same popup, with no reset between. Only
        // the first press can show START waking up and the hint leaving; the later ones check that
        // both stay that way as the pick moves.
        for (size_t i = 0; i < popup.allCharacterButtons.size(); ++i) {
            SCOPED_TRACE("offer " + std::to_string(i));
            world.Press(*popup.allCharacterButtons[i]);
            EXPECT_TRUE(popup.confirmCharacterButton->interactable);
            EXPECT_FALSE(popup.pickFirstHint->activeInHierarchy()) << "the hint goes with the first pick";
            engine::Object& card = popup.allCharacterButtons[i]->gameObject();
            engine::Transform* name = card.transform().Find("Name");
            ASSERT_NE(name, nullptr);
            const Rect nameInk = InkOf(*name->gameObject().GetComponentInChildren<engine::ui::Text>(true));
            bool tickShown = false;
            // The selected states run parallel to the buttons, so index i is the same card in both
            // lists. Children whose names do not start with "Check" are passed over and may lie
            // under the name.
            for (engine::Transform* child : popup.allButtonsSelectedtates[i]->transform().children()) {
                if (!child->gameObject().name().starts_with("Check")) continue;
                tickShown = child->gameObject().activeInHierarchy();
                EXPECT_TRUE(BoxOf(child->gameObject()).Intersect(nameInk).empty())
                    << "the tick covers the name";
                // The whole box of the name has to be clear as well as its ink. Neither check
                // contains the other, since the ink can be narrower than the box or run out of it.
                EXPECT_TRUE(BoxOf(child->gameObject()).Intersect(BoxOf(name->gameObject())).empty());
            }
            // The flag starts false, so a card with no "Check" child at all fails here too.
            EXPECT_TRUE(tickShown) << "the picked card shows its tick";
        }
    }
}

// Back leads against the reading direction: in Arabic and Farsi each back button of the menu stands at the
// right with its arrow pointing right, and the options gear keeps the other corner.
TEST(ScreenFit, BackButtonsLeadBackTheWayTheLanguageReads) {
    for (int language = 0; language < localisation::kLanguageCount; ++language) {
        SCOPED_TRACE(LanguageName(language));
        // The language table's own flag decides what is expected, so a language added to the
        // tables is covered without a change here.
        const bool rightToLeft = localisation::Table(language).meta.rightToLeft;
        MenuWorld world;
        LoadMenuIn(world, language);
        MainMenuManager& menu = world.menu();
        auto* artefacts = world.engine().FindObjectOfType<ArtefactsPageScript>(true);
        ASSERT_NE(artefacts, nullptr);
        engine::Transform* bar = artefacts->transform().Find("TitleBar");
        ASSERT_TRUE(bar && bar->Find("BackButton"));
        engine::ui::Button* artefactsBack =
            bar->Find("BackButton")->gameObject().GetComponent<engine::ui::Button>();
        engine::Object* canvas = world.engine().Find("MainMenuCanvas");
        ASSERT_NE(canvas, nullptr);
        // The middle is taken in canvas units, the same as the button boxes compared with it
        // below.
        const float middle = BoxOf(*canvas).center().x;
        const engine::ui::Sprite back = engine::ui::SpriteOf(
            rightToLeft ? engine::ui::SpriteShape::ArrowRight : engine::ui::SpriteShape::ArrowLeft);
        for (engine::ui::Button* button :
             {menu.optionBackButton.get(), menu.selectLevelsBackButton.get(), artefactsBack}) {
            ASSERT_NE(button, nullptr);
            // The trace names the object two levels above the button, which tells apart back
            // buttons that may share a name.
            SCOPED_TRACE(button->transform().parent()->parent()->gameObject().name());
            // The child is called "ArrowLeftIcon" in every language, so its name says nothing
            // about its direction; the sprite is what gets compared.
            engine::Transform* icon = button->transform().Find("ArrowLeftIcon");
            ASSERT_NE(icon, nullptr);
            EXPECT_EQ(icon->gameObject().GetComponent<engine::ui::Image>()->sprite, back);
            // Comparing two booleans checks both directions at once. With the middle at 500, a
            // button at 900 gives true, which is right only for a right-to-left language, and one
            // at 100 gives false, right only for the others.
            EXPECT_EQ(BoxOf(button->gameObject()).center().x > middle, rightToLeft);
        }
        EXPECT_EQ(BoxOf(menu.optionsButton->gameObject()).center().x > middle, !rightToLeft);
    }
}

// The pages of a pager run left to right in every language, so its previous button stays on the left of
// its dots, its first dot on the left of its last and its next button on the right in Arabic and Farsi too.
TEST(ScreenFit, PagersRunLeftToRightInEveryLanguage) {
    for (int language = 0; language < localisation::kLanguageCount; ++language) {
        SCOPED_TRACE(LanguageName(language));
        MenuWorld world;
        LoadMenuIn(world, language);
        MainMenuManager& menu = world.menu();
        // Checked before the loop because the list of pagers below reads through this pointer.
        ASSERT_TRUE(menu.SelectLevelPagesScript);
        for (engine::ui::HorizontalScrollSnap* pager :
             {menu.mainMenuScrollSnap.get(), menu.SelectLevelPagesScript->levelsPageScrollSnap.get()}) {
            ASSERT_NE(pager, nullptr);
            SCOPED_TRACE(pager->gameObject().name());
            auto* dots = pager->gameObject().GetComponent<PageIndicatorTextManager>();
            ASSERT_TRUE(dots && pager->prevButton && pager->nextButton);
            // With a single dot the first and the last would be the same object, and there would
            // be no order to check.
            ASSERT_GE(dots->allPageIndicatorTexts.size(), 2u);
            const float previous = BoxOf(*pager->prevButton).center().x;
            const float first = BoxOf(*dots->allPageIndicatorTexts.front()).center().x;
            const float last = BoxOf(*dots->allPageIndicatorTexts.back()).center().x;
            const float next = BoxOf(*pager->nextButton).center().x;
            // The buttons are held against the midpoint of the dots and not against the end dots.
            // With dots from 400 to 600 the midpoint is 500, so previous has to be below 500 and
            // next above it.
            const float middle = (first + last) / 2;
            EXPECT_LT(previous, middle);
            EXPECT_LT(first, last);
            EXPECT_GT(next, middle);
        }
    }
}

}  // namespace
}  // namespace tapway::scenario
