/*
 * Plays whole chapters through a GameplayWorld and checks what changes as levels are loaded,
 * completed, lost and retried. The tests build a short road, or a chapter source that fails, call
 * Load with world, chapter and level counted from 1, then drive the game by stepping frames or
 * seconds or by calling the manager and popups directly. Results are read back from the manager,
 * the player and the store, whose positions count from 0, so Load(1, 1, 24) appears there as level
 * 23. Event sinks and log listeners are global and point at locals of a test, so they are cleared
 * before those locals go.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "game/content/world/Looks.h"
#include "game/gameplay/AmbientFogAndLightChanger.h"
#include "game/gameplay/ArtefactsManagementScript.h"
#include "game/gameplay/CameraFollowScript.h"
#include "game/gameplay/GameplayAnalytics.h"
#include "game/gameplay/JewelPickupScript.h"
#include "game/gameplay/TapControlArea.h"
#include "game/gameplay/visuals/CharacterAnimator.h"
#include "game/gameplay_ui/ChapterFinishedPopupScript.h"
#include "game/gameplay_ui/LevelFailedPopupScript.h"
#include "game/gameplay_ui/OnLevelCompleteInfo.h"
#include "game/gameplay_ui/StartGameplayScreen.h"
#include "game/scenes/Autoplayer.h"
#include "tests/scenarios/GameplayFixture.h"

namespace tapway::scenario {
namespace {

// Builds a road with two turns to opposite sides and puts eight extra jewels on its third straight
// part, at z offsets from 0 down to -2.1 in steps of 0.3. The tests that pay for jewels or take
// them away need this surplus.
LevelLayout TwelveJewelLevel() {
    RoadBuilder b(2.3f);
    b.Straight(5).Side(+1, 2).Straight(2).Side(-1, 2).Straight(2);
    for (int i = 0; i < 8; ++i) b.ExtraJewel({0, 0, -0.3f * float(i)});
    return b.Straight(2).Finish();
}

// `level` counts from 0, one less than the number given to Load. Only the object's own flag is
// read, so an inactive parent would not change the answer.
bool Active(GameplayWorld& w, int level) {
    return w.manager().allLevelsObjectsLoaded[size_t(level)]->activeSelf();
}

TEST(LevelFlow, ChapterIsPlacedEndToEndWithItsPortal) {
    // Chapter 10 is the last of its world and gets another portal than chapter 1; the placing
    // rules are the same for both.
    for (int chapter : {1, 10}) {
        GameplayWorld world(TwelveJewelLevel());
        world.Load(1, chapter, 1);
        const auto& levels = world.manager().levels();
        ASSERT_EQ(levels.size(), 24u);
        EXPECT_EQ(levels[0]->transform().position(), engine::Vec3(0, 0, 0.65f));
        // Each level starts 0.65 beyond the end point of the one before, the same gap the first
        // level keeps from the origin. A level's position therefore depends on all the levels
        // before it.
        for (size_t i = 1; i < levels.size(); ++i)
            EXPECT_EQ(levels[i]->transform().position(),
                      levels[i - 1]->LevelEndPoint->position() + engine::Vec3(0, 0, 0.65f));
        // Sibling order must match level order, so a level's index among its siblings is also its
        // index in the chapter.
        for (size_t i = 0; i < levels.size(); ++i)
            EXPECT_EQ(levels[i]->transform().GetSiblingIndex(), int(i));
        engine::Object* portal = world.manager().placedPortal();
        ASSERT_NE(portal, nullptr);
        EXPECT_EQ(portal->transform().position(),
                  levels[23]->LevelEndPoint->position() + engine::Vec3(0, 0, 1.89f));
        EXPECT_EQ(portal->name(), chapter == 10 ? "WorldFinishPortal" : "ChapterFinishPortal");
    }
}

// Level 1 has no level before it to leave, so its successor is active straight after Load, without
// the delay that the next test measures.
TEST(LevelFlow, FirstLevelActivatesTheNextAtOnce) {
    GameplayWorld world(TwelveJewelLevel());
    world.Load(1, 1, 1);
    EXPECT_TRUE(Active(world, 0));
    EXPECT_TRUE(Active(world, 1));
    EXPECT_FALSE(Active(world, 2));
    EXPECT_EQ(world.manager().startPoint(), engine::Vec3(0, 0.8f, 0));
}

TEST(LevelFlow, MiddleLevelActivatesTheNextAfterTheChange) {
    GameplayWorld middle(TwelveJewelLevel());
    // Level 6 is index 5, so its successor is index 6 and its predecessor index 4.
    middle.Load(1, 1, 6);
    EXPECT_TRUE(Active(middle, 5));
    EXPECT_FALSE(Active(middle, 6));
    EXPECT_FALSE(Active(middle, 4));
    // From the second level on, a run starts at the previous level's end point; only the first
    // level uses the fixed (0, 0.8, 0).
    EXPECT_EQ(middle.manager().startPoint(), middle.manager().levels()[4]->LevelEndPoint->position());
    // The two waits bracket the 3.5 s delay: at 3.4 s the next level is still off, at 3.6 s it is
    // on.
    middle.Seconds(3.4);
    EXPECT_FALSE(Active(middle, 6));
    middle.Seconds(0.2);
    EXPECT_TRUE(Active(middle, 6));
    EXPECT_FALSE(Active(middle, 4));

    // Completing level 5 makes level 6 current at once; 3.5 s later level 5 goes and level 7 comes.
    middle.manager().OnLevelCompleted();
    EXPECT_EQ(middle.manager().currentLevel(), middle.manager().levels()[6].get());
    EXPECT_EQ(middle.store().CurrentGameplayLevelLocalIndex, 6);
    middle.Seconds(3.6);
    EXPECT_FALSE(Active(middle, 5));
    EXPECT_TRUE(Active(middle, 7));
}

// One row for the completion test: the level that is finished, what it unlocks and where the store
// stands afterwards.
struct Advance {
    int world, chapter, level;              // 0-based position of the completed level
    int unlocked;                           // global index unlocked, -1 for none
    int nextWorld, nextChapter, nextLevel;  // position afterwards
};

class Completion : public ::testing::TestWithParam<Advance> {};

// Completes one level by a direct call, without a run, and checks the unlock and the new position.
// A row with -1 skips the unlock check.
TEST_P(Completion, RecordsAndMovesAcrossChapterAndWorldBoundaries) {
    const Advance a = GetParam();
    GameplayWorld world(TwelveJewelLevel());
    world.Load(a.world + 1, a.chapter + 1, a.level + 1);
    const int indexBefore = world.store().CurrentGameplayLevelIndex;
    world.manager().OnLevelCompleted();
    DataManager& store = world.store();
    if (a.unlocked >= 0) {
        EXPECT_EQ(store.ReturnLevelLockState(a.unlocked), 1);
    }
    EXPECT_EQ(store.CurrentGameplayWorld, a.nextWorld);
    EXPECT_EQ(store.CurrentGameplayChapter, a.nextChapter);
    EXPECT_EQ(store.CurrentGameplayLevelLocalIndex, a.nextLevel);
    // The global index goes up by one in every row, even for the last level of the last world,
    // where world, chapter and local level stay as they were.
    EXPECT_EQ(store.CurrentGameplayLevelIndex, indexBefore + 1);
}

// Global indices count 24 levels a chapter and 240 a world. World 0, chapter 2, level 3 is 2 * 24
// + 3 = 51, so 52 is unlocked; world 0, chapter 9, level 23 is 239, so 240, the first level of the
// next world, is unlocked.
INSTANTIATE_TEST_SUITE_P(Positions, Completion,
                         ::testing::Values(Advance{0, 2, 3, 52, 0, 2, 4}, Advance{0, 0, 23, 24, 0, 1, 0},
                                           Advance{0, 9, 23, 240, 1, 0, 0}, Advance{2, 9, 23, -1, 2, 9, 23}));

TEST(LevelFlow, CompletionPaysDiamondsWithThePowerBonusAndStoresStars) {
    GameplayWorld world(TwelveJewelLevel());
    // Set before Load so that the level starts with this character; a change made later needs
    // UpdateCharacter.
    world.store().CurrentGlobalData.SelectedCharacter = 5;  // Diamonds_10
    world.Load(1, 1, 3);
    GameManager& manager = world.manager();
    const int total = manager.levelTotalJewels();
    ASSERT_GT(total, 3);
    // Reports every jewel of the level as gathered, one at a time, which is what earns the three
    // stars below.
    for (int i = 0; i < total; ++i) manager.UpdateLevelStatusBar(1);
    manager.GatheredDiamonds = 7;
    manager.GatheredAchivPoints = 35;
    // Both balances are read before completion, so the test holds whatever the store starts with.
    const int currency = world.store().CurrentGlobalData.CurrencyPoints;
    const int points = world.store().CurrentGlobalData.AchievementPoints;
    manager.OnLevelCompleted();
    // 7 gathered diamonds and the power's 10 make 17. Achievement points get no bonus: 35
    // gathered, 35 paid.
    EXPECT_EQ(world.store().CurrentGlobalData.CurrencyPoints, currency + 17);
    EXPECT_EQ(world.store().CurrentGlobalData.AchievementPoints, points + 35);
    EXPECT_EQ(manager.onLevelCompleteInfoUI->shownDiamonds(), 17);
    // Stars are stored under the index counted from 0, so level 3 is entry 2.
    EXPECT_EQ(world.store().ReturnLevelStarsData(2), 3);
    // The gathered count goes back to zero once paid; otherwise the next level would pay these
    // diamonds again.
    EXPECT_EQ(manager.GatheredDiamonds, 0);
    EXPECT_EQ(manager.shownCurrency(), std::to_string(currency + 17));
}

TEST(LevelFlow, CompletionEventCarriesTheLevelJustLeft) {
    std::vector<std::string> events;
    gameplay_analytics::SetEventSink([&](const std::string& e) { events.push_back(e); });
    GameplayWorld world(TwelveJewelLevel());
    world.Load(1, 2, 6);
    world.manager().OnLevelCompleted();
    // The sink holds a reference to `events`, so it must not outlive this test.
    gameplay_analytics::SetEventSink(nullptr);
    // The event counts from 1 with two digits and must name level 6, although the store has
    // already moved on to its successor when OnLevelCompleted returns.
    EXPECT_NE(std::find(events.begin(), events.end(), "LevelCompleted 01 02 06"), events.end());
}

TEST(LevelFlow, ArtefactAndClustersEachTakeOneJewel) {
    // Played from the last level, every artefact level lies behind: none is placed, a jewel still goes.
    struct Case {
        int startLevel;
        bool artefactPlaced;
    };
    for (const Case c : {Case{1, true}, Case{24, false}}) {
        SCOPED_TRACE(c.startLevel);
        const LevelLayout level = TwelveJewelLevel();
        const int original = int(level.jewels.size());
        GameplayWorld world(level);
        world.Load(1, 1, c.startLevel);
        EXPECT_EQ(world.manager().placedArtefact() != nullptr, c.artefactPlaced);
        // Load leaves most levels inactive; all are switched on and given two frames before their
        // jewels are counted.
        for (auto& o : world.manager().allLevelsObjectsLoaded) o->SetActive(true);
        world.Frames(2);
        int taken = 0;
        for (auto& l : world.manager().levels()) {
            EXPECT_EQ(l->TotalJewels, l->LevelJewelsHolder->childCount());
            // Every level is built from the same layout, so what a level lacks against `original`
            // is what was taken from it.
            taken += original - l->TotalJewels;
        }
        EXPECT_EQ(world.manager().levels()[0]->TotalJewels, original)
            << "the chapter's first level keeps its jewels";
        // A cluster counts as five pickups marked as cluster jewels. With 9 clusters there are 45
        // such pickups, and 9 + 1 = 10 jewels must be gone from the chapter.
        int clusterRoots = 0;
        for (auto* j : world.engine().FindObjectsOfType<JewelPickupScript>())
            if (j->culsterOfJewels) ++clusterRoots;
        EXPECT_EQ(clusterRoots % 5, 0);
        EXPECT_EQ(taken, clusterRoots / 5 + 1) << "one jewel per cluster and one for the artefact";
        EXPECT_GT(clusterRoots / 5, 0) << "40% of 23 levels draw a cluster";
    }
}

// World and chapter count from 0 here and Load gets them plus one: {1, 4} is loaded as world 2,
// chapter 5. Chapters 4 and 9 of one world give different artefacts, so the choice depends on both
// numbers.
TEST(LevelFlow, ArtefactTemplateFollowsWorldAndChapter) {
    struct Case {
        int world, chapter;
        const char* name;
    };
    for (const Case c : {Case{1, 4, "Artefact_5"}, Case{1, 9, "Artefact_6"}, Case{0, 0, "Artefact_1"},
                         Case{2, 6, "Artefact_9"}}) {
        GameplayWorld world(TwelveJewelLevel());
        world.Load(c.world + 1, c.chapter + 1, 1);
        engine::Object* artefact = world.manager().ArtefactsManager->RetrunRequiredArtefact();
        ASSERT_NE(artefact, nullptr);
        EXPECT_EQ(artefact->name(), c.name);
        ASSERT_NE(world.manager().placedArtefact(), nullptr) << "level 1 lies before every artefact level";
    }
}

TEST(LevelFlow, FailureStopsTimeCirclesTheCameraInRealTimeAndRetryRestores) {
    GameplayWorld world(RoadBuilder(2.3f).Straight(5).Side(+1, 3).Straight(3).Finish());
    world.Load(1, 1, 1);
    world.StartRun();
    // No tap at the turn: the character runs off the road.
    ASSERT_TRUE(world.RunUntil([&] { return world.player().lostRuns() == 1; }, 10));
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(world.manager().levelFailedPopupScript->gameObject().activeSelf());
    auto& camera = *world.manager().m_CameraFollowScript;
    EXPECT_FALSE(camera.FollowTarget);
    const engine::Vec3 centre = camera.rotationTarget->position();
    // Direction from the circled point to the camera in the ground plane, in degrees, 0 along +z
    // and growing towards +x. Height plays no part.
    auto angle = [&] {
        const engine::Vec3 d = camera.transform().position() - centre;
        return std::atan2(d.x, d.z) * 180.0f / 3.14159265f;
    };
    const float before = angle();
    const engine::Vec3 characterBefore = world.position();
    // Game time is stopped here, so the camera can only move if it counts real time.
    world.Seconds(1.0);
    float turned = angle() - before;
    // atan2 jumps from 180 to -180. A camera going from 170 to -160 gives -330, and adding 360
    // turns that into the real 30 degrees.
    if (turned < -180) turned += 360;
    EXPECT_NEAR(std::abs(turned), 30.0f, 1.0f);
    EXPECT_EQ(world.position(), characterBefore) << "game time stands still";

    // Retry has to undo everything the loss changed: the time scale, the camera's follow mode and
    // place, the character's position and the popup.
    world.manager().levelFailedPopupScript->OnRetryButton();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(camera.FollowTarget);
    EXPECT_EQ(camera.transform().position(), camera.cameraIdleTarget->position());
    EXPECT_EQ(world.position(), engine::Vec3(0, 0.8f, 0));
    EXPECT_FALSE(world.manager().levelFailedPopupScript->gameObject().activeSelf());
}

TEST(LevelFlow, TapControlHasOneEntryWhileRunningEvenAfterAnEarlyLoss) {
    GameplayWorld world(RoadBuilder(2.3f).Straight(8).Finish());
    world.Load(1, 1, 1);
    TapControlArea& area = *world.manager().playerControlButton;
    world.StartRun();
    EXPECT_TRUE(area.triggers.empty()) << "installed 2.5 s after the start";
    // Lost before the install: the retry must still end with exactly one entry.
    world.player().transform().SetPosition({0, -0.5f, 1});
    world.Frames(2);
    ASSERT_EQ(world.player().lostRuns(), 1);
    world.manager().OnGameStart(false, false);
    // By now the install planned by the first start would have come due as well. If the loss had
    // not dropped it, the area would hold two entries.
    world.Seconds(3);
    EXPECT_EQ(area.triggers.size(), 1u);
    world.player().transform().SetPosition({0, -0.5f, 1});
    world.Frames(3);
    // A loss also removes the installed entry, so taps do nothing until the next start installs it
    // again.
    EXPECT_TRUE(area.triggers.empty());
}

TEST(LevelFlow, StartScreenStartsTheFirstRunAndTheFailedScreenRetries) {
    GameplayWorld world(RoadBuilder(2.3f).Straight(5).Side(+1, 3).Straight(3).Finish());
    world.Load(1, 1, 1);
    // Time passes without StartRun, to show that the game does not begin by itself; in this test
    // the start screen's own handler begins it.
    world.Seconds(1);
    EXPECT_TRUE(world.player().NoPlayerFunctionality) << "waits for the start screen";
    StartGameplayScreen* start = world.engine().FindObjectOfType<StartGameplayScreen>();
    ASSERT_NE(start, nullptr);
    start->OnTapToPlay();
    EXPECT_FALSE(start->gameObject().activeSelf());
    world.Seconds(2);
    EXPECT_FALSE(world.player().NoPlayerFunctionality);
    ASSERT_TRUE(world.RunUntil([&] { return world.player().lostRuns() == 1; }, 10));
    world.Frames(3);
    LevelFailedPopupScript& failed = *world.manager().levelFailedPopupScript;
    EXPECT_TRUE(failed.gameObject().activeSelf());
    failed.OnRetryButton();
    world.Frames(3);
    EXPECT_FALSE(failed.gameObject().activeSelf());
    EXPECT_EQ(world.position(), engine::Vec3(0, 0.8f, 0));
}

TEST(LevelFlow, ChapterEndStopsAtTheLastFinishAndThePortalRecordsIt) {
    GameplayWorld world(RoadBuilder(2.3f).Straight(4).Finish());
    world.Load(1, 1, 24, /*autoplay=*/false);
    world.StartRun();
    ChapterFinishedPopupScript& popup = *world.manager().chapterFinishedPopupScript;
    ASSERT_TRUE(world.RunUntil([&] { return popup.gameObject().activeSelf(); }, 15));
    EXPECT_FALSE(popup.isWorldFinished);
    EXPECT_TRUE(world.player().NoPlayerFunctionality) << "the character stops";
    EXPECT_EQ(world.store().CurrentGameplayLevelLocalIndex, 23) << "not recorded at the finish";
    // Index 24 is the first level of the second chapter, and it stays locked until the character
    // has passed the portal.
    EXPECT_EQ(world.store().ReturnLevelLockState(24), 0);
    // The run ends at speed 2.0, not at the 2.3 the road was built with.
    EXPECT_FLOAT_EQ(world.player().speed, 2.0f);
    // Continue sends the character on; the chapter changes some time later, so the test waits for
    // the store instead of checking at once.
    popup.OnContinueButton();
    ASSERT_TRUE(world.RunUntil([&] { return world.store().CurrentGameplayChapter == 1; }, 10));
    EXPECT_EQ(world.store().CurrentGameplayLevelLocalIndex, 0);
    EXPECT_EQ(world.store().ReturnLevelLockState(24), 1);
    // The scene reloads for the next chapter.
    ASSERT_TRUE(world.RunUntil(
        [&] {
            // Instance is tested before levels() is called on it, because the manager is replaced
            // while the scene reloads.
            return GameManager::Instance() && GameManager::Instance()->levels().size() == 24 &&
                   GameManager::Instance() != nullptr && world.store().CurrentGameplayChapter == 1 &&
                   world.manager().currentLevel() == world.manager().levels()[0].get();
        },
        10));
}

