/*
 * Exercises small gameplay rules through static functions: the star count, the analytics texts,
 * the power of a character, the bob of a jewel and the report of an automatic run. Literal inputs
 * go straight in and literal results are expected, so no scene or engine is set up. Worlds,
 * chapters, levels and artefacts are counted from 0 going in and from 1 in the texts and the JSON.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/gameplay/GameplayAnalytics.h"
#include "game/gameplay/JewelPickupScript.h"
#include "game/gameplay/PlayerController.h"
#include "game/gameplay_ui/LevelProgressStatsUIScript.h"
#include "game/scenes/Autoplayer.h"

namespace tapway {
namespace {

TEST(Stars, OnePerThresholdStrictlyBelowTheShare) {
    struct Case {
        int collected, total, stars;
    };
    // The pairs close in on each threshold from both sides: 33/100 gives 0 but 1/3 gives 1, 66/100
    // gives 1 but 2/3 gives 2, and 99/100 gives 2 while only a full share gives 3. Nothing
    // collected is -1, which is distinct from 0.
    for (const Case c :
         {Case{0, 10, -1}, Case{1, 10, 0}, Case{1, 3, 1}, Case{33, 100, 0}, Case{34, 100, 1}, Case{2, 3, 2},
          Case{66, 100, 1}, Case{67, 100, 2}, Case{99, 100, 2}, Case{10, 10, 3}, Case{12, 12, 3}}) {
        EXPECT_EQ(LevelProgressStatsUIScript::CountStars(float(c.collected) / float(c.total)), c.stars)
            << c.collected << "/" << c.total;
    }
    EXPECT_EQ(LevelProgressStatsUIScript::CountStars(1.5f), 3) << "never a fourth star";
}

TEST(AnalyticsTexts, CountFromOneWithALeadingZero) {
    // The zero is a prefix, not padding to a width: index 9 becomes 10 and then "010".
    const LevelTexts t = AnalyticsLevelTexts(0, 9, 23);
    EXPECT_EQ(t.world, "01");
    EXPECT_EQ(t.chapter, "010");
    EXPECT_EQ(t.level, "024");
}

TEST(Powers, CharacterIndexGivesPowerAndBonus) {
    using P = PlayerController::PlayerPowerType;
    const P expected[] = {P::None,        P::None,   P::None,    P::Diamonds_1, P::Diamonds_5,
                          P::Diamonds_10, P::Slow_5, P::Slow_10, P::ExtraLife};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(PlayerController::PowerOfCharacter(i), expected[i]) << i;
    // Indices past either end of the table yield None.
    EXPECT_EQ(PlayerController::PowerOfCharacter(9), P::None);
    EXPECT_EQ(PlayerController::PowerOfCharacter(-1), P::None);
}

TEST(JewelBob, TriangleWaveBetweenZeroAndRestPlusAFifth) {
    struct Case {
        float time, rest, height;
    };
    // Height moves at 0.5 units a second and turns at rest + 0.2, so a higher rest means a longer
    // wave. With rest 0.3, time 1.4 covers 0.7, which is 0.2 past the turn at 0.5, giving 0.3.
    for (const Case c : {Case{0, 0, 0}, Case{0.2f, 0, 0.1f}, Case{0.4f, 0, 0.2f}, Case{0.6f, 0, 0.1f},
                         Case{0.8f, 0, 0}, Case{1.0f, 0.3f, 0.5f}, Case{1.4f, 0.3f, 0.3f}}) {
        EXPECT_NEAR(JewelPickupScript::BobHeight(c.time, c.rest), c.height, 1e-5f) << c.time;
    }
}

TEST(AutoplayReport, SummarisesTheRun) {
    Autoplayer::Report r;
    // The fields are world, chapter, level and stars.
    r.completed = {{0, 0, 0, 3}, {0, 0, 1, 2}};
    r.failed = {{0, 0, 1, -1}};
    r.diamonds = 42;
    r.artefactsFound = {4};
    r.frames = 600;
    r.gameSeconds = 10;
    r.wallSeconds = 0.5;
    r.finished = true;
    const std::string text = Autoplayer::ReportJson(r);
    const auto json = nlohmann::json::parse(text);
    EXPECT_EQ(json.at("levelsCompleted"), 2) << text;
    EXPECT_EQ(json.at("levelsFailed"), 1);
    EXPECT_EQ(json.at("diamonds"), 42);
    EXPECT_EQ(json.at("artefactFound"), true);
    EXPECT_EQ(json.at("artefactsFound"), nlohmann::json::array({5}));
    EXPECT_EQ(json.at("frames"), 600);
    EXPECT_DOUBLE_EQ(json.at("gameSeconds").get<double>(), 10.0);
    EXPECT_EQ(json.at("finished"), true);
    // Levels counted from 1, the completed ones with their stars, the lost runs without.
    EXPECT_EQ(json.at("completed").at(1),
              (nlohmann::json{{"world", 1}, {"chapter", 1}, {"level", 2}, {"stars", 2}}));
    EXPECT_EQ(json.at("failed").at(0), (nlohmann::json{{"world", 1}, {"chapter", 1}, {"level", 2}}));
    // The replay check compares reports line by line with the wall-clock time left out.
    EXPECT_NE(text.find("\n  \"wallSeconds\": 0.5,\n"), std::string::npos) << text;
}

}  // namespace
}  // namespace tapway
