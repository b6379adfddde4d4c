/*
 * Drives the road generator's scene with queued touches, wheel turns, button taps and direct
 * manager calls, then reads the road, the character and the camera after the engine has run some
 * frames. Each test builds its own world, and the scene's objects are reached through the
 * manager's static instance. A road comes from the generator or a hand-made layout, the manager
 * turns it into level objects, and the player runs on it. The export tests follow the same layout
 * out to a file, back through the catalogue loader and, in one case, into the gameplay scene.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "game/gameplay/LevelHolderScript.h"
#include "game/gameplay/WaypointScript.h"
#include "game/gameplay/levels/LevelLayoutJson.h"
#include "game/scenes/GeneratorScene.h"
#include "game/tools/CameraMovementDebug.h"
#include "game/tools/GameManagerDebug.h"
#include "game/tools/ItemDecorationScript.h"
#include "game/tools/LevelPathGenerator.h"
#include "tests/scenarios/ScreensFixture.h"
#include "tests/support/TempDir.h"

namespace tapway::scenario {
namespace {

using engine::InputEvent;
using engine::Vec2;
using engine::Vec3;

// The generator's test scene opened as `--scene generator` does.
class GeneratorScene {
  public:
    // The world is built on a plain four-piece road before the generator scene replaces what is
    // shown. Two frames then run, so the manager and its first road are there before an accessor
    // is used.
    GeneratorScene() : world(RoadBuilder().Straight(4).Finish()) {
        world.engine().scenes().LoadScene(kGeneratorSceneName);
        world.Frames(2);
    }

    // Dereferences the static instance without a check, and the accessors below go through it, so
    // they need the scene to be loaded.
    GameManagerDebug& manager() { return *GameManagerDebug::Instance(); }
    LevelPathGenerator& generator() { return *manager().LevelPathGenerator; }
    PlayerController& player() {
        return *manager().playerTransform->gameObject().GetComponent<PlayerController>();
    }
    Vec3 position() { return manager().playerTransform->position(); }
    CameraMovementDebug& camera() { return *manager().testCamera; }
    engine::Camera& lens() { return *camera().gameObject().GetComponent<engine::Camera>(); }
    // Looked up again on each call, so after a new road this gives the new level; a reference kept
    // from before would point at the old one.
    LevelHolderScript& level() { return *manager().currentLevel(); }
    int shownJewels() {
        int n = 0;
        // Counts a jewel by its own active flag, which adds 0 or 1, so a hidden holder would not
        // change the result.
        for (engine::Transform* j : level().LevelJewelsHolder->children()) n += j->gameObject().activeSelf();
        return n;
    }
    // Copies the positions out, so a list taken before a run can be compared with the road that
    // stands after a retry.
    std::vector<Vec3> waypoints() {
        std::vector<Vec3> out;
        for (auto& w : manager().waypointObjects) out.push_back(w->position());
        return out;
    }
    // Draws new roads until one asks for a few moves (a random road may have none).
    void RoadWithMoves() {
        // Stops as soon as a layout has three waypoints, and gives up after 50 draws, which the
        // assertion below then reports.
        for (int i = 0; i < 50 && generator().CurrentLayout().waypoints.size() < 3; ++i)
            generator().GenerateLevel();
        world.Frames(1);
        // A fatal assertion returns from this helper only; the calling test goes on with the
        // failure recorded.
        ASSERT_GE(generator().CurrentLayout().waypoints.size(), 3u);
    }
    void Press(engine::ui::Button& b) {
        world.Tap(b);
        world.Frames(1);
    }
    // One event and one frame. To move two fingers within the same frame, queue the first event
    // directly and send the second through here, as the pinch test does.
    void Touch(InputEvent::Type type, Vec2 at, int finger) {
        world.input().Queue({type, at, finger});
        world.Frames(1);
    }

    // Declared before the world, so it is constructed first and destroyed last.
    Reachability net{false};
    ScreensWorld world;
};

TEST(GeneratorScene, GenerateStartAndRetryPlayTheSameRoad) {
    GeneratorScene s;
    ASSERT_NE(GameManagerDebug::Instance(), nullptr);
    ASSERT_NE(s.manager().currentLevel(), nullptr) << "a road is generated when the tool starts";
    EXPECT_EQ(s.position(), Vec3(0, 0.8f, -0.6f)) << "on the start piece";
    EXPECT_FALSE(s.player().enabled());
    EXPECT_TRUE(s.manager().startGameButton->interactable);
    s.RoadWithMoves();
    const std::vector<Vec3> road = s.waypoints();
    ASSERT_FALSE(road.empty());
    EXPECT_EQ(s.level().TotalJewels, s.level().LevelJewelsHolder->childCount());
    EXPECT_EQ(s.player().waypointData.size(), road.size());

    s.Press(*s.manager().startGameButton);
    EXPECT_TRUE(s.player().enabled());
    EXPECT_FALSE(s.manager().startGameButton->interactable);
    // The character starts at z = -0.6, so passing 1.5 means it has covered more than 2.1 units
    // forward in this time.
    s.world.Seconds(1.5);
    EXPECT_GT(s.position().z, 1.5f) << "the character runs";
    EXPECT_EQ(s.lens().orthographicSize, 10) << "follow only while playing";
    for (auto& w : s.manager().waypointObjects)
        EXPECT_FALSE(w->gameObject().GetComponent<WaypointScript>()->isSelected()) << "no highlight here";

    // Jewels picked up in the run (taken from the holder's view) come back with the retry.
    for (engine::Transform* j : s.level().LevelJewelsHolder->children()) j->gameObject().SetActive(false);
    // Makes sure the jewels are really hidden; otherwise the full count after the retry would
    // prove nothing.
    ASSERT_EQ(s.shownJewels(), 0);
    s.Press(*s.manager().retryGameButton);
    EXPECT_EQ(s.position(), Vec3(0, 0.8f, -0.6f));
    EXPECT_FALSE(s.player().enabled());
    EXPECT_TRUE(s.manager().startGameButton->interactable);
    EXPECT_EQ(s.waypoints(), road) << "the same road";
    EXPECT_EQ(s.shownJewels(), s.level().TotalJewels);
    for (auto& w : s.manager().waypointObjects)
        EXPECT_TRUE(w->gameObject().GetComponent<WaypointScript>()->isShown());

    // A new road replaces the first completely.
    LevelHolderScript* first = s.manager().currentLevel();
    // Tracks the level object itself and turns false once that is destroyed, which the raw pointer
    // could not show.
    const engine::Ref<LevelHolderScript> firstRef(first);
    s.Press(*s.generator().generateButton);
    EXPECT_FALSE(firstRef) << "the first road is gone";
    EXPECT_EQ(s.level().TotalJewels, s.level().LevelJewelsHolder->childCount());
    EXPECT_EQ(s.player().waypointData.size(), s.manager().waypointObjects.size());
}

TEST(GeneratorScene, ALostRunOnlyFallsWithoutALevelFlow) {
    GeneratorScene s;
    // A road with moves is needed: with no turn to miss, a run without taps might never leave the
    // road.
    s.RoadWithMoves();
    s.manager().OnStartGame();
    ASSERT_TRUE(s.world.RunUntil([&] { return s.player().lostRuns() == 1; }, 30)) << "no tap: off the road";
    EXPECT_TRUE(s.player().NoPlayerFunctionality);
    // Taken after the run is lost, so the lower height half a second later shows that nothing has
    // stopped the fall. Only the retry puts the character back and clears the flag.
    const float y = s.position().y;
    s.world.Seconds(0.5);
    EXPECT_LT(s.position().y, y) << "it keeps falling";
    s.manager().OnRetryGame();
    s.world.Frames(1);
    EXPECT_EQ(s.position(), Vec3(0, 0.8f, -0.6f));
    EXPECT_FALSE(s.player().NoPlayerFunctionality);
}

TEST(GeneratorScene, OneFingerPansAgainstTheDragAndTheCameraReturnsWhenLifted) {
    GeneratorScene s;
    const Vec3 home = s.camera().transform().position();
    // Putting the finger down must not move the camera; only the distance dragged from there
    // counts.
    s.Touch(InputEvent::Type::TouchDown, {540, 960}, 1);
    EXPECT_EQ(s.camera().transform().position(), home);
    s.Touch(InputEvent::Type::TouchMove, {540 + 108, 960}, 1);  // a tenth of the width to the right
    const Vec3 moved = s.camera().transform().position();
    // The drag is scaled by its share of the screen: 108 of 1080 is 0.1, times 150 gives 15 units.
    // The finger goes right, so the camera's x drops by 15.
    EXPECT_NEAR(moved.x, home.x - 0.1f * 150, 1e-3f);
    EXPECT_NEAR(moved.z, home.z, 1e-3f);
    s.Touch(InputEvent::Type::TouchMove, {540 + 108, 960 - 192}, 1);  // and a tenth of the height up
    // Screen y grows downwards, so going from 960 to 768 is a drag up, and the camera's z drops by
    // the same 15 units.
    EXPECT_NEAR(s.camera().transform().position().z, home.z - 0.1f * 150, 1e-3f);
    s.Touch(InputEvent::Type::TouchUp, {540 + 108, 960 - 192}, 1);
    s.world.Frames(1);
    EXPECT_EQ(s.camera().transform().position(), home) << "back on the character";
}

TEST(GeneratorScene, PinchAndWheelZoomWithinTheLimits) {
    GeneratorScene s;
    engine::Camera& lens = s.lens();
    s.Touch(InputEvent::Type::TouchDown, {400, 960}, 1);
    s.Touch(InputEvent::Type::TouchDown, {680, 960}, 2);
    // Queued without a frame, so both fingers move in the same one. Their distance grows from 280
    // to 320, and 40 times 0.1 takes the size from 10 to 6.
    s.world.input().Queue({InputEvent::Type::TouchMove, {380, 960}, 1});
    s.Touch(InputEvent::Type::TouchMove, {700, 960}, 2);
    EXPECT_NEAR(lens.orthographicSize, 10 - 40 * 0.1f, 1e-4f) << "fingers apart: closer";
    // Each round spreads the fingers by 40 more, worth 4 in size. Twenty rounds would take 6 down
    // to -74, so only the limit can leave the size at its minimum.
    for (int i = 1; i <= 20; ++i) {
        s.world.input().Queue({InputEvent::Type::TouchMove, {380.0f - 20 * i, 960}, 1});
        s.Touch(InputEvent::Type::TouchMove, {700.0f + 20 * i, 960}, 2);
    }
    EXPECT_FLOAT_EQ(lens.orthographicSize, CameraMovementDebug::kMinSize);

    // One finger left after a pinch does not pan until every finger is up.
    const Vec3 before = s.camera().transform().position();
    s.Touch(InputEvent::Type::TouchUp, {1100, 960}, 2);
    s.Touch(InputEvent::Type::TouchMove, {100, 700}, 1);
    EXPECT_EQ(s.camera().transform().position(), before);
    s.Touch(InputEvent::Type::TouchUp, {100, 700}, 1);

    // A single turn of -100 is meant to overshoot the upper limit. The next turn of 3 must count
    // from the limit itself, with no overshoot left to undo first.
    s.world.input().Queue({InputEvent::Type::Wheel, {0, -100}});
    s.world.Frames(1);
    EXPECT_FLOAT_EQ(lens.orthographicSize, CameraMovementDebug::kMaxSize) << "the wheel out, to the limit";
    s.world.input().Queue({InputEvent::Type::Wheel, {0, 3}});
    s.world.Frames(1);
    EXPECT_FLOAT_EQ(lens.orthographicSize, CameraMovementDebug::kMaxSize - 3);
}

TEST(GeneratorScene, TheExportedRoadLoadsAndPlaysInTheGame) {
    const tapway::testing::TempDir kept("tapway-exported-road");
    const std::string copy = kept / "road.json";
    std::string file;
    LevelLayout generated;
    {
        // The scope ends the generator's world before the game's world is made. The file is copied
        // to the temporary folder first, so the second half does not depend on what becomes of the
        // data directory.
        GeneratorScene s;
        file = DataManager::DataDirectory() + "/road.json";
        // The button exports to this path, so it is set before the press.
        s.manager().exportPath = file;
        s.RoadWithMoves();
        s.Press(*s.manager().exportButton);
        generated = s.generator().CurrentLayout();
        ASSERT_TRUE(std::filesystem::exists(file));
        std::string error;
        const auto chapter = LoadChapterCatalogueFile(file, &error);
        ASSERT_TRUE(chapter) << error;
        ASSERT_EQ(chapter->levels.size(), 24u);
        EXPECT_EQ(chapter->levels[0].waypoints.size(), generated.waypoints.size());
        EXPECT_EQ(chapter->levels[0].jewels.size(), generated.jewels.size());
        std::filesystem::copy_file(file, copy);
    }
    std::string error;
    const auto chapter = LoadChapterCatalogueFile(copy, &error);
    ASSERT_TRUE(chapter) << error;
    // Stands in for the chapter loader: whatever path is asked for, it hands back the exported
    // chapter. The capture is a copy, so it does not depend on the local variable.
    ScreensWorld game([c = *chapter](const std::string&, std::string*) { return std::optional(c); });
    game.Load(1, 1, 1, /*autoplay=*/true);
    ASSERT_TRUE(game.RunUntil([&] { return game.store().ReturnLevelLockState(1) == 1; }, 60))
        << "the autoplayer finishes the exported road";
}

