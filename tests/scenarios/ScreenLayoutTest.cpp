// Every menu and gameplay screen and popup, in every language, on upright phones from 9:16 to 9:21, a
// 3:4 tablet and two landscape windows: no two controls on top of each other, none cut by the window's
// edge, no text larger than its box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/ui/ScrollSnap.h"
#include "game/app/LevelLoader.h"
#include "game/characters/CharacterSelectionPageScript.h"
#include "game/characters/ConfirmBuyCharacter.h"
#include "game/debug/DebugGameCanvas.h"
#include "game/gameplay_ui/ChapterFinishedPopupScript.h"
#include "game/gameplay_ui/LevelFailedPopupScript.h"
#include "game/gameplay_ui/LostRunCue.h"
#include "game/gameplay_ui/OnLevelCompleteInfo.h"
#include "game/gameplay_ui/StartGameplayScreen.h"
#include "game/localisation/LocalTables.h"
#include "game/menu/ArtefactsPageScript.h"
#include "game/services/SponsoredBreakPanel.h"
#include "game/tutorial/TutorialManager.h"
#include "tests/scenarios/LayoutCheck.h"
#include "tests/scenarios/MenuFixture.h"

namespace tapway::scenario {
namespace {

using engine::Object;
using engine::ui::Canvas;

struct WindowShape {
    // This becomes part of the test's name, where googletest takes only letters, digits and
    // underscores; hence "9x19_5" for 9:19.5.
    const char* name;
    int width, height;
};
constexpr WindowShape kShapes[] = {{"Phone9x16", 540, 960},      {"Phone9x19_5", 1080, 2340},
                                   {"Phone9x21", 1080, 2520},    {"Tablet3x4", 1536, 2048},
                                   {"Landscape720p", 1280, 720}, {"Landscape1080p", 1920, 1080}};

struct LayoutCase {
    WindowShape shape;
    int language;
};

// Joins shape and language code into the suffix of the test name. googletest needs each suffix to
// be unique and free of characters such as hyphens, so a new shape or language code has to keep to
// that.
std::string CaseName(const ::testing::TestParamInfo<LayoutCase>& info) {
    return std::string(info.param.shape.name) + "_" +
           std::string(localisation::kLanguageCodes[size_t(info.param.language)]);
}

// Each shape is paired with each language: with 10 languages the six shapes give 60 cases, and
// each of the three tests below runs once per case.
std::vector<LayoutCase> AllCases() {
    std::vector<LayoutCase> out;
    for (const WindowShape& s : kShapes)
        for (int language = 0; language < localisation::kLanguageCount; ++language)
            out.push_back({s, language});
    return out;
}

// Collects the faults of each screen shown in turn, named by the screen.
class Faults {
  public:
    // Only collects, so one bad screen does not keep the later ones from being checked. The
    // screen's name goes in front of each fault, as one test visits many screens.
    void Check(const std::string& screen, Canvas& canvas, Object& root) {
        for (const std::string& f : LayoutFaults(canvas, root)) lines_.push_back(screen + ": " + f);
    }
    // Has to be called at the end of a test, since collected faults fail nothing until then. The
    // expectation is not fatal, so code after the call still runs.
    void Report() const {
        std::string all;
        for (const std::string& l : lines_) all += "  " + l + "\n";
        EXPECT_TRUE(lines_.empty()) << lines_.size() << " layout faults:\n" << all;
    }

  private:
    std::vector<std::string> lines_;
};

class ScreenLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ScreenLayout, MenuScreensAndPopupsAreWhole) {
    const LayoutCase c = GetParam();
    MenuWorld world;
    world.store().CurrentGlobalData.LanguageIndex = c.language;
    // The size is set before the scene loads, so the menu starts up in this shape instead of being
    // resized into it.
    engine::Screen::SetSize(c.shape.width, c.shape.height);
    world.LoadMenu();
    world.Frames(2);
    MainMenuManager& menu = world.menu();
    Canvas& canvas = *Canvas::RootOf(menu.allMenuPages[0]->gameObject());
    Object& root = canvas.gameObject();
    Faults faults;

    Object& legal = *menu.legalTermsCanvasObject;
    // Measured only if the menu came up with the terms showing, then hidden in either case so that
    // they do not lie over the screens that follow.
    if (legal.activeSelf()) faults.Check("legal terms", canvas, legal);
    legal.SetActive(false);
    // Forced on whatever the player's state, because the popup has to be measured even when the
    // menu would not offer it.
    if (Object* first = menu.firstCharacterSelectPopup.get()) {
        first->SetActive(true);
        world.Frames(1);
        faults.Check("first character", canvas, *first);
        first->SetActive(false);
    }

