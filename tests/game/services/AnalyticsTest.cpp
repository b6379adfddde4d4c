/*
 * Sends events through the facade and reads back the JSON lines they leave in the scratch
 * directory. A logged event first waits in the shared AnalyticsLog, and the engine's frame writes
 * it out, so a test with a running engine needs a Frame between logging and reading. The later
 * tests make rotation or writing fail and use pendingLines to tell events still held in memory
 * from events on disk. The log outlives an engine, which lets one test go on with a second
 * session.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "tests/game/services/ServicesFixture.h"

namespace tapway {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

class AnalyticsTest : public testing::ServicesFixture {
  protected:
    // Parses line by line, and json::parse throws on a malformed one, so a torn or half-written
    // line fails the test. A missing file gives an empty vector.
    std::vector<json> Events(const std::string& name = "analytics.jsonl") const {
        std::vector<json> out;
        for (const std::string& line : FileLines(name)) out.push_back(json::parse(line));
        return out;
    }
};

// Starts, wins and failures share the parameter key "Levels Failed"; the event name is what tells
// them apart.
TEST_F(AnalyticsTest, LevelEventsCarryTheirLevelTextUnderTheOneKey) {
    struct Case {
        bool started;
        bool win;
        int world, chapter, level;
        const char* name;
        const char* text;
    };
    const Case cases[] = {
        {true, false, 1, 2, 10, "LevelStarted", "World_01 Chapter_02 Level_010"},
        {false, true, 1, 3, 12, "LevelComplete", "World_01 Chapter_03 Level_012"},
        {false, false, 3, 10, 24, "LevelFailed", "World_03 Chapter_010 Level_024"},
        {true, false, 2, 1, 1, "LevelStarted", "World_02 Chapter_01 Level_01"},
    };
    for (const Case& c : cases) {
        // The number text is a single 0 put before the digits, not padding to a fixed width: 2
        // gives "02", 10 gives "010" and 24 gives "024".
        const std::string w = OstrelStudiosManager::LevelEventNumber(c.world);
        const std::string ch = OstrelStudiosManager::LevelEventNumber(c.chapter);
        const std::string l = OstrelStudiosManager::LevelEventNumber(c.level);
        if (c.started)
            services->LevelStartedEvent(w, ch, l);
        else
            services->LevelProgressionEvent(c.win, w, ch, l);
    }
    engine->Frame();
    const auto events = Events();
    // Stops the test on a wrong count, because the loop below indexes events by case.
    ASSERT_EQ(events.size(), std::size(cases));
    // regex_match has to cover the whole text, so the time needs exactly three digits of
    // milliseconds and the closing Z.
    const std::regex utc(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)");
    for (size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE(cases[i].text);
        EXPECT_EQ(events[i]["name"], cases[i].name);
        // Compares the whole object, so an extra parameter would fail as well as a wrong text.
        EXPECT_EQ(events[i]["parameters"], (json{{"Levels Failed", cases[i].text}}));
        EXPECT_TRUE(std::regex_match(events[i]["time"].get<std::string>(), utc)) << events[i]["time"];
    }
}

TEST_F(AnalyticsTest, CustomAndContentEventsKeepTheirTextsExactly) {
    services->OnCustomLogEvent("Reward from ad : Character 4(PILOR)");
    services->OnCustomLogEvent("Reward from ad : SlowMode");
    services->OnContentUnlockedEvent("Artefact 3");
    services->OnCustomLogEvent("quote \" back\\slash\nnew line, عربي");
    engine->Frame();
    const auto events = Events();
    // The fourth name contains a newline. Four lines in the file show that it was written escaped;
    // a raw one would have made five.
    ASSERT_EQ(FileLines().size(), 4u);
    // The time differs from run to run, so it is taken from the event itself. The comparison still
    // demands exactly these three keys.
    EXPECT_EQ(events[0], (json{{"time", events[0]["time"]},
                               {"name", "Reward from ad : Character 4(PILOR)"},
                               {"parameters", json::object()}}));
    EXPECT_EQ(events[1]["name"], "Reward from ad : SlowMode");
    EXPECT_EQ(events[2]["name"], "ContentUnlocked");
    // The call gives no number, and the record then carries -1.
    EXPECT_EQ(events[2]["parameters"], (json{{"contentName", "Artefact 3"}, {"contentNumber", -1}}));
    EXPECT_EQ(events[3]["name"], "quote \" back\\slash\nnew line, عربي");
}

TEST_F(AnalyticsTest, EventsWaitInMemoryUntilTheEndOfTheFrame) {
    services->OnCustomLogEvent("one");
    services->OnCustomLogEvent("two");
    EXPECT_FALSE(fs::exists(fs::path(dir) / "analytics.jsonl"));
    EXPECT_EQ(ostrelKit::AnalyticsLog::Shared().pendingLines(), 2u);
    engine->Frame();
    EXPECT_EQ(FileLines().size(), 2u);
    EXPECT_EQ(ostrelKit::AnalyticsLog::Shared().pendingLines(), 0u);
    // A later session appends to the same file.
    engine.reset();
    // The second engine uses the same directory and the same shared log. The fixture's services
    // pointer belonged to the destroyed engine, so the event goes through the new component.
    engine = std::make_unique<engine::Engine>();
    engine->CreateObject("OstrelStudiosManager")
        .AddComponent<OstrelStudiosManager>()
        .OnCustomLogEvent("three");
    engine->Frame();
    const auto events = Events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[2]["name"], "three");
}

TEST_F(AnalyticsTest, TheFileRotatesAtItsSizeLimitKeepingTheNewestEvents) {
    const std::uintmax_t limit = 400;
    ostrelKit::AnalyticsLog::Shared().SetRotateBytes(limit);
    for (int i = 0; i < 40; ++i) {
        services->OnCustomLogEvent("event " + std::to_string(i));
        // Event 0 is written alone, then three at a time: 1 to 3, 4 to 6, up to 37 to 39. Rotation
        // therefore meets batches as well as a single line.
        if (i % 3 == 0) engine->Frame();
    }
    engine->Frame();
    const fs::path current = fs::path(dir) / "analytics.jsonl";
    const fs::path rotated = fs::path(dir) / "analytics.1.jsonl";
    ASSERT_TRUE(fs::exists(rotated));
    EXPECT_LE(fs::file_size(current), limit);
    EXPECT_LE(fs::file_size(rotated), limit);
    // The two files together hold an unbroken run of the newest events.
    std::vector<json> kept = Events("analytics.1.jsonl");
    for (json& e : Events()) kept.push_back(std::move(e));
    ASSERT_GE(kept.size(), 4u);
    // The run has to end at event 39. If seven events were kept, the first would be 40 - 7 = 33
    // and the names must go from 33 to 39 without a gap.
    const int first = 40 - int(kept.size());
    for (size_t i = 0; i < kept.size(); ++i)
        EXPECT_EQ(kept[i]["name"], "event " + std::to_string(first + int(i)));
}

TEST_F(AnalyticsTest, ABlockedRotationKeepsAppendingAndNamesTheFileThatFailed) {
    ostrelKit::AnalyticsLog::Shared().SetRotateBytes(300);
    // A folder with something in it where the old copy goes: the rename cannot replace it.
    const fs::path rotated = fs::path(dir) / "analytics.1.jsonl";
    fs::create_directories(rotated / "inside");
    for (int i = 0; i < 30; ++i) {
        services->OnCustomLogEvent("event " + std::to_string(i));
        engine->Frame();
    }
    const std::vector<json> events = Events();
    // The limit of 300 bytes is passed long before the last event, yet a rotation that cannot
    // happen loses none of the thirty.
    ASSERT_EQ(events.size(), 30u);
    for (size_t i = 0; i < events.size(); ++i) EXPECT_EQ(events[i]["name"], "event " + std::to_string(i));
    EXPECT_EQ(ostrelKit::AnalyticsLog::Shared().pendingLines(), 0u);
    const auto errors = Lines(engine::log::Level::Error);
    // Many frames run with the file over its limit, but the failure is reported once.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("analytics.1.jsonl"), std::string::npos) << errors[0];
}

TEST_F(AnalyticsTest, ASymlinkOrFifoAtTheFileIsNeitherFollowedNorWaitedOn) {
    const std::string victim = dir + "/victim.txt";
    std::ofstream(victim) << "keep";
    for (const bool fifo : {false, true}) {
        const fs::path file = fs::path(dir) / "analytics.jsonl";
        // Removes the link itself and not its target, so the victim is still there for the second
        // round.
        fs::remove(file);
        // Opening a FIFO for writing normally blocks until a reader appears, so a plain open would
        // hang the test here.
        if (fifo)
            ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
        else
            fs::create_symlink(victim, file);
        services->OnCustomLogEvent("not written");
        engine->Frame();
        EXPECT_EQ(ostrelKit::AnalyticsLog::Shared().pendingLines(), 1u);
        // symlink_status does not follow links, so this shows that the entry is still the one
        // placed here and was not replaced by a regular file.
        EXPECT_EQ(fs::symlink_status(file).type(), fifo ? fs::file_type::fifo : fs::file_type::symlink);
        // Drops the event still waiting, so that the next round counts one again.
        ostrelKit::AnalyticsLog::Shared().Reset();
    }
    std::ifstream in(victim);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "keep");
    EXPECT_FALSE(Lines(engine::log::Level::Error).empty());
}

TEST_F(AnalyticsTest, AnUnwritableDirectoryKeepsTheEventsAndLogsOnce) {
    const std::string blocked = dir + "/not-a-directory";
    // A regular file where the directory should be makes writing fail whatever rights the user
    // running the tests has.
    std::ofstream(blocked) << "x";
    DataManager::SetDataDirectory(blocked);
    for (int i = 0; i < 3; ++i) {
        services->OnCustomLogEvent("kept " + std::to_string(i));
        engine->Frame();
    }
    EXPECT_EQ(Lines(engine::log::Level::Error).size(), 1u);
    EXPECT_EQ(ostrelKit::AnalyticsLog::Shared().pendingLines(), 3u);

    DataManager::SetDataDirectory(dir);
    // No new event is logged here: the frame alone writes the three that were waiting, oldest
    // first.
    engine->Frame();
    const auto events = Events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0]["name"], "kept 0");
}

// With no engine there is no end of frame to wait for, so the line is in the file when LogEvent
// returns.
TEST_F(AnalyticsTest, WithoutARunningGameEventsAreWrittenAtOnce) {
    engine.reset();
    ostrelKit::Analytics::LogEvent("tool run");
    const auto events = Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["name"], "tool run");
}

}  // namespace
}  // namespace tapway