TEST(GeneratorScene, ExportWithoutARoadReportsIt) {
    ScreensWorld world(RoadBuilder().Straight(4).Finish());
    // This manager is added to a bare object without loading the generator scene, so it has no
    // road to export and must fail with a message.
    GameManagerDebug& lone = world.engine().CreateObject("Lone").AddComponent<GameManagerDebug>();
    std::string error;
    EXPECT_FALSE(lone.ExportLevel("/tmp/unused.json", &error));
    EXPECT_FALSE(error.empty());
}

// EXPORT writes its file whole and private, whatever stands at its name: a symlink is replaced, never
// written through; a FIFO or a folder is refused at once, never waited on or written into.
TEST(GeneratorScene, ExportNeverWritesThroughWhatStandsAtItsName) {
    // One thing that may already stand at the export's name: how to make it, and whether the
    // export is expected to succeed over it. The makers capture nothing, as plain function
    // pointers require, and get both paths as arguments.
    struct Case {
        const char* name;
        void (*make)(const std::string& file, const std::string& victim);
        bool written;
    };
    const Case cases[] = {
        {"a symlink out of the folder",
         [](const std::string& file, const std::string& victim) {
             std::filesystem::create_symlink(victim, file);
         },
         true},
        {"an older export open to all",
         [](const std::string& file, const std::string&) {
             std::ofstream(file) << "old";
             // Wider than the 0600 checked below, so an export that kept the old file's mode would
             // fail.
             std::filesystem::permissions(file, std::filesystem::perms(0644));
         },
         true},
        {"a FIFO", [](const std::string& file, const std::string&) { ::mkfifo(file.c_str(), 0600); }, false},
        {"a folder",
         [](const std::string& file, const std::string&) { std::filesystem::create_directory(file); }, false},
    };
    GeneratorScene s;
    s.RoadWithMoves();
    const std::string file = DataManager::DataDirectory() + "/GeneratedLevel.json";
    const std::string victim = DataManager::DataDirectory() + "/../tapway-export-victim";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the last case left, be it a file, a FIFO or a folder. A symlink is removed
        // itself, not its target.
        std::filesystem::remove_all(file);
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the export runs.
        std::ofstream(victim) << "keep";
        c.make(file, victim);
        s.manager().exportPath = file;
        std::string error;
        EXPECT_EQ(s.manager().ExportLevel(file, &error), c.written) << error;
        std::ifstream kept(victim);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "keep");
        if (c.written) {
            // Looks at the name itself without following links, so a symlink left in place would
            // not pass as a regular file.
            const auto status = std::filesystem::symlink_status(file);
            EXPECT_EQ(status.type(), std::filesystem::file_type::regular);
            EXPECT_EQ(status.permissions() & std::filesystem::perms::all, std::filesystem::perms(0600));
            EXPECT_TRUE(LoadChapterCatalogueFile(file, &error)) << error;
        } else {
            EXPECT_NE(error.find(file), std::string::npos) << error;
        }
        // The button reports the same and the scene carries on.
        s.Press(*s.manager().exportButton);
        std::filesystem::remove(victim);
    }
    std::filesystem::remove_all(file);
}