    // The pages one at a time, with the options button over them.
    auto showPage = [&](size_t shown) {
        // The page objects stay active; their canvas groups alone decide which one is seen. The
        // shown page gets alpha 1 and takes input, the others get 0 and take none, and one frame
        // runs before anything is measured.
        for (size_t i = 0; i < menu.allMenuPages.size(); ++i) {
            engine::ui::CanvasGroup& g = *menu.allMenuPages[i];
            g.alpha = i == shown ? 1.0f : 0.0f;
            g.interactable = g.blocksRaycasts = i == shown;
        }
        world.Frames(1);
    };
    showPage(0);
    engine::ui::HorizontalScrollSnap& pager = *menu.mainMenuScrollSnap;
    // Screen 0 is the home screen and the worlds follow from 1, so the loop includes kMaxWorlds:
    // with three worlds it visits 0, 1, 2 and 3.
    for (int screen = 0; screen <= kMaxWorlds; ++screen) {
        pager.GoToScreen(screen);
        world.Frames(2);
        // The whole canvas is checked, not just the page, so that controls lying over the pages
        // are held against the page's own.
        faults.Check(screen == 0 ? "home" : "world " + std::to_string(screen), canvas, root);
    }
    showPage(1);
    faults.Check("level select", canvas, root);
    showPage(2);
    faults.Check("options", canvas, menu.allMenuPages[2]->gameObject());
    showPage(0);

    Object& reset = *menu.resetDataPopupObject;
    // Each popup is switched on, given a frame, checked and switched off again, so the next one is
    // measured without it.
    reset.SetActive(true);
    world.Frames(1);
    faults.Check("reset", canvas, reset);
    reset.SetActive(false);

    auto* artefacts = engine::Engine::Get().FindObjectOfType<ArtefactsPageScript>(true);
    ASSERT_NE(artefacts, nullptr);
    artefacts->gameObject().SetActive(true);
    artefacts->InitArtefactsPageInfo();
    world.Frames(1);
    faults.Check("artefacts", canvas, artefacts->gameObject());
    artefacts->gameObject().SetActive(false);

