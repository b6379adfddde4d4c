#include <gtest/gtest.h>

#include "apps/tapway/Options.h"

using tapway::ParseOptions;

TEST(Options, GoodCommandLines) {
    std::string error;
    auto o =
        ParseOptions({"--headless", "--frames", "600", "--seed", "9", "--data-dir", "/tmp/x", "--offline",
                      "--fixed-dt", "0.02", "--world", "2", "--chapter", "10", "--level", "24"},
                     &error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->frames, 600);
    EXPECT_EQ(o->seed, 9u);
    EXPECT_EQ(o->dataDir, "/tmp/x");
    ASSERT_TRUE(o->online.has_value());
    EXPECT_FALSE(*o->online);
    EXPECT_DOUBLE_EQ(o->fixedDt, 0.02);
    EXPECT_EQ(o->world, 2);
    EXPECT_EQ(o->chapter, 10);
    EXPECT_EQ(o->level, 24);

    o = ParseOptions({"--window", "1280x720", "--no-vsync", "--screenshot-every", "30", "/tmp/shots"},
                     &error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->windowWidth, 1280);
    EXPECT_EQ(o->windowHeight, 720);
    EXPECT_FALSE(o->vsync);
    EXPECT_EQ(o->screenshotEvery, 30);
    EXPECT_EQ(o->screenshotDir, "/tmp/shots");

    o = ParseOptions({"--scene", "generator"}, &error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->scene, "generator");
}

TEST(Options, BadCommandLinesNameTheProblem) {
    struct Case {
        std::vector<std::string> args;
        const char* mentions;
    } cases[] = {
        {{"--frobnicate"}, "--frobnicate"},
        {{"--scene", "menu"}, "generator"},
        {{"--scene"}, "--scene"},
        {{"--frames"}, "--frames"},
        {{"--frames", "ten"}, "--frames"},
        {{"--frames", "-1"}, "--frames"},
        {{"--window", "540"}, "540"},
        {{"--window", "10x10"}, "--window"},
        {{"--world", "4"}, "1 to 3"},
        {{"--level", "0"}, "1 to 24"},
        {{"--fixed-dt", "0"}, "--fixed-dt"},
        {{"--headless", "--screenshot", "a.png"}, "--offscreen"},
        {{"--screenshot-every", "5"}, "directory"},
        {{"--headless", "--offscreen"}, "exclude"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseOptions(c.args, &error)) << c.args[0];
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}
