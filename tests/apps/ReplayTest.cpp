/*
 * Writes replay files as text with WriteReplay, reads them back with ParseReplay and checks that
 * nothing is lost, that newer and older formats still load and that broken files are refused with
 * a reason. A file is a header of named lines, then an events section, then a trace section. The
 * events come back as one text that ScriptedInput parses, while the trace comes back as separate
 * lines for CompareTraces to set against a second run. SampleHeader supplies the starting header
 * for most of these tests.
 */
#include <gtest/gtest.h>

#include "apps/tapway/Options.h"
#include "apps/tapway/Replay.h"
#include "engine/input/ScriptedInput.h"

namespace {

using tapway::ParseReplay;
using tapway::ReplayHeader;
using tapway::WriteReplay;

// Autoplay, online and chapters differ from the defaults an older file gets (false, false and 1),
// so a field lost on the way shows up. BrokenFilesAreRefusedWithTheReason searches the written
// text for several of these values, such as "seed 42", so a change here must be made there too.
ReplayHeader SampleHeader() {
    ReplayHeader h;
    h.gameVersion = "0.1.0";
    // One sixtieth has no exact binary form. The file holds it as 0.016666666666666666, enough
    // digits to read back the very same double.
    h.fixedDt = 1.0 / 60.0;
    h.seed = 42;
    h.world = 2;
    h.chapter = 7;
    h.level = 13;
    h.chapters = 3;
    h.autoplay = true;
    h.online = true;
    h.frames = 12345;
    h.record = R"({"CurrencyPoints":17})";
    return h;
}

TEST(Replay, WrittenHeaderAndEventsReadBack) {
    // Event lines are passed without line ends; the writer adds one to each.
    const std::string text = WriteReplay(SampleHeader(), {"300 down 270 600", "301 up 270 600"});
    std::string error;
    const auto replay = ParseReplay(text, &error);
    ASSERT_TRUE(replay) << error;
    const ReplayHeader& h = replay->header;
    // The sample header never sets a format, so 2 is the number the writer itself puts in the
    // file.
    EXPECT_EQ(h.format, 2);
    EXPECT_EQ(h.gameVersion, "0.1.0");
    EXPECT_EQ(h.fixedDt, 1.0 / 60.0);  // bit for bit: the run's clock depends on it
    EXPECT_EQ(h.seed, 42u);
    EXPECT_EQ(h.world, 2);
    EXPECT_EQ(h.chapter, 7);
    EXPECT_EQ(h.level, 13);
    EXPECT_EQ(h.chapters, 3);
    EXPECT_TRUE(h.autoplay);
    EXPECT_TRUE(h.online);
    EXPECT_EQ(h.frames, 12345);
    EXPECT_EQ(h.record, R"({"CurrencyPoints":17})");
    // Parsing the events with the real script reader shows that the section holds events alone,
    // with no header or trace line mixed in.
    const auto script = engine::ScriptedInput::Parse(replay->events, &error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->entries().size(), 2u);
    EXPECT_EQ(script->entries()[1].frame, 301);
}

TEST(Replay, ARunFromTheMainMenuHasNoLevel) {
    ReplayHeader menu = SampleHeader();
    // All three must be zero together. World 0 with a chapter and level still set is refused
    // further down as half a start.
    menu.world = menu.chapter = menu.level = 0;
    std::string error;
    const auto replay = ParseReplay(WriteReplay(menu, {}), &error);
    ASSERT_TRUE(replay) << error;
    EXPECT_EQ(replay->header.world, 0);
    EXPECT_EQ(replay->header.chapter, 0);
    EXPECT_EQ(replay->header.level, 0);
    const auto options = tapway::ParseOptions({"--record", "menu.replay", "--autoplay"}, &error);
    ASSERT_TRUE(options) << error << ": a recording from the menu needs no level";
}

TEST(Replay, NewerFieldsAreSkippedAndOlderFilesRead) {
    // A newer game's file: a later format number and keys this game does not know.
    const std::string newer =
        "tapway-replay 7\ngame-version 9.0\nfixed-dt 0.02\nseed 3\nworld 1\nchapter 1\nlevel 1\n"
        "camera-shake 0.4\nframes 10\nrecord {}\nghost-runs 2 5 9\nevents\n5 tap 1 2\n";
    std::string error;
    // Unknown keys stand both between known ones and right before the events, so the reader has to
    // skip them wherever they occur in the header and still find the section after them.
    auto replay = ParseReplay(newer, &error);
    ASSERT_TRUE(replay) << error;
    EXPECT_EQ(replay->header.format, 7);
    EXPECT_EQ(replay->header.fixedDt, 0.02);
    // An older file without the fields added later (online, chapters, autoplay) takes their defaults.
    const std::string older = "tapway-replay 1\nfixed-dt 0.02\nframes 10\nrecord {}\nevents\n";
    // This file also has no seed, world, chapter or level line, and none of them is required. The
    // frame count and the record are: leaving out either is refused in the broken files below.
    replay = ParseReplay(older, &error);
    ASSERT_TRUE(replay) << error;
    EXPECT_FALSE(replay->header.online);
    EXPECT_EQ(replay->header.chapters, 1);
    EXPECT_FALSE(replay->hasTrace) << "a format 1 file has no trace to compare";
}

// The trace follows the events at the end of the file and reads back apart from them.
TEST(Replay, TheTraceReadsBackAfterTheEvents) {
    // Each trace line opens with its frame number, which CompareTraces uses to say where two runs
    // part.
    const std::vector<std::string> trace = {"40 level 1 1 1", "310 waypoint 0.00 0.50 12.25",
                                            "320 pickup 1 5"};
    std::string error;
    const auto replay =
        ParseReplay(WriteReplay(SampleHeader(), {"300 down 270 600", "301 up 270 600"}, trace), &error);
    ASSERT_TRUE(replay) << error;
    EXPECT_EQ(replay->header.format, 2);
    EXPECT_TRUE(replay->hasTrace);
    EXPECT_EQ(replay->trace, trace);
    // The events stop before the trace, and each one keeps its line end, the last included.
    EXPECT_EQ(replay->events, "300 down 270 600\n301 up 270 600\n");
}

// Where two lines differ, the frame reported is the earlier one. A waypoint recorded at 310 and
// replayed at 311 parts at 310; a missed pickup leaves the recorded 400 facing the replayed 900
// and parts at 400.
TEST(Replay, TracesAreComparedToTheFirstFrameWhereTheyPart) {
    const std::vector<std::string> recorded = {"40 level 1 1 1", "310 waypoint 0.00 0.50 12.25",
                                               "400 pickup 1 5", "900 waypoint 3.00 0.50 20.00"};
    struct Case {
        const char* name;
        std::vector<std::string> replayed;
        // How many frames the second run played. The last two cases have the same replayed lines:
        // with 1000 frames the recorded line at 900 is missing, with 800 it lies past the end and
        // is not held against the run.
        long long frames;
        const char* parts;  // null: they agree
    } cases[] = {
        {"the same run", recorded, 1000, nullptr},
        {"a waypoint a frame late",
         {"40 level 1 1 1", "311 waypoint 0.00 0.50 12.29", "400 pickup 1 5", "900 waypoint 3.00 0.50 20.00"},
         1000,
         "at frame 310"},
        {"a runner a centimetre off",
         {"40 level 1 1 1", "310 waypoint 0.00 0.50 12.26", "400 pickup 1 5", "900 waypoint 3.00 0.50 20.00"},
         1000,
         "at frame 310"},
        {"a pickup missed",
         {"40 level 1 1 1", "310 waypoint 0.00 0.50 12.25", "900 waypoint 3.00 0.50 20.00"},
         1000,
         "at frame 400"},
        {"a run that stops early",
         {"40 level 1 1 1", "310 waypoint 0.00 0.50 12.25", "400 pickup 1 5"},
         1000,
         "at frame 900: recorded '900 waypoint 3.00 0.50 20.00', replayed 'nothing more'"},
        {"only the frames played count",
         {"40 level 1 1 1", "310 waypoint 0.00 0.50 12.25", "400 pickup 1 5"},
         800,
         nullptr},
    };
    for (const Case& c : cases) {
        const auto parted = tapway::CompareTraces(recorded, c.replayed, c.frames);
        if (!c.parts) {
            // The text after the check is evaluated just when the check fails, which is when
            // parted holds a value, so reading it is valid here.
            EXPECT_FALSE(parted) << c.name << ": " << *parted;
        } else {
            ASSERT_TRUE(parted) << c.name;
            EXPECT_NE(parted->find(c.parts), std::string::npos) << c.name << ": " << *parted;
        }
    }
}

TEST(Replay, BrokenFilesAreRefusedWithTheReason) {
    const std::string good = WriteReplay(SampleHeader(), {"300 down 270 600"});
    // Removes a whole line, the extra character being its line end. The line must occur in the
    // good file: if find returns npos, erase throws std::out_of_range.
    auto without = [&](const std::string& line) {
        std::string t = good;
        t.erase(t.find(line), line.size() + 1);
        return t;
    };
    // Changes the first match only, and throws like the helper above when there is none. Replacing
    // "trace\n" with a line plus "trace\n" puts that line last among the events.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string t = good;
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    // Several values are wrong in form but not in size: 0x0.04p0 is 0.015625 and 1e-2 is 0.01,
    // both ordinary frame times. The last case appends to the file, which lands in the trace
    // because that section comes last even when it has no lines.
    struct Case {
        std::string name, text, mentions;
    } cases[] = {
        {"empty", "", "empty"},
        {"another file", "GameData\n", "not a replay"},
        {"no format", "tapway-replay\n", "not a replay"},
        {"cut before the events", good.substr(0, good.find("events")), "cut short"},
        {"no frame count", without("frames 12345"), "frame count"},
        {"no record", without(R"(record {"CurrencyPoints":17})"), "record"},
        {"a world past the last", replaced("world 2", "world 4"), "world"},
        {"half a start at the menu", replaced("world 2", "world 0"), "main menu"},
        {"a frame time of zero", replaced("fixed-dt 0.016666666666666666", "fixed-dt 0"), "fixed-dt"},
        {"a hexadecimal frame time", replaced("fixed-dt 0.016666666666666666", "fixed-dt 0x0.04p0"),
         "fixed-dt"},
        // What the command line refuses, a replay refuses too.
        {"a frame time below the least", replaced("fixed-dt 0.016666666666666666", "fixed-dt 0.00001"),
         "fixed-dt"},
        {"a frame time in exponent form", replaced("fixed-dt 0.016666666666666666", "fixed-dt 1e-2"),
         "fixed-dt"},
        {"a frame time with a sign", replaced("fixed-dt 0.016666666666666666", "fixed-dt +0.5"), "fixed-dt"},
        {"a seed that is text", replaced("seed 42", "seed many"), "seed"},
        {"a bad event", replaced("trace\n", "301 wiggle 1 2\ntrace\n"), "wiggle"},
        {"an event without a frame", replaced("trace\n", "down 1 2\ntrace\n"), "frame"},
        {"a trace line without a frame", good + "waypoint 1 2 3\n", "trace"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseReplay(c.text, &error)) << c.name;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.name << ": " << error;
    }
}

TEST(Replay, EveryRecordedEventFormatsToALineThatParsesBack) {
    using T = engine::InputEvent::Type;
    using engine::Key;
    // Digits are a useful text to carry, since a reader could mistake them for a number.
    engine::InputEvent text{T::Text};
    text.text = "4096";
    // The positions mix values that are exact in binary, such as 270.25, with ones that are not,
    // such as 0.1 and 959.9. The written digits must be enough to give back the same float.
    const engine::InputEvent events[] = {
        {T::PointerDown, {270.25f, 600.125f}},
        {T::PointerUp, {0.1f, 959.9f}},
        {T::PointerMove, {-3.5f, 1e-3f}},
        {T::TouchDown, {10, 20}, 3},
        {T::TouchMove, {11, 21}, 3},
        {T::TouchUp, {12, 22}, 3},
        {T::KeyDown, {}, 0, Key::Back},
        {T::KeyUp, {}, 0, Key::Space},
        {T::KeyDown, {}, 0, Key::F1},
        text,
        {T::Wheel, {0, -2}},
        {T::KeyDown, {}, 0, Key::Pause},
    };
    for (const auto& e : events) {
        const std::string line = engine::ScriptedInput::Format(77, e);
        std::string error;
        const auto script = engine::ScriptedInput::Parse(line, &error);
        ASSERT_TRUE(script) << line << ": " << error;
        ASSERT_EQ(script->entries().size(), 1u) << line;
        const auto& back = script->entries()[0];
        EXPECT_EQ(back.frame, 77) << line;
        // Scripts also know a tap line, as in "5 tap 1 2" above. A recorded press or release must
        // come back as that single event.
        EXPECT_FALSE(back.tap) << line;
        EXPECT_EQ(back.event.type, e.type) << line;
        EXPECT_EQ(back.event.position, e.position) << line;
        EXPECT_EQ(back.event.id, e.id) << line;
        EXPECT_EQ(back.event.key, e.key) << line;
        EXPECT_EQ(back.event.text, e.text) << line;
    }
    // What the text form cannot carry is left out rather than written wrong.
    EXPECT_EQ(engine::ScriptedInput::Format(1, {T::KeyDown, {}, 0, Key::Other}), "");
    // A script holds one event per line, so a line break inside the text would cut the event in
    // two.
    engine::InputEvent twoLines{T::Text};
    twoLines.text = "a\nb";
    EXPECT_EQ(engine::ScriptedInput::Format(1, twoLines), "");
}

}  // namespace