    CharacterSelectionPageScript& shop = *menu.characterSelectionPageScript;
    shop.gameObject().SetActive(true);
    shop.InitCharacterPageInfo();
    world.Frames(2);
    faults.Check("character shop", canvas, shop.gameObject());
    ConfirmBuyCharacter& confirm = *shop.ConfirmBuyCharacterPopup;
    confirm.UpdateAllInfo(3, 500, true, false);
    confirm.ToggleWindow(true);
    world.Frames(2);
    faults.Check("purchase confirmation", canvas, confirm.gameObject());
    // The same window is filled again without being closed. The two flags are swapped against the
    // first call, which gives the form for buying by advertisements.
    confirm.UpdateAllInfo(6, 5, false, true);
    world.Frames(2);
    faults.Check("purchase by advertisements", canvas, confirm.gameObject());
    confirm.UpdateAllInfo(4, 500, true, false);
    confirm.PlayPurchaseMoment(4, {});
    // Twenty frames run first, so the moment is measured under way and not as it looks on its
    // first frame.
    world.Frames(20);
    faults.Check("purchase moment", canvas, confirm.gameObject());
    faults.Report();
}

LevelLayout Road() { return RoadBuilder(2.3f).Straight(6).Side(+1, 3).Straight(3).Finish(); }

TEST_P(ScreenLayout, GameplayScreensAreWhole) {
    const LayoutCase c = GetParam();
    ScreensWorld world(Road());
    world.store().CurrentGlobalData.LanguageIndex = c.language;
    // The tutorial counts as played here, while OverlaysAreWhole sets 0 and goes on to need the
    // TutorialManager.
    world.store().CurrentGlobalData.PlayedTutorial = 1;
    engine::Screen::SetSize(c.shape.width, c.shape.height);
    world.Load(1, 1, 3);
    world.Frames(2);
    GameManager& manager = world.manager();
    auto* start = engine::Engine::Get().FindObjectOfType<StartGameplayScreen>(true);
    ASSERT_NE(start, nullptr);
    Canvas& canvas = *Canvas::RootOf(start->gameObject());
    Object& root = canvas.gameObject();
    Faults faults;
    faults.Check("start", canvas, root);

    manager.OnGamePaused(true);
    world.Frames(2);
    faults.Check("paused", canvas, *manager.gamePausedObj);
    manager.OnGamePaused(false);
    world.Frames(1);

    // Counts other than zero are set before the level is completed, so the screen has gathered
    // amounts to show.
    manager.GatheredDiamonds = 7;
    manager.GatheredAchivPoints = 35;
    manager.OnLevelCompleted();
    world.Frames(2);
    faults.Check("level complete", canvas, *manager.onLevelCompleteInfoUI->totalObjsToActivate[0]);

    Object& failed = manager.levelFailedPopupScript->gameObject();
    // The level is failed straight after being completed, without a reload. Each check is given
    // its own popup as the root, so the screens are measured separately.
    manager.OnGameOver(false);
    // Given 1.5 seconds where the other screens get a frame or two, to leave the failed screen
    // time to come up.
    world.Seconds(1.5);
    faults.Check("level failed", canvas, failed);
    // The word an early jump shows over the scene before the screen.
    LostRunCue& cue = *failed.GetComponent<LostRunCue>();
    // Switched on by hand at full alpha, since the failure above is not relied on to show the
    // word.
    cue.tooEarly->gameObject().SetActive(true);
    cue.tooEarly->alpha = 1;
    world.Frames(1);
    faults.Check("too early", canvas, cue.tooEarly->gameObject());
    failed.SetActive(false);

    ChapterFinishedPopupScript& chapter = *manager.chapterFinishedPopupScript;
    chapter.gameObject().SetActive(true);
    world.Frames(2);
    faults.Check("chapter finished", canvas, chapter.gameObject());
    faults.Report();
}

// The screens over the gameplay scene that come and go on their own canvases: the tutorial's chat boxes
// and tap prompt, the loading screen, the sponsored break and the tester's panel.
TEST_P(ScreenLayout, OverlaysAreWhole) {
    const LayoutCase c = GetParam();
    ScreensWorld world(Road());
    world.store().CurrentGlobalData.LanguageIndex = c.language;
    world.store().CurrentGlobalData.PlayedTutorial = 0;
    engine::Screen::SetSize(c.shape.width, c.shape.height);
    world.Load(1, 1, 1);
    world.Frames(2);
    Faults faults;
    auto check = [&](const std::string& name, Object& root) {
        // One frame runs after each change, and the canvas is looked up from the object itself,
        // because these overlays do not share one canvas as the menu's screens do.
        world.Frames(1);
        faults.Check(name, *Canvas::RootOf(root), root);
    };

    TutorialManager* tutorial = TutorialManager::Instance();
    ASSERT_NE(tutorial, nullptr);
    Object& chat = *tutorial->tutorialCanvas;
    chat.SetActive(true);
    for (size_t box = 0; box < tutorial->allChatBoxes.size(); ++box) {
        // All the boxes share one canvas, so exactly one gets alpha 1 on each pass: with three
        // boxes, three checks.
        for (size_t i = 0; i < tutorial->allChatBoxes.size(); ++i)
            tutorial->allChatBoxes[i]->alpha = i == box ? 1.0f : 0.0f;
        check("chat box " + std::to_string(box), chat);
    }
    chat.SetActive(false);
    tutorial->tutorialTapCanvas->SetActive(true);
    check("tap prompt", *tutorial->tutorialTapCanvas);
    tutorial->tutorialTapCanvas->SetActive(false);

    LevelLoader* loader = LevelLoader::Instance();
    ASSERT_NE(loader, nullptr);
    loader->sceneLoaderCanvas->SetActive(true);
    check("loading", *loader->sceneLoaderCanvas);
    loader->sceneLoaderCanvas->SetActive(false);

    ostrelKit::SponsoredBreakPanel sponsored;
    // The break is opened only to be measured, so both callbacks are left empty.
    sponsored.Open(
        5, [] {}, [] {});
    check("sponsored break", *sponsored.root());
    sponsored.Close();

    DebugGameCanvas* debug = DebugGameCanvas::Instance();
    // Built only when there is no panel yet, so the test works whether or not the scene brought
    // one along.
    if (!debug) debug = BuildDebugPanel();
    ASSERT_NE(debug, nullptr);
    world.Frames(1);
    check("debug button", debug->gameObject());
    debug->TogglePanelAndButtonDebug(true);
    check("debug panel", *debug->debugPanel);
    debug->TogglePanelAndButtonDebug(false);
    faults.Report();
    // The panel is reached through a static Instance(), so it is destroyed to keep it out of the
    // next case. This comes after the report, which does not end the test when faults were found.
    engine::Destroy(debug->gameObject());
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenLayout, ::testing::ValuesIn(AllCases()), CaseName);

}  // namespace
}  // namespace tapway::scenario