// Finishing a level or a chapter is a normal event: logged as information, never as an error.
TEST(LevelFlow, FinishesAreLoggedAsInformation) {
    // Sorts log lines into information and everything else. Has looks for a whole line, not a part
    // of one.
    struct Seen {
        std::vector<std::string> info, other;
        bool Has(const std::vector<std::string>& lines, const std::string& text) const {
            return std::find(lines.begin(), lines.end(), text) != lines.end();
        }
    } seen;
    // The lambda captures nothing; `seen` reaches it through the user pointer. The text is a view,
    // so each line is copied into a string to outlive the call.
    engine::log::SetListener(
        [](engine::log::Level level, std::string_view text, void* user) {
            auto& s = *static_cast<Seen*>(user);
            (level == engine::log::Level::Info ? s.info : s.other).emplace_back(text);
        },
        &seen);
    {
        GameplayWorld world(RoadBuilder(2.3f).Straight(4).Finish());
        world.Load(1, 1, 1, /*autoplay=*/false);
        world.StartRun();
        // EXPECT and not ASSERT in these two blocks: ASSERT would leave the test at once and skip
        // the reset of the listener, which would then point at a dead `seen`.
        EXPECT_TRUE(world.RunUntil([&] { return world.store().CurrentGameplayLevelLocalIndex == 1; }, 15));
    }
    {
        GameplayWorld world(RoadBuilder(2.3f).Straight(4).Finish());
        world.Load(1, 1, 24, /*autoplay=*/false);
        world.StartRun();
        ChapterFinishedPopupScript& popup = *world.manager().chapterFinishedPopupScript;
        EXPECT_TRUE(world.RunUntil([&] { return popup.gameObject().activeSelf(); }, 15));
        popup.OnContinueButton();
        EXPECT_TRUE(world.RunUntil([&] { return world.store().CurrentGameplayChapter == 1; }, 10));
    }
    engine::log::SetListener(nullptr, nullptr);
    EXPECT_TRUE(seen.Has(seen.info, "LEVEL COMPLETE !"));
    EXPECT_TRUE(seen.Has(seen.info, "CHAPTER COMPLETE !"));
    EXPECT_FALSE(seen.Has(seen.other, "LEVEL COMPLETE !") || seen.Has(seen.other, "CHAPTER COMPLETE !"));
}