namespace {

// A replay's frame count is bounded by what it holds: a few bytes never buy hours of frames.
TEST(Replay, RunsAtMostABoundedTimePastItsLastEvent) {
    ReplayHeader h = SampleHeader();
    // At sixty frames a second this is about 463 hours of play, asked for by a file with no
    // events.
    h.frames = 100000000;
    std::string error;
    auto replay = ParseReplay(WriteReplay(h, {}), &error);
    ASSERT_TRUE(replay) << error;
    // With no events the bound counts from frame zero.
    EXPECT_EQ(replay->header.frames, tapway::kMaxFramesAfterLastEvent);
    // The events are out of order on purpose: the bound must follow the highest frame, 5000, and
    // not the last line, 700.
    replay = ParseReplay(WriteReplay(h, {"5000 down 1 2", "700 up 1 2"}), &error);
    ASSERT_TRUE(replay) << error;
    EXPECT_EQ(replay->header.frames, 5000 + tapway::kMaxFramesAfterLastEvent);
    // This ends 97 frames after the event at 1303, so the bound leaves it alone.
    h.frames = 1400;
    replay = ParseReplay(WriteReplay(h, {"1303 down 1 2"}), &error);
    ASSERT_TRUE(replay) << error;
    EXPECT_EQ(replay->header.frames, 1400) << "a recorded length within the bound is kept";
}

}  // namespace