// Decorations show one of three variants; the gameplay scene keeps only that one, the test scene all.
TEST(GeneratorScene, DecorationsChooseOneVariantAndOnlyTheGameDropsTheRest) {
    {
        GeneratorScene s;
        LevelLayout layout = RoadBuilder().Straight(6).Finish();
        layout.decorations = {{3, 0, 2}, {-3, 0, 4}};
        s.manager().BuildGeneratedLevel(layout);
        s.world.Frames(2);
        int decorations = 0;
        for (engine::Transform* child : s.level().transform().children()) {
            auto* d = child->gameObject().GetComponent<ItemDecorationScript>();
            if (!d) continue;
            ++decorations;
            // All three variants must still exist here, with one active; the game half below
            // expects a single child instead.
            ASSERT_EQ(d->allObjectsDecor.size(), 3u);
            int shown = 0;
            for (auto& v : d->allObjectsDecor) shown += v->activeSelf();
            EXPECT_EQ(shown, 1);
        }
        // Without this count, a loop that found no decoration would pass unnoticed.
        EXPECT_EQ(decorations, 2);
    }
    LevelLayout layout = RoadBuilder().Straight(6).Finish();
    layout.decorations = {{3, 0, 2}, {-3, 0, 4}};
    ScreensWorld game(layout);
    game.Load(1, 1, 1);
    game.Frames(2);
    LevelHolderScript& level = *game.manager().currentLevel();
    int decorations = 0;
    for (engine::Transform* child : level.transform().children()) {
        // In the game the script is gone from the decoration, so it is recognised by the name of
        // its first child.
        if (child->childCount() == 0 || child->children()[0]->gameObject().name() != "Variant") continue;
        ++decorations;
        EXPECT_EQ(child->gameObject().GetComponent<ItemDecorationScript>(), nullptr);
        EXPECT_EQ(child->childCount(), 1) << "the other variants are gone";
        EXPECT_TRUE(child->children()[0]->gameObject().activeSelf());
    }
    EXPECT_EQ(decorations, 2);
}

}  // namespace
}  // namespace tapway::scenario