TEST(LevelFlow, MissingCatalogueIsAnErrorNamingThePath) {
    std::vector<std::string> errors;
    engine::log::SetListener(
        [](engine::log::Level level, std::string_view text, void* user) {
            if (level == engine::log::Level::Error)
                static_cast<std::vector<std::string>*>(user)->emplace_back(text);
        },
        &errors);
    // Stands in for a chapter source that finds nothing. The path comes without its extension,
    // which is added here for the error text.
    GameplayWorld world([](const std::string& path, std::string* error) -> std::optional<ChapterCatalogue> {
        *error = path + ".json: file not found";
        return std::nullopt;
    });
    world.Load(2, 3, 1);
    world.Seconds(1);
    engine::log::SetListener(nullptr, nullptr);
    EXPECT_TRUE(world.manager().levels().empty());
    bool named = false;
    // The logged error must hold the full path, with world and chapter as two digits: Load(2, 3,
    // 1) asks for World_02/Chapter_03.
    for (auto& e : errors) named = named || e.find("Levels/World_02/Chapter_03.json") != std::string::npos;
    EXPECT_TRUE(named);
    world.manager().OnGameStart(true, false);  // nothing to start, and no crash
}

TEST(SceneContent, WorldColoursComeFromTheWorldsEntry) {
    GameplayWorld world(TwelveJewelLevel());
    world.Load(3, 1, 1);
    const WorldLighting& lighting = WorldLighting::Current();
    // World 3 is palette entry 2, as palettes count from 0.
    EXPECT_EQ(lighting.ambientColor, looks::WorldPalette(2).ambient);
    EXPECT_EQ(lighting.fogColor, looks::WorldPalette(2).fog);
    // Background and fog share one colour, so distant objects fade into the background without a
    // visible edge.
    EXPECT_EQ(lighting.cameraBackground, lighting.fogColor);
    EXPECT_EQ(world.engine().FindObjectOfType<AmbientFogAndLightChanger>(true), nullptr)
        << "removed after applying";
}

