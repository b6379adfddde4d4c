// The gameplay scene loaded in the background, as the loading screen does it: the chapter's levels are
// built over several frames before the scene starts, and the scene that starts is the one an immediate
// load makes.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/app/LevelLoader.h"
#include "game/scenes/GameplayScene.h"
#include "tests/scenarios/GameplayFixture.h"

namespace tapway::scenario {
namespace {

LevelLayout ShortLevel() {
    return RoadBuilder().Straight(6).Side(1, 3).Straight(4).Gap().Straight(3).Finish();
}

std::vector<engine::Vec3> LevelEnds(GameManager& manager) {
    std::vector<engine::Vec3> ends;
    for (const auto& level : manager.levels())
        if (level && level->LevelEndPoint) ends.push_back(level->LevelEndPoint->position());
    return ends;
}

struct Counted {
    int reads = 0;
    bool fail = false;
};

GameplayWorld::Source CountingSource(std::shared_ptr<Counted> counted) {
    return [counted, chapter = ChapterOf(ShortLevel())](
               const std::string& path, std::string* error) -> std::optional<ChapterCatalogue> {
        ++counted->reads;
        if (counted->fail) {
            if (error) *error = path + ": unreadable on purpose";
            return std::nullopt;
        }
        return chapter;
    };
}

TEST(GameplaySceneLoad, BackgroundLoadBuildsTheLevelsOverFramesAndStartsTheSameScene) {
    auto counted = std::make_shared<Counted>();
    GameplayWorld game(CountingSource(counted));
    game.Load(1, 2, 1);
    ASSERT_EQ(game.manager().levels().size(), 24u);
    EXPECT_EQ(counted->reads, 1);  // read once, while the scene was built
    const std::vector<engine::Vec3> immediate = LevelEnds(game.manager());
    const GameManager* before = &game.manager();

    counted->reads = 0;
    auto op = game.engine().scenes().LoadSceneAsync(kGameplaySceneName);
    ASSERT_TRUE(op);
    std::vector<float> progress;
    while (!op->isDone && progress.size() < 100) {
        game.Frames(1);
        if (op->isDone) break;
        progress.push_back(op->progress);
        // The running scene carries on meanwhile.
        EXPECT_EQ(GameManager::Instance(), before);
    }
    ASSERT_TRUE(op->isDone);
    // The builder's frame, then the catalogue read and 24 levels at four steps a frame.
    ASSERT_GE(progress.size(), 6u);
    EXPECT_LT(progress.front(), 0.1f);
    for (size_t i = 1; i < progress.size(); ++i) EXPECT_GT(progress[i], progress[i - 1]);
    EXPECT_LT(progress.back(), 0.9f);
    game.Frames(1);
    ASSERT_NE(GameManager::Instance(), nullptr);
    EXPECT_NE(GameManager::Instance(), before);
    EXPECT_EQ(counted->reads, 1);
    EXPECT_EQ(LevelEnds(game.manager()), immediate);
    EXPECT_TRUE(game.manager().levels()[0]->gameObject().activeSelf());
}

// The loading screen's percentage against the share of the new scene's objects made so far, frame by
// frame: the figure a player reads moves with the building, not 0 % for the whole of it and then 100 %.
TEST(GameplaySceneLoad, TheLoadingScreenShowsTheShareOfTheSceneBuilt) {
    GameplayWorld game(nullptr);
    game.Load(1, 1, 1);
    LevelLoader* loader = LevelLoader::Instance();
    ASSERT_NE(loader, nullptr) << "the gameplay scene keeps a lasting loader";
    loader->ReloadScene();
    game.Seconds(2.9);  // the loading screen's first wait, at 0 %
    EXPECT_EQ(loader->shownPercentage(), "0%");
    const size_t before = game.engine().objectCount();
    struct Seen {
        std::string shown;
        size_t objects;
    };
    std::vector<Seen> frames;
    const GameManager* old = &game.manager();
    while (GameManager::Instance() == old && frames.size() < 600) {
        game.Frames(1);
        frames.push_back({loader->shownPercentage(), game.engine().objectCount()});
    }
    ASSERT_NE(GameManager::Instance(), old) << "the scene was loaded";
    // The new scene's objects, counted while the old one still stands: the most seen before the switch.
    size_t built = 0;
    for (const Seen& f : frames)
        if (f.shown != "100%") built = std::max(built, f.objects - before);
    ASSERT_GT(built, 100u);
    std::set<std::string> between;
    float worst = 0;
    std::string worstAt;
    for (const Seen& f : frames) {
        if (f.shown == "100%") break;
        const float shown = std::stof(f.shown) / 100.0f;
        const float made = float(f.objects - before) / float(built);
        if (shown > 0 && shown < 1) between.insert(f.shown);
        if (std::abs(made - shown) > worst) worst = std::abs(made - shown), worstAt = f.shown;
    }
    EXPECT_GE(between.size(), 5u) << "figures between 0 % and 100 %";
    EXPECT_LT(worst, 0.2f) << "at " << worstAt << " the scene was " << worst * 100
                           << " points further on or behind";
}

struct ErrorLines {
    std::vector<std::string> lines;
    static void Collect(engine::log::Level level, std::string_view text, void* user) {
        if (level == engine::log::Level::Error) static_cast<ErrorLines*>(user)->lines.emplace_back(text);
    }
};

TEST(GameplaySceneLoad, AnUnreadableChapterIsReportedOnceAndTheSceneStillLoads) {
    auto counted = std::make_shared<Counted>();
    counted->fail = true;
    GameplayWorld game(CountingSource(counted));
    ErrorLines errors;
    engine::log::SetListener(&ErrorLines::Collect, &errors);
    game.Load(1, 1, 1);
    engine::log::SetListener(nullptr, nullptr);
    EXPECT_EQ(game.engine().scenes().ActiveSceneName(), kGameplaySceneName);
    EXPECT_TRUE(game.manager().levels().empty());
    int reports = 0;
    for (const std::string& line : errors.lines)
        if (line.find("unreadable on purpose") != std::string::npos) ++reports;
    EXPECT_EQ(reports, 1);
}

}  // namespace
}  // namespace tapway::scenario
