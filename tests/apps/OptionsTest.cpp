/*
 * Feeds argument lists to ParseOptions and checks either the fields of the options it returns or
 * the text of the error it leaves. A good list gives a result that holds options; a bad one gives
 * an empty result and a message containing an expected fragment. ToolArguments, which turns a raw
 * argv into such a list, is tested on its own, and both treat an equals sign after a double-dash
 * name as the start of the next argument. The tests share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include "apps/common/ToolInfo.h"
#include "apps/tapway/Options.h"

using tapway::ParseOptions;
using tapway::ToolArguments;

// One result variable serves the whole test. Every parse replaces it completely, so a field that
// the newest list does not set is back at its default and nothing carries over from the list
// before.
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
    // Online is an optional, so --offline (present and false) can be told apart from no choice at
    // all. The assertion comes first because reading an empty optional is undefined.
    ASSERT_TRUE(o->online.has_value());
    EXPECT_FALSE(*o->online);
    EXPECT_DOUBLE_EQ(o->fixedDt, 0.02);
    EXPECT_EQ(o->world, 2);
    EXPECT_EQ(o->chapter, 10);
    EXPECT_EQ(o->level, 24);

    EXPECT_EQ(o->msaaSamples, engine::kAutoSamples) << "anti-aliasing chosen by the renderer unless asked";

    // --screenshot-every takes two arguments, the interval and then the directory. With only the
    // interval the list is refused, as the bad command lines below show.
    o = ParseOptions(
        {"--window", "1280x720", "--no-vsync", "--screenshot-every", "30", "/tmp/shots", "--msaa", "4"},
        &error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->msaaSamples, 4);
    EXPECT_EQ(o->windowWidth, 1280);
    EXPECT_EQ(o->windowHeight, 720);
    EXPECT_FALSE(o->vsync);
    EXPECT_EQ(o->screenshotEvery, 30);
    EXPECT_EQ(o->screenshotDir, "/tmp/shots");

    // Zero is a valid frame count and a valid seed, but not a valid --fixed-dt, which is refused
    // further down. These checks keep the parser from treating every zero as an error.
    o = ParseOptions({"--frames", "0", "--fixed-dt", "1", "--seed", "0"}, &error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->frames, 0);
    EXPECT_DOUBLE_EQ(o->fixedDt, 1.0);
    EXPECT_EQ(o->language, -1) << "without --language the record's language stays";

    // The language is stored as a position in this order, so "en" gives 0 and "hi" gives 3. Moving
    // a code here without the same change in the parser breaks the match.
    const char* codes[] = {"en", "ar", "fa", "hi"};
    for (int k = 0; k < 4; ++k) {
        o = ParseOptions({"--language", codes[k]}, &error);
        ASSERT_TRUE(o) << error;
        EXPECT_EQ(o->language, k) << codes[k];
    }

    o = ParseOptions({"--scene", "generator"}, &error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->scene, "generator");

    // The timing value is cut at its colon: "-50:40" gives a bias of -50 and a jitter of 40. It
    // starts with a dash and must still be read as a value, not as another option.
    o = ParseOptions({"--autoplay", "--autoplay-timing", "-50:40", "--runs", "3"}, &error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->timing);
    EXPECT_EQ(o->timingBiasMs, -50);
    EXPECT_EQ(o->timingJitterMs, 40);
    EXPECT_EQ(o->runs, 3);
    o = ParseOptions({"--autoplay"}, &error);
    ASSERT_TRUE(o) << error;
    EXPECT_FALSE(o->timing) << "exact taps unless a timing is given";
    // Zero stands for no --runs at all; an explicit "--runs 0" is refused in
    // BadCommandLinesNameTheProblem, so the two cannot be confused.
    EXPECT_EQ(o->runs, 0);
}

// "--name=value" reads as "--name value" for every option that takes values.
TEST(Options, AntiAliasingSamplesAsAsked) {
    // Covers the default and both ends of the accepted range. 0 and 16 pass here, while -1 and 17
    // are refused below; the sentinel kAutoSamples applies just when the option is left out.
    const struct {
        std::vector<std::string> args;
        int samples;
    } cases[] = {{{}, engine::kAutoSamples}, {{"--msaa", "0"}, 0}, {{"--msaa", "1"}, 1},
                 {{"--msaa", "4"}, 4},       {{"--msaa=8"}, 8},    {{"--msaa", "16"}, 16}};
    for (const auto& c : cases) {
        std::string error;
        const auto o = ParseOptions(c.args, &error);
        ASSERT_TRUE(o) << error;
        // The first case has no arguments, and calling back() on an empty vector is undefined,
        // hence the choice of text.
        EXPECT_EQ(o->msaaSamples, c.samples) << (c.args.empty() ? "no --msaa" : c.args.back());
    }
}

TEST(Options, AValueAfterAnEqualsSignIsTheNextArgument) {
    // Gives every value as an argument of its own. The "a=b.png" value shows that an equals sign
    // inside a separate value is left alone.
    const std::vector<std::string> spaced = {"--frames",
                                             "600",
                                             "--fixed-dt",
                                             "0.02",
                                             "--seed",
                                             "7",
                                             "--window",
                                             "640x480",
                                             "--msaa",
                                             "4",
                                             "--language",
                                             "fa",
                                             "--data-dir",
                                             "d",
                                             "--world",
                                             "2",
                                             "--chapter",
                                             "3",
                                             "--level",
                                             "4",
                                             "--screenshot",
                                             "a=b.png",
                                             "--screenshot-every",
                                             "5",
                                             "shots",
                                             "--input-script",
                                             "s.txt"};
    // The same settings with the first value joined on. "--screenshot=a=b.png" must be cut at its
    // first equals sign, and "--screenshot-every=5" still takes its second value, "shots", from
    // the next argument.
    const std::vector<std::string> joined = {
        "--frames=600",         "--fixed-dt=0.02",      "--seed=7",  "--window=640x480",    "--msaa=4",
        "--language=fa",        "--data-dir=d",         "--world=2", "--chapter=3",         "--level=4",
        "--screenshot=a=b.png", "--screenshot-every=5", "shots",     "--input-script=s.txt"};
    std::string error;
    const auto a = ParseOptions(spaced, &error);
    ASSERT_TRUE(a) << error;
    const auto b = ParseOptions(joined, &error);
    ASSERT_TRUE(b) << error;
    // These are compared with literals first. Comparing only a with b would also pass if both
    // forms had dropped the value and kept the same default.
    EXPECT_EQ(b->frames, 600);
    EXPECT_EQ(b->screenshot, "a=b.png");
    EXPECT_EQ(b->screenshotDir, "shots");
    EXPECT_EQ(a->frames, b->frames);
    // Exact equality is right for this double, since both forms hand the same text, 0.02, to the
    // same parser.
    EXPECT_EQ(a->fixedDt, b->fixedDt);
    EXPECT_EQ(a->seed, b->seed);
    EXPECT_EQ(a->windowWidth, b->windowWidth);
    EXPECT_EQ(a->windowHeight, b->windowHeight);
    EXPECT_EQ(a->msaaSamples, b->msaaSamples);
    EXPECT_EQ(a->dataDir, b->dataDir);
    EXPECT_EQ(a->world, b->world);
    EXPECT_EQ(a->chapter, b->chapter);
    EXPECT_EQ(a->level, b->level);
    EXPECT_EQ(a->screenshotEvery, b->screenshotEvery);
    EXPECT_EQ(a->inputScript, b->inputScript);
    EXPECT_EQ(a->language, b->language);
    // A value of its own may start with dashes once it follows the equals sign.
    const auto c = ParseOptions({"--autoplay", "--autoplay-timing=-50:40"}, &error);
    ASSERT_TRUE(c) << error;
}

TEST(ToolArguments, SplitsAValueAfterAnEqualsSignOnly) {
    // The program name is dropped and the seven remaining arguments become nine. "--out=a=b" is
    // cut at its first equals sign, and "--out=" still yields two arguments. "-x=1" has a single
    // dash and stays whole, and a bare "--" passes through unchanged.
    const char* argv[] = {"tool", "--out=a=b", "--check", "c.json", "--out=", "-x=1", "48", "--"};
    std::vector<char*> pointers;
    // The cast matches the char** that main receives. The text behind these pointers is string
    // literals, so ToolArguments must not write to it.
    for (const char* a : argv) pointers.push_back(const_cast<char*>(a));
    EXPECT_EQ(
        ToolArguments(int(pointers.size()), pointers.data()),
        (std::vector<std::string>{"--out", "a=b", "--check", "c.json", "--out", "", "-x=1", "48", "--"}));
}

// Each case is refused for one stated reason, and the fragment ties the message to that reason: a
// failure for some other cause does not pass. When a rule or its wording changes, the fragment
// here has to change with it.
TEST(Options, BadCommandLinesNameTheProblem) {
    struct Case {
        // Some of these are well formed and fail on range or on combination. 9223372036854775808
        // is one more than a signed 64-bit integer holds, and 99999999999999999999 is past the
        // unsigned limit. In "100:-80" the jitter is negative, which is refused although a
        // negative bias is fine. "--record a --world 1 --replay b" breaks two rules, and the clash
        // with --record must be in the message.
        std::vector<std::string> args;
        // A piece of the expected message, not all of it. For a bad value it is usually the
        // option's name or its allowed range; "-h=1" appears whole because a single-dash argument
        // is not cut at the equals sign.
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
        {{"--replay"}, "--replay"},
        {{"--replay", "r.replay", "--autoplay"}, "brings its own"},
        {{"--replay", "r.replay", "--world", "2"}, "brings its own"},
        {{"--record", "a", "--world", "1", "--replay", "b"}, "--record cannot"},
        {{"--record", "a", "--scene", "generator"}, "those modes have neither"},
        {{"--record", "a", "--demo"}, "those modes have neither"},
        // Numbers are plain decimals, nothing a lenient reader would also take.
        {{"--frames", " 5"}, "--frames"},
        {{"--frames", "5 "}, "--frames"},
        {{"--frames", "+5"}, "--frames"},
        {{"--frames", "0005"}, "--frames"},
        {{"--frames", "0x10"}, "--frames"},
        {{"--frames", "9223372036854775808"}, "--frames"},
        {{"--seed", "1e3"}, "--seed"},
        {{"--world", "01"}, "1 to 3"},
        {{"--window", "+540x960"}, "--window"},
        {{"--window", "540x 960"}, "--window"},
        {{"--fixed-dt", "0x1p-6"}, "--fixed-dt"},
        {{"--fixed-dt", "0x1.0p-4"}, "--fixed-dt"},
        {{"--fixed-dt", " 0.016"}, "--fixed-dt"},
        {{"--fixed-dt", "+0.016"}, "--fixed-dt"},
        {{"--fixed-dt", "1e-2"}, "--fixed-dt"},
        {{"--fixed-dt", "00.016"}, "--fixed-dt"},
        {{"--fixed-dt", ".016"}, "--fixed-dt"},
        {{"--fixed-dt", "0.016."}, "--fixed-dt"},
        {{"--fixed-dt", "nan"}, "--fixed-dt"},
        {{"--fixed-dt", "inf"}, "--fixed-dt"},
        {{"--seed", "99999999999999999999"}, "--seed"},
        {{"--window", "0540x960"}, "--window"},
        {{"--window", "540x+960"}, "--window"},
        {{"--language"}, "--language"},
        {{"--language", "de"}, "en, ar, fa, hi"},
        {{"--language", "AR"}, "--language"},
        {{"--msaa", "32"}, "--msaa"},
        {{"--msaa", "17"}, "from 0 to 16"},
        {{"--msaa", "-1"}, "from 0 to 16"},
        {{"--msaa", "four"}, "--msaa"},
        {{"--msaa", "4x"}, "--msaa"},
        {{"--msaa", "auto"}, "--msaa"},
        {{"--msaa"}, "--msaa"},
        {{"--msaa="}, "--msaa"},
        {{"--autoplay", "--autoplay-timing", "100"}, "BIAS:JITTER"},
        {{"--autoplay", "--autoplay-timing", "100:"}, "BIAS:JITTER"},
        {{"--autoplay", "--autoplay-timing", "100:-80"}, "BIAS:JITTER"},
        {{"--autoplay", "--autoplay-timing", "+100:80"}, "BIAS:JITTER"},
        {{"--autoplay", "--autoplay-timing", "--100:80"}, "BIAS:JITTER"},
        {{"--autoplay", "--autoplay-timing", "9000:80"}, "at most 5000"},
        {{"--autoplay", "--autoplay-timing"}, "BIAS:JITTER"},
        {{"--autoplay-timing", "100:80"}, "need --autoplay"},
        {{"--runs", "2"}, "need --autoplay"},
        {{"--autoplay", "--runs", "0"}, "--runs"},
        // The same rules after an equals sign, and flags take no value.
        {{"--frames="}, "--frames"},
        {{"--frames=+5"}, "--frames"},
        {{"--frames= 5"}, "--frames"},
        {{"--world=01"}, "1 to 3"},
        {{"--data-dir="}, "--data-dir"},
        {{"--screenshot-every=5"}, "directory"},
        {{"--headless=1"}, "--headless takes no value"},
        {{"--autoplay=yes"}, "--autoplay takes no value"},
        {{"--frobnicate=3"}, "--frobnicate"},
        {{"-h=1"}, "-h=1"},
    };
    for (const Case& c : cases) {
        // Starts fresh for each case, so a message left by an earlier one cannot satisfy the
        // search below.
        std::string error;
        // Printing args[0] relies on each case having at least one argument.
        EXPECT_FALSE(ParseOptions(c.args, &error)) << c.args[0];
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}