TEST(SceneContent, CharacterEightBringsTheCompanionAndTheExtraLife) {
    GameplayWorld world(TwelveJewelLevel());
    world.store().CurrentGlobalData.SelectedCharacter = 8;
    world.Load(1, 1, 1);
    GameManager& manager = world.manager();
    EXPECT_TRUE(manager.characterFollower->gameObject().activeSelf());
    EXPECT_EQ(world.player().playerPowerType, PlayerController::PlayerPowerType::ExtraLife);
    EXPECT_TRUE(manager.allCharacterObjects[8]->activeSelf());
    world.store().CurrentGlobalData.SelectedCharacter = 2;
    // Applies the new selection in a running scene: the companion, the power and the shown model
    // all change, and the old model is switched off.
    manager.UpdateCharacter();
    EXPECT_FALSE(manager.characterFollower->gameObject().activeSelf());
    EXPECT_EQ(world.player().playerPowerType, PlayerController::PlayerPowerType::None);
    EXPECT_FALSE(manager.allCharacterObjects[8]->activeSelf());
    EXPECT_TRUE(manager.allCharacterObjects[2]->activeSelf());
    // The shown model's animator now receives the player's parameters.
    auto* animator = manager.allCharacterObjects[2]->GetComponent<CharacterAnimator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_TRUE(animator->GetBool("IdleAnimationBool"));
    world.StartRun();
    EXPECT_FALSE(animator->GetBool("IdleAnimationBool"));
    // The walk animation's speed equals the 2.3 given to RoadBuilder in TwelveJewelLevel.
    EXPECT_FLOAT_EQ(animator->GetFloat("WalkSpeed"), 2.3f);
}

}  // namespace
}  // namespace tapway::scenario
