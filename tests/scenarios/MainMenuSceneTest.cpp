// The main menu driven headless through its real scene: world locks, chapter texts, pages and the back
// key, the level select, the reset, the legal terms, and the way into a level and back.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "game/core/BuildSettings.h"
#include "game/gameplay_ui/LevelFailedPopupScript.h"
#include "game/gameplay_ui/SaveUnreadableNotice.h"
#include "game/gameplay_ui/StartGameplayScreen.h"
#include "game/localisation/LanguageChangerText.h"
#include "game/menu/ArtefactsPageScript.h"
#include "game/scenes/Autoplayer.h"
#include "tests/scenarios/MenuFixture.h"

namespace tapway::scenario {
namespace {

// Returns the string the chapter text displays at this moment, so a test sees what was last
// written and not what the record would give. The world counts from 0.
std::string ChapterShown(MainMenuManager& menu, int world) {
    return menu.allChapterTexts[size_t(world)]->phraseText->text;
}

// One row of the unlock table. The level numbers are counts and not indices: 239 leaves the
// world's last level, index 239, still locked, and 240 opens it.
struct UnlockCase {
    const char* name;
    int world1Unlocked;  // levels of world 1 unlocked, from its first
    int world2Unlocked;
    int world2Ads, world3Ads;
    bool world2Open, world3Open;
};

// A world opens in either of two ways: the world before it has its last level unlocked, or enough
// advertisements were watched, 3 for world 2 and 5 for world 3. The rows sit on both sides of each
// limit (239 and 240, 2 and 3, 4 and 5). World 3 looks at world 2's levels and not at whether
// world 2 is open, so it can open first.
TEST(MainMenu, WorldButtonsFollowTheUnlockRule) {
    const UnlockCase cases[] = {
        {"fresh progress", 1, 1, 0, 0, false, false},
        {"world 1 one short of its end", 239, 1, 0, 0, false, false},
        {"world 1 reached its last level", 240, 1, 0, 0, true, false},
        {"two advertisements for world 2", 1, 1, 2, 0, false, false},
        {"three advertisements for world 2", 1, 1, 3, 0, true, false},
        {"four advertisements for world 3", 1, 1, 0, 4, false, false},
        {"world 3 bought, world 2 still locked", 1, 1, 0, 5, false, true},
        {"world 2 finished while world 2 itself is locked", 1, 240, 0, 0, false, true},
    };
    for (const UnlockCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each row keeps one row's progress out of the next. The record is filled
        // before the menu loads, so the buttons are judged as the menu first sets them.
        MenuWorld world;
        world.UnlockLevels(0, c.world1Unlocked);
        world.UnlockLevels(1, c.world2Unlocked);
        world.store().CurrentGlobalData.World_02_ADS_Complete = c.world2Ads;
        world.store().CurrentGlobalData.World_03_ADS_Complete = c.world3Ads;
        world.LoadMenu();
        MainMenuManager& menu = world.menu();
        // An assertion that stops the test, because the lines below index the three buttons
        // directly.
        ASSERT_EQ(menu.allWorldButtons.size(), 3u);
        EXPECT_TRUE(menu.allWorldButtons[0]->interactable);
        EXPECT_EQ(menu.allWorldButtons[1]->interactable, c.world2Open);
        EXPECT_EQ(menu.allWorldButtons[2]->interactable, c.world3Open);
    }
}

TEST(MainMenu, ChapterTextsPadChaptersOneToNineUpToLevel215) {
    // A chapter holds 24 levels, so the number shown is highest / 24 + 1 in two digits: 23 gives
    // 01, 24 gives 02, 215 gives 8 + 1 = 09 and 216 gives 10. With nothing unlocked the highest is
    // -1, which still has to read as chapter 1.
    const std::pair<int, const char*> table[] = {{-1, "01/10"},  {0, "01/10"},   {23, "01/10"}, {24, "02/10"},
                                                 {215, "09/10"}, {216, "10/10"}, {239, "10/10"}};
    for (const auto& [highest, text] : table)
        EXPECT_EQ(MainMenuManager::ChapterProgressText(highest, 10), text) << "highest " << highest;

    // The same limits again, this time through the real texts. UnlockLevels takes a count, so the
    // highest index is always one lower than the number passed. World 3 is left as it starts and
    // reads chapter 1.
    MenuWorld world;
    world.UnlockLevels(0, 216);  // highest unlocked 215
    world.UnlockLevels(1, 217);  // 216
    world.LoadMenu();
    MainMenuManager& menu = world.menu();
    EXPECT_EQ(ChapterShown(menu, 0), "CHAPTER 09/10");
    EXPECT_EQ(ChapterShown(menu, 1), "CHAPTER 10/10");
    EXPECT_EQ(ChapterShown(menu, 2), "CHAPTER 01/10");
    // With world 2's panel hidden, neither it nor world 3 is rewritten; world 1 is.
    world.UnlockLevels(0, 240);
    // World 3 now has all its levels, so its text would turn to 10/10 if it were rewritten. That
    // it still reads 01/10 below shows that the update stopped at the hidden world 2.
    world.UnlockLevels(2, 240);
    // The panel is the parent of the text's own object. Hiding it leaves the text object in place,
    // so its string can still be read afterwards.
    menu.allChapterTexts[1]->transform().parent()->gameObject().SetActive(false);
    menu.UpdateChapterTextsOnWorlds();
    EXPECT_EQ(ChapterShown(menu, 0), "CHAPTER 10/10");
    EXPECT_EQ(ChapterShown(menu, 1), "CHAPTER 10/10");
    EXPECT_EQ(ChapterShown(menu, 2), "CHAPTER 01/10");
}

// Follows the acceptance from the panel into the record, from there to the file, and back through
// a fresh load of the menu.
TEST(MainMenu, FirstRunShowsTheLegalTermsUntilAcceptedAndKeepsThemAccepted) {
    MenuWorld world;
    world.LoadMenu();
    EXPECT_TRUE(world.menu().legalTermsCanvasObject->activeSelf());
    EXPECT_FALSE(world.menu().allWorldButtons[1]->interactable);
    EXPECT_TRUE(world.menu().worldSections[0]->activeSelf()) << "no advertisement offer before the tutorial";
    EXPECT_FALSE(world.menu().worldSectionsAds[0]->activeSelf());
    world.AcceptLegalTerms();
    EXPECT_FALSE(world.menu().legalTermsCanvasObject->activeSelf());
    EXPECT_EQ(world.store().CurrentGlobalData.LegalTermsAccepted, 1);
    // Saved at the next save trigger, and not asked again.
    world.engine().NotifyFocus(false);
    // Reads the record again from the save file, so the 1 expected next has come from disk and is
    // not just the value still in memory.
    world.store().InitDataManager();
    EXPECT_EQ(world.store().CurrentGlobalData.LegalTermsAccepted, 1);
    world.LoadMenu();
    EXPECT_FALSE(world.menu().legalTermsCanvasObject->activeSelf());
}

// Declining asks the engine to quit and leaves the record at 0, so the refusal is not mistaken for
// an acceptance at the next start.
TEST(MainMenu, DecliningTheLegalTermsQuits) {
    MenuWorld world;
    world.LoadMenu();
    world.Press(
        *world.menu().legalTermsCanvasObject->GetComponent<LegalTermsPanelScript>()->declineLegalTermsButton);
    EXPECT_TRUE(world.engine().quitRequested());
    EXPECT_EQ(world.store().CurrentGlobalData.LegalTermsAccepted, 0);
}

TEST(MainMenu, PrivacyLinkOpensAQuarterSecondLaterAndThePanelStays) {
    MenuWorld world;
    std::vector<std::string> opened;
    // Takes the place of the platform's way of opening links: each address is noted in the list,
    // and true reports it as opened. No browser is needed.
    world.platform().SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    world.LoadMenu();
    auto& terms = *world.menu().legalTermsCanvasObject->GetComponent<LegalTermsPanelScript>();
    world.Tap(*terms._privacyPolicyButton);
    // The two waits lie on either side of the delay: 0.2 s is short of the 0.25 s, and 0.1 s more
    // makes 0.3 s, which is past it. Comparing the whole list also proves that one tap opens one
    // page.
    world.Seconds(0.2);
    EXPECT_TRUE(opened.empty());
    world.Seconds(0.1);
    EXPECT_EQ(opened, (std::vector<std::string>{std::string(settings::PrivacyPolicyURL())}));
    // Reading the policy does not count as an answer, so the terms must still be waiting for one.
    EXPECT_TRUE(world.menu().legalTermsCanvasObject->activeSelf());
}

TEST(MainMenu, OptionsLinksOpenTheirPagesAQuarterSecondLater) {
    MenuWorld world;
    world.store().CurrentGlobalData.LegalTermsAccepted = 1;
    std::vector<std::string> opened;
    world.platform().SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    world.LoadMenu();
    MainMenuManager& menu = world.menu();
    world.Press(*menu.optionsButton);
    // Each button is paired with the address it should open, so two links wired the wrong way
    // round would fail here.
    const std::pair<engine::ui::Button*, std::string_view> links[] = {
        {menu.rateUsButton.get(), settings::StorePageURL()},
        {menu.optionsPrivacyPolicyButton.get(), settings::PrivacyPolicyURL()},
        {menu.optionsTermsOfServiceButton.get(), settings::TermsOfServiceURL()},
    };
    for (const auto& [button, url] : links) {
        SCOPED_TRACE(std::string(url));
        // The list is emptied before each tap. Otherwise the addresses of the earlier links would
        // still be in it and the comparison with a single entry would fail.
        opened.clear();
        world.Tap(*button);
        world.Seconds(0.2);
        EXPECT_TRUE(opened.empty());
        world.Seconds(0.1);
        EXPECT_EQ(opened, (std::vector<std::string>{std::string(url)}));
        EXPECT_EQ(world.shownPage(), 2) << "the options page stays";
    }
}

// One menu is kept through the whole walk on purpose: a back action left over from an earlier page
// or popup would show up as a wrong page in a later step. The page numbers are 0 for the main
// page, 1 for the level select and 2 for the options.
TEST(MainMenu, BackKeyLeadsBackThroughEveryPageAndPopup) {
    MenuWorld world;
    world.store().CurrentGlobalData.LegalTermsAccepted = 1;
    world.LoadMenu();
    MainMenuManager& menu = world.menu();
    ASSERT_EQ(world.shownPage(), 0) << "the main page alone, as designed";

    // Main page -> options -> back key -> main page.
    world.Press(*menu.optionsButton);
    EXPECT_EQ(world.shownPage(), 2);
    world.PressBack();
    EXPECT_EQ(world.shownPage(), 0);

    // World -> level select -> options -> back key -> level select -> back key -> main page.
    world.OpenWorld(0);
    EXPECT_EQ(world.shownPage(), 1);
    world.Press(*menu.optionsButton);
    EXPECT_EQ(world.shownPage(), 2);
    world.PressBack();
    EXPECT_EQ(world.shownPage(), 1) << "options return to the page they were opened from";
    world.Press(*menu.optionsButton);
    world.Press(*menu.optionBackButton);
    EXPECT_EQ(world.shownPage(), 1) << "and so does the options back button";
    world.Press(*menu.selectLevelsBackButton);
    EXPECT_EQ(world.shownPage(), 0);

    // Options -> reset confirmation: the first back key closes it, the second leaves the options.
    world.Press(*menu.optionsButton);
    world.Press(*menu.resetGameData);
    ASSERT_TRUE(menu.resetDataPopupObject->activeSelf());
    world.PressBack();
    EXPECT_FALSE(menu.resetDataPopupObject->activeSelf());
    EXPECT_EQ(world.shownPage(), 2);
    world.PressBack();
    EXPECT_EQ(world.shownPage(), 0);
    // Declined by its button, then the back key leaves the options.
    world.Press(*menu.optionsButton);
    world.Press(*menu.resetGameData);
    // Closing the popup by its button must also give the back key back to the options. If the
    // popup kept it, the next press would be spent on a popup that is already closed and page 2
    // would stay.
    world.Press(*menu.resetDataPopupObject->GetComponent<ResetGameDataPopup>()->declineButton);
    EXPECT_FALSE(menu.resetDataPopupObject->activeSelf());
    world.PressBack();
    EXPECT_EQ(world.shownPage(), 0);
    world.PressBack();
    EXPECT_EQ(world.shownPage(), 0) << "nothing left to go back to";

    // The artefacts page over the main page: closed by the back key, or by its own back button.
    engine::Object* artefactsButton = world.engine().Find("ArtefactsButton");
    ArtefactsPageScript* artefacts = world.engine().FindObjectOfType<ArtefactsPageScript>(true);
    ASSERT_NE(artefactsButton, nullptr);
    ASSERT_NE(artefacts, nullptr);
    // Brings the pager's first screen into view before its button is pressed. World 1 and world 2
    // have the screens after it, 1 and 2.
    world.menu().mainMenuScrollSnap->GoToScreen(0);
    world.Frames(1);
    world.Press(*artefactsButton->GetComponent<engine::ui::Button>());
    ASSERT_TRUE(artefacts->gameObject().activeSelf());
    world.PressBack();
    EXPECT_FALSE(artefacts->gameObject().activeSelf());
    world.Press(*artefactsButton->GetComponent<engine::ui::Button>());
    engine::Transform* bar = artefacts->transform().Find("TitleBar");
    // Both lookups are tested before the object's address is taken, so a missing bar or button
    // ends in the assertion below and not in a null pointer being followed.
    engine::Object* pageBack =
        bar && bar->Find("BackButton") ? &bar->Find("BackButton")->gameObject() : nullptr;
    ASSERT_NE(pageBack, nullptr);
    world.Press(*pageBack->GetComponent<engine::ui::Button>());
    EXPECT_FALSE(artefacts->gameObject().activeSelf());
    // The artefacts page was closed by its own button this time. One more back key must find
    // nothing of it left to close and leave the main page as it is.
    world.PressBack();
    EXPECT_EQ(world.shownPage(), 0);
}

// Options opened over the level select, closed any way: the back key then still leaves the level select.
TEST(MainMenu, OptionsFromTheLevelSelectGiveItsBackKeyBack) {
    // One way of closing the options. Each function starts with the options open over the level
    // select and must end with the level select showing and the reset confirmation closed.
    struct Case {
        const char* name;
        std::function<void(MenuWorld&)> closeOptions;
    };
    // Looks the popup up at the moment of use, because every case below loads a menu of its own.
    // The closers that need it capture it by reference, and it outlives the table that holds them.
    auto resetPopup = [](MenuWorld& w) {
        return w.menu().resetDataPopupObject->GetComponent<ResetGameDataPopup>();
    };
    const Case cases[] = {
        {"options back button", [](MenuWorld& w) { w.Press(*w.menu().optionBackButton); }},
        {"back key", [](MenuWorld& w) { w.PressBack(); }},
        {"reset declined by the back key, then the back key",
         [](MenuWorld& w) {
             w.Press(*w.menu().resetGameData);
             w.PressBack();
             EXPECT_EQ(w.shownPage(), 2) << "the first back key closes the confirmation only";
             w.PressBack();
         }},
        {"reset declined by its button, then the options back button",
         [&](MenuWorld& w) {
             w.Press(*w.menu().resetGameData);
             w.Press(*resetPopup(w)->declineButton);
             w.Press(*w.menu().optionBackButton);
         }},
        {"reset declined by its button, then the back key",
         [&](MenuWorld& w) {
             w.Press(*w.menu().resetGameData);
             w.Press(*resetPopup(w)->declineButton);
             w.PressBack();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuWorld world;
        world.store().CurrentGlobalData.LegalTermsAccepted = 1;
        world.LoadMenu();
        world.OpenWorld(0);
        ASSERT_EQ(world.shownPage(), 1);
        world.Press(*world.menu().optionsButton);
        ASSERT_EQ(world.shownPage(), 2);
        c.closeOptions(world);
        EXPECT_FALSE(world.menu().resetDataPopupObject->activeSelf());
        ASSERT_EQ(world.shownPage(), 1) << "back at the level select";
        // The point of the test. The back action has to pass from the options to the level select
        // again; if it were dropped on the way, this press would do nothing and the page would
        // remain 1.
        world.PressBack();
        EXPECT_EQ(world.shownPage(), 0) << "the back key leaves the level select";
        // Once the main page is reached no back action may remain, or a later back key would act
        // on a page that has been left.
        EXPECT_FALSE(world.back().currentSubscribedAction.usable());
    }
}

// The 240 levels fill 20 tabs of 12, two tabs to a chapter. The expected tab is highest / 12 and
// the chapter highest / 24 + 1, so index 30 gives tab 2 and chapter 2. The same buttons serve
// every world, which is why world 2 is opened after world 1 and checked for leftovers.
TEST(MainMenu, LevelSelectIsRefilledPerWorldAndOpensOnTheHighestUnlockedTab) {
    MenuWorld world;
    world.store().CurrentGlobalData.LegalTermsAccepted = 1;
    // World 1 is far from finished here, so three advertisements are what opens world 2. Without
    // them the second OpenWorld would stay on the main page.
    world.store().CurrentGlobalData.World_02_ADS_Complete = 3;
    world.UnlockLevels(0, 31);
    world.store().CurrentGlobalData.AllLevelStars[0] = 3;
    world.store().CurrentGlobalData.AllLevelStars[1] = 2;
    world.UnlockLevels(1, 14);  // highest 13: the second tab of chapter 1
    world.LoadMenu();
    SelectLevelPageScript& levels = world.levels();
    ASSERT_EQ(levels.allLevelButtons.size(), 240u);
    ASSERT_EQ(levels.allLevelsTab.size(), 20u);

    world.OpenWorld(0);
    EXPECT_EQ(levels.levelsPageScrollSnap->CurrentPage(), 2) << "highest 30 sits on the third tab";
    EXPECT_EQ(levels.selectedWorldText->phraseText->text, "WORLD 1");
    EXPECT_EQ(levels.selectedChapterText->phraseText->text, "CHAPTER 02");
    // Index 30 is the seventh level of the second chapter: 30 - 24 = 6 counted from 0, shown as 7.
    // The chapter number is also counted from 0, so it is 1 while the title reads 02.
    LevelButtonSelect& b30 = *levels.allLevelButtons[30];
    EXPECT_EQ(b30.levelNumberText->text, "7");
    EXPECT_EQ(b30.levelLocalIndex, 6);
    EXPECT_EQ(b30.chapterNumber, 1);
    EXPECT_EQ(b30.state(), LevelButtonSelect::Highlighted);
    EXPECT_TRUE(b30.buttonImage->interactable);
    EXPECT_FALSE(levels.allLevelButtons[31]->buttonImage->interactable);
    EXPECT_EQ(levels.allLevelButtons[31]->levelNumberText->color, levels.disabledColor);
    // This level has two stars in the record, so the first two images are drawn in full white and
    // the third in the disabled colour.
    LevelButtonSelect& b1 = *levels.allLevelButtons[1];
    EXPECT_EQ(b1.allStarsImage[0]->color, engine::Vec4(1, 1, 1, 1));
    EXPECT_EQ(b1.allStarsImage[1]->color, engine::Vec4(1, 1, 1, 1));
    EXPECT_EQ(b1.allStarsImage[2]->color, levels.disabledColor);

    world.Press(*world.menu().selectLevelsBackButton);
    world.OpenWorld(1);
    EXPECT_EQ(levels.levelsPageScrollSnap->CurrentPage(), 1);
    EXPECT_EQ(levels.selectedWorldText->phraseText->text, "WORLD 2");
    EXPECT_EQ(levels.selectedChapterText->phraseText->text, "CHAPTER 01");
    EXPECT_EQ(levels.allLevelButtons[13]->state(), LevelButtonSelect::Highlighted);
    EXPECT_EQ(levels.allLevelButtons[30]->state(), LevelButtonSelect::Locked) << "refilled for world 2";
    // The same button showed a star in world 1. World 2's second level has none, so the colour
    // must have been set back and not only added to.
    EXPECT_EQ(levels.allLevelButtons[1]->allStarsImage[0]->color, levels.disabledColor);
    // Each of the 14 unlocked levels counts for half a level here: 14 * 0.5 / 240 = 7 / 240, about
    // 0.029.
    EXPECT_NEAR(levels.levelsProgressFillBar->fillAmount, 14 * 0.5f / 240, 1e-6);
}

// On the first tab there is no way back and on the last, index 19, no way on. The swinging arrows
// and the pager's own buttons are separate objects, and both have to agree with the tab in view.
TEST(MainMenu, ArrowsAndNavigationButtonsFollowTheTabInView) {
    MenuWorld world;
    world.store().CurrentGlobalData.LegalTermsAccepted = 1;
    world.LoadMenu();
    world.OpenWorld(0);
    SelectLevelPageScript& levels = world.levels();
    engine::ui::HorizontalScrollSnap& pager = *levels.levelsPageScrollSnap;
    auto usable = [&](const engine::Ref<engine::Object>& o) {
        return o->GetComponent<engine::ui::Button>()->interactable;
    };
    EXPECT_FALSE(levels.pageArrows[0]->activeSelf());
    EXPECT_TRUE(levels.pageArrows[1]->activeSelf());
    EXPECT_FALSE(usable(pager.prevButton));
    EXPECT_TRUE(usable(pager.nextButton));
    world.Press(*pager.nextButton->GetComponent<engine::ui::Button>());
    world.Press(*pager.nextButton->GetComponent<engine::ui::Button>());
    // Gives the scroll time to come to rest before the page is read. Two presses from tab 0 lead
    // to tab 2, the first tab of chapter 2.
    world.Seconds(0.5);
    EXPECT_EQ(pager.CurrentPage(), 2);
    EXPECT_EQ(levels.selectedChapterText->phraseText->text, "CHAPTER 02");
    EXPECT_TRUE(levels.pageArrows[0]->activeSelf());
    EXPECT_TRUE(usable(pager.prevButton));
    pager.GoToScreen(19);
    world.Frames(1);
    EXPECT_EQ(levels.selectedChapterText->phraseText->text, "CHAPTER 10");
    EXPECT_FALSE(levels.pageArrows[1]->activeSelf());
    EXPECT_FALSE(usable(pager.nextButton));
    // The arrows swing up to 20 units in and back every 2 s.
    const float x = levels.pageArrows[0]->GetComponent<engine::ui::RectTransform>()->localPosition().x;
    world.Seconds(0.5);
    const float later = levels.pageArrows[0]->GetComponent<engine::ui::RectTransform>()->localPosition().x;
    EXPECT_NE(x, later);
    EXPECT_LE(std::abs(later), 500.0f);
    EXPECT_GE(std::abs(later), 480.0f);
}

TEST(MainMenu, ALockedLevelDoesNotStartAndAnOpenOneStartsThroughTheLoader) {
    MenuWorld world;
    world.store().CurrentGlobalData.LegalTermsAccepted = 1;
    // Opens indices 0 to 4. Index 5 is therefore the first locked level, and index 4 the last that
    // can be played.
    world.UnlockLevels(0, 5);
    world.LoadMenu();
    world.OpenWorld(0);
    SelectLevelPageScript& levels = world.levels();
    world.Press(*levels.allLevelButtons[5]->buttonImage);
    // Longer than the 0.2 s after which an open level is seen loading further down, so a start by
    // mistake would have shown by now.
    world.Seconds(0.3);
    EXPECT_FALSE(LevelLoader::Instance()->isLoading()) << "level 6 is locked";
    EXPECT_EQ(world.store().CurrentGameplayLevelIndex, 0);

    LevelButtonSelect& level5 = *levels.allLevelButtons[4];
    // The press plays out before the level starts: after one frame the button is at 0.9 of its
    // size, and within the next 0.2 s it is back to full size and the loader has begun. The choice
    // is already in the store while the load runs.
    world.Tap(*level5.buttonImage);
    world.Frames(1);
    EXPECT_FLOAT_EQ(level5.transform().localScale().x, 0.9f) << "pressed in";
    world.Seconds(0.2);
    EXPECT_FLOAT_EQ(level5.transform().localScale().x, 1.0f);
    ASSERT_TRUE(LevelLoader::Instance()->isLoading());
    EXPECT_EQ(world.store().CurrentGameplayWorld, 0);
    EXPECT_EQ(world.store().CurrentGameplayChapter, 0);
    EXPECT_EQ(world.store().CurrentGameplayLevelIndex, 4);
    EXPECT_EQ(world.store().CurrentGameplayLevelLocalIndex, 4);
    ASSERT_TRUE(world.WaitForLoad());
    EXPECT_EQ(world.engine().scenes().ActiveSceneName(), "Gameplay");
    ASSERT_NE(GameManager::Instance(), nullptr);
    // Compares the level object itself, so the scene is shown to have taken up the index that the
    // menu stored and not merely to have opened.
    EXPECT_EQ(world.manager().currentLevel(), world.manager().levels()[4].get());
}

// A first launch: the logo's own loader hands over to the menu, whose lasting loader then starts a level.
TEST(MainMenu, TheLogoHandsOverToTheMenuAndItsLoaderStartsALevel) {
    MenuWorld world;
    world.store().CurrentGlobalData.LegalTermsAccepted = 1;
    RegisterStartupScene(world.engine(), kMainMenuSceneName);
    world.engine().scenes().LoadScene(kStartupSceneName);
    world.Frames(1);
    ASSERT_EQ(world.engine().scenes().ActiveSceneName(), kStartupSceneName);
    ASSERT_TRUE(world.RunUntil(
        [] {
            // The two instances are tested before isLoading is called, since neither has to exist
            // while one scene gives way to the next.
            return MainMenuManager::Instance() && LevelLoader::Instance() &&
                   !LevelLoader::Instance()->isLoading();
        },
        20));
    EXPECT_EQ(world.engine().scenes().ActiveSceneName(), kMainMenuSceneName);
    // The loader now in place must be the menu's. The logo's loader is marked as the startup one
    // and may not stay behind as the instance that starts levels.
    EXPECT_FALSE(LevelLoader::Instance()->startupLoader);
    world.Seconds(0.5);
    world.OpenWorld(0);
    world.Press(*world.levels().allLevelButtons[0]->buttonImage);
    world.Seconds(0.2);
    ASSERT_TRUE(LevelLoader::Instance()->isLoading());
    ASSERT_TRUE(world.WaitForLoad());
    EXPECT_EQ(world.engine().scenes().ActiveSceneName(), "Gameplay");
}

// A player's way: a locked world 2 does nothing, world 1 opens its levels, level 5 plays, a lost run's
// MENU button comes back to the main page on world 1's screen, and world 1 opens its levels again.
TEST(MainMenu, APlayerGoesIntoALevelAndComesBackToTheWorldScreen) {
    MenuWorld world;
    world.store().CurrentGlobalData.LegalTermsAccepted = 1;
    world.UnlockLevels(0, 5);
    world.LoadMenu();
    // Scrolls to world 2's screen and presses its button. The pager moves even though the world is
    // locked, so world 1's screen has to be brought back before its button can be pressed.
    world.OpenWorld(1);
    EXPECT_EQ(world.shownPage(), 0) << "world 2 is locked";
    EXPECT_EQ(world.menu().mainMenuScrollSnap->CurrentPage(), 2);

    world.menu().mainMenuScrollSnap->GoToScreen(1);
    world.Frames(1);
    world.Press(*world.menu().allWorldButtons[0]);
    ASSERT_EQ(world.shownPage(), 1);
    world.Press(*world.levels().allLevelButtons[4]->buttonImage);
    world.Seconds(0.2);  // the press animation
    ASSERT_TRUE(LevelLoader::Instance()->isLoading());
    ASSERT_TRUE(world.WaitForLoad());
    ASSERT_EQ(world.engine().scenes().ActiveSceneName(), "Gameplay");
    EXPECT_EQ(world.store().CurrentGameplayLevelIndex, 4);
    world.Seconds(0.5);  // the loading screen fades out

    auto* start = world.engine().FindObjectOfType<StartGameplayScreen>(true);
    ASSERT_NE(start, nullptr);
    world.Tap(*start->tapToPlayButton);
    // The run has begun once the player accepts input again. Only from then on can the character
    // run off the road.
    ASSERT_TRUE(world.RunUntil([&] { return !world.player().NoPlayerFunctionality; }, 5));
    // No tap at the turn: the character runs off the road.
    ASSERT_TRUE(world.RunUntil(
        [&] { return world.manager().levelFailedPopupScript->gameObject().activeSelf(); }, 10));
    world.Seconds(1.0);  // the fall and the red flash play before the screen takes taps
    world.Tap(*world.manager().levelFailedPopupScript->menuButton);
    world.Frames(1);
    ASSERT_TRUE(LevelLoader::Instance()->isLoading());
    ASSERT_TRUE(world.WaitForLoad());
    ASSERT_EQ(world.engine().scenes().ActiveSceneName(), kMainMenuSceneName);
    EXPECT_EQ(world.shownPage(), 0);
    EXPECT_EQ(world.menu().mainMenuScrollSnap->CurrentPage(), 1) << "world 1's screen";
    world.Seconds(0.5);

    world.Press(*world.menu().allWorldButtons[0]);
    EXPECT_EQ(world.shownPage(), 1);
    // The lost run unlocked nothing, so level 5 is still the highest open level and the one
    // highlighted.
    EXPECT_EQ(world.levels().allLevelButtons[4]->state(), LevelButtonSelect::Highlighted);
    world.PressBack();
    EXPECT_EQ(world.shownPage(), 0);
}

TEST(MainMenu, ReturnFromGameplayOpensTheSecondScreen) {
    MenuWorld world;
    world.store().CurrentGlobalData.LegalTermsAccepted = 1;
    // Set before the scene loads, since the menu picks its opening screen from it. The scene is
    // loaded directly here so that the single frames can be counted: screen 0 during the first,
    // screen 1 after the second.
    world.store().MainMenuStartPage = 1;
    world.engine().scenes().LoadScene(kMainMenuSceneName);
    world.Frames(1);
    EXPECT_EQ(world.menu().mainMenuScrollSnap->CurrentPage(), 0) << "moved at the end of the first frame";
    world.Frames(1);
    EXPECT_EQ(world.menu().mainMenuScrollSnap->CurrentPage(), 1);
}

TEST(MainMenu, ResetDeletesTheSaveKeepsTheStoreAndStartsAgainFromDefaults) {
    MenuWorld world;
    DataManager& store = world.store();
    store.CurrentGlobalData.LegalTermsAccepted = 1;
    store.CurrentGlobalData.CurrencyPoints = 500;
    world.UnlockLevels(0, 40);
    // Puts a real file on disk first, so that its absence after the reset means it was deleted and
    // not that it was never written.
    ASSERT_TRUE(store.SaveGlobalData());
    ASSERT_TRUE(std::filesystem::exists(DataManager::SaveFilePath()));
    world.LoadMenu();
    world.Press(*world.menu().optionsButton);
    world.Press(*world.menu().resetGameData);
    world.Press(*world.menu().resetDataPopupObject->GetComponent<ResetGameDataPopup>()->confirmButton);
    EXPECT_FALSE(std::filesystem::exists(DataManager::SaveFilePath()));
    EXPECT_TRUE(store.DeletingData);
    ASSERT_TRUE(LevelLoader::Instance()->isLoading());
    // Nothing is written while the progress is being deleted.
    world.engine().NotifyFocus(false);
    world.engine().NotifyPause(true);
    EXPECT_FALSE(std::filesystem::exists(DataManager::SaveFilePath()));

    ASSERT_TRUE(world.WaitForLoad());
    // The reset loads the menu again but keeps the store object, so the reference taken at the top
    // remains valid and now shows the default record.
    EXPECT_EQ(DataManager::Instance(), &store) << "the same store lives on";
    EXPECT_FALSE(store.DeletingData);
    EXPECT_EQ(store.CurrentGlobalData.CurrencyPoints, 0);
    EXPECT_EQ(store.ReturnHighestLevelUnlocked(0), 0);
    // The three worlds share one row of lock states, 240 to a world, so these are the first levels
    // of each. They are open by default, while index 1 shows that the level after is not.
    for (int first : {0, 240, 480}) EXPECT_EQ(store.ReturnLevelLockState(first), 1);
    EXPECT_EQ(store.ReturnLevelLockState(1), 0);
    EXPECT_TRUE(world.menu().legalTermsCanvasObject->activeSelf()) << "asked again after a reset";
    // And it saves again.
    world.engine().NotifyFocus(false);
    EXPECT_TRUE(std::filesystem::exists(DataManager::SaveFilePath()));
}

// Section 0 is world 2's panel and section 1 world 3's. Each exists twice, plain and with the
// offer, and the third reward has to swap world 2's back to plain and open its button.
TEST(MainMenu, AdvertisementsUnlockWorld2AndTheOffersStayWhileAWorldIsLocked) {
    Reachability net(true);
    MenuWorld world;
    world.LoadMenuAsReturningPlayer();
    MainMenuManager& menu = world.menu();
    EXPECT_TRUE(menu.worldSectionsAds[0]->activeSelf());
    EXPECT_FALSE(menu.worldSections[0]->activeSelf());
    EXPECT_EQ(menu.adsRewardCountWorld_02->text, "0/3");
    EXPECT_EQ(menu.adsRewardCountWorld_03->text, "0/5");
    EXPECT_FALSE(menu.adsButtonWorld_02->interactable) << "until the availability check has run";
    // Waits beyond the first pass of the availability check, which is what makes the offer's
    // button usable.
    world.Seconds(2.2);
    ASSERT_TRUE(menu.adsButtonWorld_02->interactable);
    // Each press plays the whole sponsored break through the facade; its reward counts one.
    for (int i = 0; i < 3; ++i) {
        menu.mainMenuScrollSnap->GoToScreen(2);
        world.Frames(1);
        world.Press(*menu.adsButtonWorld_02);
        // The press must leave a reward action subscribed for the break to call when it ends. The
        // count still stands at i at this point, so the press alone earns nothing.
        ASSERT_TRUE(OstrelStudiosManager::SubscribedOnRewardDelegate.usable());
        EXPECT_EQ(world.store().CurrentGlobalData.World_02_ADS_Complete, i) << "not before the break ends";
        world.Seconds(0.25 + 5.3);
        EXPECT_EQ(world.store().CurrentGlobalData.World_02_ADS_Complete, i + 1);
        // The third reward is left to the checks after the loop, where its text is looked at
        // together with the unlock it brings.
        if (i < 2) {
            EXPECT_EQ(menu.adsRewardCountWorld_02->text, std::to_string(i + 1) + "/3");
        }
    }
    EXPECT_EQ(world.store().CurrentGlobalData.World_02_ADS_Complete, 3);
    EXPECT_EQ(menu.adsRewardCountWorld_02->text, "3/3");
    EXPECT_TRUE(menu.allWorldButtons[1]->interactable);
    EXPECT_TRUE(menu.worldSections[0]->activeSelf());
    EXPECT_FALSE(menu.worldSectionsAds[0]->activeSelf());
    // A fourth reward given directly, past the button. The count stops at 3, but the event is
    // still logged, which makes the second entry counted below.
    menu.RewardFor_World02_ADS();
    EXPECT_EQ(world.store().CurrentGlobalData.World_02_ADS_Complete, 3) << "stays at its maximum";
    world.Frames(2);
    const auto read =
        engine::files::ReadUserFile(world.platform().DataDirectory() + "/analytics.jsonl", 1 << 20);
    ASSERT_TRUE(read) << read.error;
    const std::string* log = &read.data;
    size_t sent = 0;
    // Counts the entries by searching on from one character past the last hit. The first two
    // rewards log no such line, so the total is one for the third and one for the extra.
    for (size_t at = log->find("Reward from ad : World 2"); at != std::string::npos;
         at = log->find("Reward from ad : World 2", at + 1))
        ++sent;
    EXPECT_EQ(sent, 2u) << "once when the third reward unlocked it, once for the extra one";
}

// World 3 bought, world 2 still locked: world 2's offer stays usable.
TEST(MainMenu, OffersStayUsableWhileWorld2IsLockedAndWorld3Bought) {
    Reachability net(true);
    MenuWorld other;
    other.store().CurrentGlobalData.LegalTermsAccepted = 1;
    other.store().CurrentGlobalData.PlayedTutorial = 1;
    // Five advertisements buy world 3 outright. Its own offer must go, while world 2's stays
    // although the world after it is open.
    other.store().CurrentGlobalData.World_03_ADS_Complete = 5;
    other.LoadMenu();
    other.Seconds(2.2);
    EXPECT_TRUE(other.menu().worldSectionsAds[0]->activeSelf());
    EXPECT_FALSE(other.menu().worldSectionsAds[1]->activeSelf());
    EXPECT_TRUE(other.menu().adsButtonWorld_02->interactable);
    // Offline: the offers go inert.
    Reachability offline(false);
    other.Frames(2);
    EXPECT_FALSE(other.menu().adsButtonWorld_02->interactable);
}

// A locked world shows its advertisement panel only after the tutorial and while online.
TEST(MainMenu, LockedWorldsOfferAdvertisementsOnlyOnlineAfterTheTutorial) {
    // The first two rows each lack one of the two conditions and the last has both, so neither
    // being online nor the tutorial is enough alone.
    const struct {
        bool online, tutorialPlayed, offerShown;
    } cases[] = {{false, true, false}, {true, false, false}, {true, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.online ? "online" : "offline") +
                     (c.tutorialPlayed ? ", tutorial played" : ""));
        Reachability net(c.online);
        MenuWorld world;
        world.store().CurrentGlobalData.LegalTermsAccepted = 1;
        world.store().CurrentGlobalData.PlayedTutorial = c.tutorialPlayed ? 1 : 0;
        world.LoadMenu();
        world.Seconds(2.2);  // past the availability check's first wait
        for (size_t section = 0; section < 2; ++section) {
            EXPECT_EQ(world.menu().worldSectionsAds[section]->activeSelf(), c.offerShown)
                << "world " << section + 2;
            // The plain panel and the offer are opposites: for each locked world one of them is
            // active, never both and never neither.
            EXPECT_NE(world.menu().worldSections[section]->activeSelf(), c.offerShown)
                << "world " << section + 2;
        }
        EXPECT_EQ(world.menu().adsButtonWorld_02->interactable, c.offerShown);
        EXPECT_FALSE(world.menu().allWorldButtons[1]->interactable);
    }
}

TEST(MainMenu, SoundChoiceColoursItsTextsAndSurvivesARestartOfTheMenu) {
    MenuWorld world;
    world.store().CurrentGlobalData.LegalTermsAccepted = 1;
    world.LoadMenu();
    MainMenuManager& menu = world.menu();
    // The text sits on the button's own object, so its colour can be read from there.
    auto colourOf = [](engine::ui::Button& b) {
        return b.gameObject().GetComponent<engine::ui::Text>()->color;
    };
    EXPECT_EQ(colourOf(*menu.optionsSoundOnButton), menu.optionsTextEnabledColor);
    world.Press(*menu.optionsButton);
    world.Press(*menu.optionsSoundOffButton);
    EXPECT_EQ(world.store().CurrentGlobalData.SoundValue, 0);
    EXPECT_EQ(colourOf(*menu.optionsSoundOffButton), menu.optionsTextEnabledColor);
    EXPECT_EQ(colourOf(*menu.optionsSoundOnButton), menu.optionsTextDisabledColor);
    world.LoadMenu();
    // Loading the menu again builds a new one, so it is fetched afresh here. The menu reference
    // from above belongs to the earlier load and must not be used any more.
    EXPECT_EQ(colourOf(*world.menu().optionsSoundOffButton), world.menu().optionsTextEnabledColor);
}

TEST(MainMenu, ArtefactsPageShowsFoundTilesPointsAndShare) {
    struct Case {
        std::vector<int> found;
        int points;
        const char* pointsText;
        float share;
    };
    // The points are written out up to 999999998. From 999999999 on the text stays at +999999999,
    // even for a value near the top of an int. The bar shows found tiles out of nine, so three
    // give 3 / 9.
    const Case cases[] = {{{}, 0, "POINTS 0", 0.0f},
                          {{0, 4, 8}, 999999998, "POINTS 999999998", 3.0f / 9},
                          {{0, 1, 2, 3, 4, 5, 6, 7, 8}, 999999999, "POINTS +999999999", 1.0f},
                          {{5}, 2147483000, "POINTS +999999999", 1.0f / 9}};
    MenuWorld world;
    world.store().CurrentGlobalData.LegalTermsAccepted = 1;
    world.LoadMenu();
    ArtefactsPageScript* page = world.engine().FindObjectOfType<ArtefactsPageScript>(true);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->allArtefactsScripts.size(), 9u);
    for (const Case& c : cases) {
        // Cleared for every case because the page and the record are shared: the last case has one
        // tile after a case with all nine, and the old ones would still count.
        world.store().CurrentGlobalData.ArtefactsLockState = {};
        for (int i : c.found) world.store().CurrentGlobalData.ArtefactsLockState[size_t(i)] = 1;
        world.store().CurrentGlobalData.AchievementPoints = c.points;
        page->gameObject().SetActive(true);
        // Called by hand after the record changes. From the second case on the page is already
        // active, so switching it on brings no change of its own.
        page->InitArtefactsPageInfo();
        EXPECT_EQ(page->achivPointsText->phraseText->text, c.pointsText);
        EXPECT_FLOAT_EQ(page->progressOverviewFillBar->fillAmount, c.share);
        EXPECT_EQ(page->currentArtefactsUnlocked(), int(c.found.size()));
        for (int i = 0; i < 9; ++i) {
            const ArtefactObjectScript& tile = *page->allArtefactsScripts[size_t(i)];
            const bool found = world.store().CurrentGlobalData.ArtefactsLockState[size_t(i)] == 1;
            EXPECT_EQ(tile.ArtefactUnlocked->activeSelf(), found) << "tile " << i;
            // A tile shows either its found or its locked picture, so the two must always differ.
            EXPECT_NE(tile.ArtefactUnlocked->activeSelf(), tile.ArtefactLocked->activeSelf()) << "tile " << i;
        }
    }
}

// At a world's end the autoplayer comes back through the menu and goes on with the next world.
TEST(MainMenu, AutoplayCrossesAWorldsEndThroughTheMenu) {
    MenuWorld world;
    world.UnlockLevels(0, 240);
    // Load counts from 1 and the report from 0, so world 1, chapter 10, level 24 is reported as 0,
    // 9, 23. Two chapters from there are the one level left in chapter 10 and the 24 of world 2's
    // first chapter, 25 in all. The time limit allows 30 s for each.
    world.Load(1, 10, 24, /*autoplay=*/true, /*chapters=*/2);
    ASSERT_TRUE(world.RunUntil([&] { return world.engine().quitRequested(); }, 25 * 30));
    const Autoplayer::Report& report = world.engine().FindObjectOfType<Autoplayer>()->report();
    EXPECT_TRUE(report.finished);
    ASSERT_EQ(report.completed.size(), 25u);
    EXPECT_EQ(report.completed[0].world, 0);
    EXPECT_EQ(report.completed[0].chapter, 9);
    EXPECT_EQ(report.completed[0].level, 23);
    EXPECT_EQ(report.completed[1].world, 1) << "world 2 opened from the menu";
    EXPECT_EQ(report.completed[1].chapter, 0);
    EXPECT_EQ(report.completed[1].level, 0);
    EXPECT_EQ(world.store().MainMenuStartPage, 1) << "the world's end went by the menu";
}

// Unlike the test above, this run starts in the menu, so the autoplayer has to answer the terms,
// open the world and choose the level itself. One chapter is 24 levels, again with up to 30 s
// each.
TEST(MainMenu, AutoplayStartsFromTheMenuAndPlaysAChapter) {
    MenuWorld world;
    GameplayLaunch launch;
    launch.autoplay = true;
    launch.chapters = 1;
    StartMainMenu(world.engine(), launch);
    ASSERT_TRUE(world.RunUntil([&] { return world.engine().quitRequested(); }, 24 * 30));
    const Autoplayer::Report& report = world.engine().FindObjectOfType<Autoplayer>()->report();
    EXPECT_TRUE(report.finished);
    ASSERT_EQ(report.completed.size(), 24u);
    EXPECT_EQ(report.completed.front().level, 0) << "the highest unlocked level of a fresh world 1";
    EXPECT_EQ(world.store().CurrentGlobalData.LegalTermsAccepted, 1) << "accepted as a player would";
}

// A first start: the legal terms, the free first character and the tutorial all stand between the menu
// and the first level; the autoplayer answers each as a player would.
TEST(MainMenu, AutoplayTakesAFreshPlayerThroughTheTermsTheFirstCharacterAndTheTutorial) {
    MenuWorld world;
    // Both are cleared before the start, so that the tutorial is still to be played and no
    // character is owned. With either left set, that step would be passed over and its check below
    // would prove nothing.
    world.store().CurrentGlobalData.PlayedTutorial = 0;
    world.store().CurrentGlobalData.CharatersLockState.fill(0);
    GameplayLaunch launch;
    launch.autoplay = true;
    launch.chapters = 1;
    StartMainMenu(world.engine(), launch);
    // The second level opens when the first has been finished, so its lock state marks the end of
    // the whole way through the terms, the character and the tutorial.
    ASSERT_TRUE(world.RunUntil([&] { return world.store().ReturnLevelLockState(1) == 1; }, 120))
        << "the first level was never finished";
    const GlobalData& record = world.store().CurrentGlobalData;
    EXPECT_EQ(record.LegalTermsAccepted, 1);
    // SelectedCharacter is the index into the lock states, so this checks that the character in
    // use is the one that was obtained.
    EXPECT_EQ(record.CharatersLockState[size_t(record.SelectedCharacter)], 1)
        << "the free character is owned";
    EXPECT_EQ(record.PlayedTutorial, 1) << "the tutorial was played through";
}

}  // namespace
}  // namespace tapway::scenario

