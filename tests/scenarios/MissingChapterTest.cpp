// A gameplay scene whose chapter has no levels, and taps that come before the level is placed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "game/core/SaveGame.h"
#include "game/gameplay_ui/StartGameplayScreen.h"
#include "game/localisation/LocalText.h"
#include "game/scenes/Autoplayer.h"
#include "game/scenes/GameScenes.h"
#include "tests/scenarios/ScreensFixture.h"

namespace tapway::scenario {
namespace {

using engine::log::Level;

// Chapter source that fails for whatever path it is asked for: it returns an empty optional and,
// if the caller passed somewhere to put it, a message naming the path. Worlds built with it have a
// gameplay scene without levels.
std::optional<ChapterCatalogue> NoChapter(const std::string& path, std::string* error) {
    if (error) *error = path + ": no such file";
    return std::nullopt;
}

LevelLayout ShortLevel() { return RoadBuilder(2.3f).Straight(8).Finish(); }

// Every log line of the test, to tell what was said and how often.
class LogWatch {
  public:
    // The listener gets this object as its user pointer, so the destructor must clear it before
    // the lines go away. Tests declare the watch ahead of the world, which makes it outlive the
    // world and catch lines logged during teardown too.
    LogWatch() { engine::log::SetListener(&Capture, this); }
    ~LogWatch() { engine::log::SetListener(nullptr, nullptr); }
    // Matches the level exactly and the text as a substring. A line counts once even if the part
    // occurs in it twice.
    int Count(Level level, std::string_view part) const {
        int n = 0;
        for (const auto& [l, text] : lines_)
            if (l == level && text.find(part) != std::string::npos) ++n;
        return n;
    }

