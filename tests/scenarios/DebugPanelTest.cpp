/*
 * Works the tester's panel inside a gameplay scene: queuing diamonds, unlocking content and
 * jumping to a level. The panel is a single static instance that exists when the wanted flag was
 * set before the scene loaded, and it survives scene changes. Amounts and toggles are collected
 * first and reach the save record when they are applied, which also leads to the main menu; a jump
 * writes the target level to the store and starts the loader. Invalid input must leave both the
 * queue and the store as they were.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "game/app/LevelLoader.h"
#include "game/debug/DebugGameCanvas.h"
#include "tests/scenarios/ScreensFixture.h"

namespace tapway::scenario {
namespace {

// A gameplay scene with the panel, as a debug build or --debug-panel makes it, and a stand-in main menu.
class DebugPanel {
  public:
    // The flag has to be set before Load, where the panel is made. The menu scene is registered
    // because applying changes goes there.
    explicit DebugPanel(bool wanted = true) : world(RoadBuilder().Straight(6).Finish()) {
        DebugGameCanvas::SetWanted(wanted);
        world.engine().scenes().Register("MainMenu",
                                         [] { engine::Engine::Get().CreateObject("MenuStandIn"); });
        world.Load(1, 1, 1);
    }
    // The flag is static, so it is lowered again to keep the panel out of the next test's scene.
    ~DebugPanel() { DebugGameCanvas::SetWanted(false); }

    DebugGameCanvas& panel() { return *DebugGameCanvas::Instance(); }
    GlobalData& record() { return world.store().CurrentGlobalData; }
    // The tester opens the panel first; its controls answer only while it is shown.
    void Open() {
        // The opening button is hidden while the panel is shown, so it is pressed just when the
        // panel is closed.
        if (!panel().debugPanel->activeSelf()) panel().debugButton->Press();
    }
    void Queue(const std::string& amount) {
        Open();
        panel().addCurrencyField->SetText(amount);
        panel().addCurrencyButton->Press();
    }
    // Takes the texts as typed, counted from one, so that invalid entries can go through the same
    // fields as valid ones.
    void Go(const std::string& w, const std::string& c, const std::string& l) {
        Open();
        panel().worldInputField->SetText(w);
        panel().chapterInputField->SetText(c);
        panel().levelInputField->SetText(l);
        panel().goToLevelButton->Press();
    }
    // Without a loader nothing can be loading, so a null instance gives false.
    bool loading() { return LevelLoader::Instance() && LevelLoader::Instance()->isLoading(); }
    const std::string& queuedText() { return panel().currencyToAddText->text; }

    Reachability net{false};
    ScreensWorld world;
};

TEST(DebugPanel, OnlyWhenWantedAndOneAcrossScenes) {
    {
        // The inner scope ends this world before the next one is built, so the two scenes and
        // their flags do not overlap.
        DebugPanel absent(false);
        EXPECT_EQ(DebugGameCanvas::Instance(), nullptr);
        EXPECT_EQ(engine::Engine::Get().FindObjectOfType<DebugGameCanvas>(true), nullptr);
    }
    DebugPanel p;
    // Kept to compare addresses after the level change: the same pointer shows that the panel was
    // carried over and not rebuilt.
    DebugGameCanvas* first = DebugGameCanvas::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(p.panel().debugButton->gameObject().activeSelf());
    EXPECT_FALSE(p.panel().debugPanel->activeSelf());
    p.world.Tap(*p.panel().debugButton);
    p.world.Frames(1);
    EXPECT_TRUE(p.panel().debugPanel->activeSelf());
    EXPECT_FALSE(p.panel().debugButton->gameObject().activeSelf());
    p.panel().debugClosePanel->Press();
    EXPECT_FALSE(p.panel().debugPanel->activeSelf());

    p.Go("1", "1", "2");
    ASSERT_TRUE(p.world.RunUntil([&] { return !p.loading(); }, 8));
    p.world.Frames(2);
    EXPECT_EQ(DebugGameCanvas::Instance(), first) << "the same panel in the new scene";
    // Every panel alive, shown or not: a second one left by the scene change would count here.
    EXPECT_EQ(engine::Engine::Get().FindObjectsOfType<DebugGameCanvas>(true).size(), 1u);
    EXPECT_EQ(BuildDebugPanel(), nullptr) << "a second one is never built";
    p.world.Seconds(0.5);  // the loading screen fades out
    p.world.Tap(*p.panel().debugButton);
    p.world.Frames(1);
    EXPECT_TRUE(p.panel().debugPanel->activeSelf()) << "a tap on its button still opens it";
}

struct QueueCase {
    const char* name;
    // Queued one after the other; a rejected text must leave the sum of those before it untouched.
    std::vector<std::string> typed;
    int32_t queued;
};

void PrintTo(const QueueCase& c, std::ostream* os) { *os << c.name; }

class DebugPanelQueue : public ::testing::TestWithParam<QueueCase> {};

TEST_P(DebugPanelQueue, QueuesWholeNumbersUpToTheCap) {
    const QueueCase c = GetParam();
    DebugPanel p;
    for (const std::string& t : c.typed) p.Queue(t);
    EXPECT_EQ(p.panel().currencyToAddValue, c.queued);
    EXPECT_EQ(p.queuedText(), "Currency to add : " + std::to_string(c.queued));
}

// The cap applies at each step: 60000 and 50000 stop at 100000, so taking 30000 away gives 70000
// and not 80000. At the other end two lowest values would sum to -4294967296, which is held at the
// 32-bit minimum and does not wrap round.
INSTANTIATE_TEST_SUITE_P(
    Amounts, DebugPanelQueue,
    ::testing::Values(QueueCase{"TwoAmountsStopAtTheCap", {"60000", "50000"}, 100000},
                      QueueCase{"ANegativeAmountLowersIt", {"60000", "50000", "-30000"}, 70000},
                      QueueCase{"ASignAloneIsRejected", {"500", "-"}, 500},
                      QueueCase{"BeyondThirtyTwoBitsIsRejected", {"200", "2147483648", "-2147483649"}, 200},
                      QueueCase{"TwoLowestAmountsSaturate",
                                {"-2147483648", "-2147483648"},
                                std::numeric_limits<int32_t>::min()}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(DebugPanel, ApplyingWithTheCharactersToggleOnlyUnlocksCharactersAndReturnsToTheMenu) {
    DebugPanel p;
    p.record().CurrencyPoints = 40;
    // Copies, not references, so the comparison after applying sees any change to the record.
    const auto levels = p.record().LevelsLockState;
    const auto artefacts = p.record().ArtefactsLockState;
    p.Queue("2500");
    p.panel().unlockAllCharactersToggle->SetIsOn(true);
    // A stopped clock must not keep the change to the menu from completing.
    engine::Time::SetTimeScale(0);  // applied from a paused game
    p.Open();
    p.panel().goApplyChangesButton->Press();
    // The queue is added to the balance, 40 + 2500, and does not replace it.
    EXPECT_EQ(p.record().CurrencyPoints, 2540);
    for (int32_t owned : p.record().CharatersLockState) EXPECT_EQ(owned, 1);
    EXPECT_EQ(p.record().LevelsLockState, levels);
    EXPECT_EQ(p.record().ArtefactsLockState, artefacts);
    // Applying also clears the toggles and the queue, so a second press would not grant the same
    // things again.
    EXPECT_FALSE(p.panel().unlockAllCharactersToggle->isOn());
    EXPECT_EQ(p.panel().currencyToAddValue, 0);
    EXPECT_EQ(p.queuedText(), "Currency to add : 0");
    EXPECT_FALSE(p.panel().debugPanel->activeSelf());
    ASSERT_TRUE(
        p.world.RunUntil([&] { return p.world.engine().scenes().ActiveSceneName() == "MainMenu"; }, 8));

    // Everything else: every level (and the tutorial), every artefact.
    ASSERT_TRUE(p.world.RunUntil([&] { return !p.loading(); }, 3));
    p.panel().unlockAllLevelsToggle->SetIsOn(true);
    p.panel().unlockAllArtifactsToggle->SetIsOn(true);
    // Set back to 0 so that the 1 expected below can come from nothing but unlocking the levels.
    p.record().PlayedTutorial = 0;
    p.Open();
    p.panel().goApplyChangesButton->Press();
    for (int32_t open : p.record().LevelsLockState) EXPECT_EQ(open, 1);
    for (int32_t found : p.record().ArtefactsLockState) EXPECT_EQ(found, 1);
    EXPECT_EQ(p.record().PlayedTutorial, 1);
}

TEST(DebugPanelNumbers, OnlyWholeNumbersInThirtyTwoBits) {
    struct Case {
        const char* text;
        // Empty when the text must be rejected, which keeps a refused entry apart from a real 0.
        std::optional<int32_t> value;
    };
    // The two limits are accepted and the value just above the upper one is not. The whole text
    // has to be a number: blanks, a plus sign, a fraction or trailing letters reject it.
    for (const Case& c :
         {Case{"0", 0}, Case{"-17", -17}, Case{"2147483647", 2147483647},
          Case{"-2147483648", std::numeric_limits<int32_t>::min()}, Case{"2147483648", {}}, Case{"", {}},
          Case{"-", {}}, Case{"12a", {}}, Case{"1.5", {}}, Case{" 3", {}}, Case{"+3", {}}})
        EXPECT_EQ(DebugGameCanvas::ReadWholeNumber(c.text), c.value) << '"' << c.text << '"';
}

struct GoCase {
    const char* name;
    std::string world, chapter, level;
};

void PrintTo(const GoCase& c, std::ostream* os) { *os << c.name; }

class DebugPanelBadLevel : public ::testing::TestWithParam<GoCase> {};

TEST_P(DebugPanelBadLevel, StartsNothing) {
    const GoCase c = GetParam();
    DebugPanel p;
    p.Go(c.world, c.chapter, c.level);
    EXPECT_FALSE(p.loading());
    // The fixture loaded the first level, whose stored indices are 0. A half-accepted entry would
    // show here, for instance a level of 5 stored as index 4.
    EXPECT_EQ(p.world.store().CurrentGameplayWorld, 0);
    EXPECT_EQ(p.world.store().CurrentGameplayLevelLocalIndex, 0);
}

// Each upper limit is exceeded by one: 3 worlds, 10 chapters, 24 levels. The other cases spoil one
// field and leave the rest valid, so a single bad field must stop the jump.
INSTANTIATE_TEST_SUITE_P(
    Fields, DebugPanelBadLevel,
    ::testing::Values(GoCase{"WorldFour", "4", "1", "1"}, GoCase{"ChapterEleven", "1", "11", "1"},
                      GoCase{"LevelTwentyFive", "1", "1", "25"}, GoCase{"AZero", "0", "3", "5"},
                      GoCase{"AnEmptyField", "2", "", "5"}, GoCase{"Text", "2", "three", "5"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(DebugPanel, GoesToALockedLevelFromAPausedGameAndIgnoresASecondRequest) {
    DebugPanel p;
    // The lock index runs through the whole game: 240 levels for the first world, then 2 chapters
    // of 24 plus 4, which is 52.
    ASSERT_EQ(p.world.store().ReturnLevelLockState(240 + 52), 0) << "locked";
    p.world.manager().OnGamePaused(true);
    ASSERT_EQ(engine::Time::timeScale(), 0.0f);
    p.Go("2", "3", "5");
    EXPECT_TRUE(p.loading());
    EXPECT_FALSE(p.panel().debugPanel->activeSelf());
    DataManager& store = p.world.store();
    EXPECT_EQ(store.CurrentGameplayWorld, 1);
    EXPECT_EQ(store.CurrentGameplayChapter, 2);
    EXPECT_EQ(store.CurrentGameplayLevelLocalIndex, 4);
    // This index counts within the world, so it is 2 * 24 + 4 = 52 without the 240 of the first
    // world.
    EXPECT_EQ(store.CurrentGameplayLevelIndex, 52);

    p.Go("3", "1", "1");  // while the first load runs
    // Had the second request been taken, the store would now hold world 2 and level index 0.
    EXPECT_EQ(store.CurrentGameplayWorld, 1);
    EXPECT_EQ(store.CurrentGameplayLevelIndex, 52);
    ASSERT_TRUE(p.world.RunUntil([&] { return !p.loading(); }, 8)) << "the clock was restored";
    p.world.Frames(2);
    // The fifth level of the chapter is running, so the jump reached the scene and not just the
    // store.
    EXPECT_EQ(p.world.manager().currentLevel(), p.world.manager().levels()[4].get());
}

}  // namespace
}  // namespace tapway::scenario