namespace tapway::scenario {
namespace {

// A save that cannot be read at start is shown, on the main menu and on the start screen, in every
// language with where the file is; the options' reset leaves it alone. A readable save shows nothing.
TEST(MainMenu, AnUnreadableSaveIsShownAndTheResetLeavesIt) {
    MenuWorld world;
    DataManager& store = world.store();
    // Searches again at every call, because each load of the menu brings a new notice and a kept
    // pointer would outlast the old one.
    auto notice = [] { return engine::Engine::Get().FindObjectOfType<SaveUnreadableNotice>(true); };
    ASSERT_TRUE(store.SaveGlobalData());
    world.LoadMenu();
    ASSERT_NE(notice(), nullptr);
    EXPECT_FALSE(notice()->showing()) << "a readable save shows no notice";

    const std::string path = DataManager::SaveFilePath();
    // A regular file by its type whose first read fails with EIO, for root too.
    std::filesystem::remove(path);
    // The earlier file has to be removed first, since a link cannot be created over an existing
    // path. Reading this target from its start fails on Linux because nothing is mapped at address
    // 0, so the save exists but gives no data.
    std::filesystem::create_symlink("/proc/self/mem", path);
    store.InitDataManager();  // as at the game's start
    ASSERT_TRUE(store.SavingBlocked());
    world.LoadMenu();
    world.AcceptLegalTerms();
    world.Frames(1);
    ASSERT_NE(notice(), nullptr);
    EXPECT_TRUE(notice()->showing());
    std::vector<std::string> shown;
    for (int language = 0; language < 4; ++language) {
        store.CurrentGlobalData.LanguageIndex = language;
        // Changing the index alone does not redraw the text, so the notice is told to apply the
        // language. A text that still contained the table's key would mean that the language has
        // no entry for it.
        notice()->text->GetComponent<LanguageChangerText>()->ApplyAllLanguageChanges();
        shown.push_back(notice()->text->text);
        EXPECT_EQ(shown.back().find("save.unreadable"), std::string::npos) << "no table text in " << language;
    }
    std::string shownPath = notice()->path->text;
    // The shown path may be broken over several lines. The breaks are taken out before it is
    // compared with the real one.
    std::erase(shownPath, '\n');
    EXPECT_EQ(shownPath, path) << "the path as it stands, in every language";
    EXPECT_NE(shown[0].find("nothing will be saved this time"), std::string::npos) << shown[0];
    // Every other language must differ from language 0, so a table that merely repeats the first
    // text is caught.
    for (int language = 1; language < 4; ++language) EXPECT_NE(shown[size_t(language)], shown[0]);
    store.CurrentGlobalData.LanguageIndex = 0;

    world.Press(*world.menu().optionsButton);
    world.Press(*world.menu().resetGameData);
    world.Press(*world.menu().resetDataPopupObject->GetComponent<ResetGameDataPopup>()->confirmButton);
    ASSERT_TRUE(world.WaitForLoad());
    // Asks about the link itself. A check for existence would follow it to its target, which says
    // nothing about whether the reset removed the entry at the save's path.
    EXPECT_TRUE(std::filesystem::is_symlink(path)) << "the reset deleted a save the player never saw";
    EXPECT_TRUE(store.SavingBlocked());

    // Removes the link and not what it points to, so the next test does not start with a save that
    // cannot be read.
    std::filesystem::remove(path);
}

// The start screen shows the same notice, and nothing when the save was read.
TEST(MainMenu, TheStartScreenShowsAnUnreadableSaveToo) {
    // The readable round goes through the same steps, so the notice in the other round can only
    // come from the file that was swapped.
    for (const bool unreadable : {false, true}) {
        SCOPED_TRACE(unreadable ? "unreadable" : "readable");
        ScreensWorld world(ShortLevel());
        ASSERT_TRUE(world.store().SaveGlobalData());
        const std::string path = DataManager::SaveFilePath();
        if (unreadable) {
            std::filesystem::remove(path);
            std::filesystem::create_symlink("/proc/self/mem", path);
        }
        // Has to come before the two fields below are set, because it reads the record anew and
        // would overwrite them. In the unreadable round it is also what finds the save blocked.
        world.store().InitDataManager();
        // A returning player's run, as the fixture's own record is.
        world.store().CurrentGlobalData.PlayedTutorial = 1;
        world.store().CurrentGlobalData.CharatersLockState[0] = 1;
        world.Load(1, 1, 1);
        StartGameplayScreen* start = engine::Engine::Get().FindObjectOfType<StartGameplayScreen>();
        ASSERT_NE(start, nullptr);
        const auto notices = start->gameObject().GetComponentsInChildren<SaveUnreadableNotice>(true);
        // Exactly one notice may hang under the start screen. The search includes inactive
        // objects, so it is found in the readable round too, where it must exist without showing.
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0]->showing(), unreadable);
        std::string shownPath = notices[0]->path->text;
        std::erase(shownPath, '\n');
        if (unreadable) {
            EXPECT_EQ(shownPath, path);
        }
        // Clears away the plain file or the link, whichever this round left. It does not follow a
        // link and does not fail if nothing is there.
        std::filesystem::remove_all(path);
    }
}

}  // namespace
}  // namespace tapway::scenario