  private:
    static void Capture(Level level, std::string_view text, void* self) {
        static_cast<LogWatch*>(self)->lines_.emplace_back(level, std::string(text));
    }
    std::vector<std::pair<Level, std::string>> lines_;
};

StartGameplayScreen* StartScreen() {
    // The argument true brings in inactive objects as well. The tests need that, because they tell
    // that the screen was hidden by finding it and reading activeSelf.
    return engine::Engine::Get().FindObjectOfType<StartGameplayScreen>(true);
}

std::string TextOf(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream out;
    // A file that cannot be opened gives an empty string, so a missing report fails the search for
    // its text.
    out << in.rdbuf();
    return out.str();
}

TEST(MissingChapter, StartScreenSaysSoIgnoresTapsAndLeavesTheGame) {
    LogWatch log;
    ScreensWorld world(&NoChapter);
    world.Load(1, 4, 1);
    world.Frames(2);
    StartGameplayScreen* screen = StartScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->levelMissing());
    EXPECT_EQ(screen->tapToPlayText->text, Tr("start.levelMissing"));
    world.Tap(*screen->tapToPlayButton);
    world.Frames(2);
    EXPECT_TRUE(screen->gameObject().activeSelf()) << "the tap started nothing, so the screen stays";
    // No error means the tap was dropped before any attempt to start a level, not tried and
    // refused.
    EXPECT_EQ(log.Count(Level::Error, "No level to start"), 0);
    // With no menu to go back to, a launch straight into the level ends.
    EXPECT_TRUE(world.RunUntil([&] { return world.engine().quitRequested(); },
                               StartGameplayScreen::kLevelMissingSeconds + 1));
}

TEST(MissingChapter, GoesBackToTheMainMenuWhenThereIsOne) {
    ScreensWorld world(&NoChapter);
    bool menuBuilt = false;
    // A stub menu is enough: building it proves the scene change, and it is registered before the
    // gameplay scene loads.
    world.engine().scenes().Register("MainMenu", [&] {
        menuBuilt = true;
        engine::CreateObject("Menu");
    });
    world.Load(2, 1, 1);
    // Six seconds beyond the message's own time, against one in the quitting case, leave room for
    // the change of scene.
    ASSERT_TRUE(world.RunUntil([&] { return menuBuilt; }, StartGameplayScreen::kLevelMissingSeconds + 6));
    EXPECT_FALSE(world.engine().quitRequested());
}

// A tap on every frame from the very first: none may hide the screen before the level exists.
TEST(MissingChapter, TapsBeforeTheLevelIsPlacedAreIgnored) {
    LogWatch log;
    ScreensWorld world(ShortLevel());
    GameplayLaunch launch;
    launch.world = 1, launch.chapter = 1, launch.level = 1;
    StartGameplay(world.engine(), launch);
    bool started = false;
    // Ends at the first frame that finds the screen hidden, so no further tap reaches the run as a
    // move. If twenty taps are not enough, started stays false and the test fails below.
    for (int frame = 0; frame < 20 && !started; ++frame) {
        world.TapScreen({540, 960});
        StartGameplayScreen* screen = StartScreen();
        GameManager* manager = GameManager::Instance();
        // Read after the tap and in the same pass as the screen's state, so both describe the same
        // moment.
        const bool ready = manager && manager->currentLevel();
        if (screen && !screen->gameObject().activeSelf()) {
            EXPECT_TRUE(ready) << "the screen went away at frame " << frame << " before the level existed";
            started = true;
        }
    }
    EXPECT_TRUE(started);
    EXPECT_EQ(log.Count(Level::Error, "No level to start"), 0);
    EXPECT_TRUE(world.RunUntil([&] { return !world.player().NoPlayerFunctionality; }, 5))
        << "the run started";
}

struct ReportCase {
    const char* name;
    bool reportWritable;
};

// GoogleTest finds this by argument-dependent lookup and prints the case by name instead of as raw
// bytes.
void PrintTo(const ReportCase& c, std::ostream* out) { *out << c.name; }

class MissingChapterAutoplay : public ::testing::TestWithParam<ReportCase> {};

// Autoplay on a chapter with no level file stops, saves what was won and writes its report (or says
// once that it could not).
TEST_P(MissingChapterAutoplay, StopsSavesAndReports) {
    LogWatch log;
    ScreensWorld world(&NoChapter);
    const std::string data = DataManager::DataDirectory();
    // An ordinary file used as a parent folder makes the report path impossible to open, whatever
    // rights the user running the tests has.
    const std::string blocker = data + "/not-a-folder";
    std::ofstream(blocker) << "x";
    world.store().UpdateCurrencyPoints(321);

    GameplayLaunch launch;
    launch.autoplay = true;
    launch.world = 1, launch.chapter = 2, launch.level = 1;
    launch.report = GetParam().reportWritable ? data + "/report.json" : blocker + "/report.json";
    Autoplayer* autoplayer = StartGameplay(world.engine(), launch);
    ASSERT_NE(autoplayer, nullptr);
    ASSERT_TRUE(world.RunUntil([&] { return world.engine().quitRequested(); }, 5)) << "autoplay gave up";
    // The wait above ends at the request to quit, so the quit notice is sent by hand before the
    // results are checked.
    world.engine().NotifyQuit();

    EXPECT_FALSE(autoplayer->report().finished);
    EXPECT_EQ(log.Count(Level::Error, "Autoplay stops"), 1);
    // Reads the file from disk again, so the 321 points must have been written and not just held
    // in the store.
    EXPECT_EQ(save_game::Load(DataManager::SaveFilePath()).record.CurrencyPoints, 321)
        << "saved on the way out";
    if (GetParam().reportWritable) {
        EXPECT_FALSE(autoplayer->reportFailed());
        EXPECT_NE(TextOf(launch.report).find("\"finished\": false"), std::string::npos);
    } else {
        EXPECT_TRUE(autoplayer->reportFailed());
        EXPECT_EQ(log.Count(Level::Error, "Autoplay report not written"), 1);
        // The failed write must leave the blocking file as it was.
        EXPECT_EQ(TextOf(blocker), "x");
    }
}

// The generator turns each case name into the test's suffix, such as Written, so it may hold
// letters, digits and underscores but no spaces.
INSTANTIATE_TEST_SUITE_P(Reports, MissingChapterAutoplay,
                         ::testing::Values(ReportCase{"Written", true}, ReportCase{"Unwritable", false}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace tapway::scenario
