#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/Platform.h"

using namespace engine;

TEST(Platform, WebAddressesAreCheckedBeforeOpening) {
    struct Case {
        const char* url;
        bool safe;
    } cases[] = {
        {"https://tapway.example/store", true},
        {"http://example.org/a?b=c&d=e", true},
        {"", false},
        {"ftp://example.org", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https:///path", false},
        {"https://example.org/$(reboot)", true},  // harmless: never reaches a shell
        {"https://example.org/a b", false},
        {"https://example.org/\n", false},
        {"https://example.org/\"quoted\"", false},
        {"file:///etc/passwd", false},
    };
    for (const Case& c : cases) EXPECT_EQ(Platform::IsSafeWebAddress(c.url), c.safe) << c.url;

    Engine engine;
    Platform& p = engine.AddService<Platform>(PlatformOptions{testing::TempDir() + "/tapway-platform"});
    std::vector<std::string> opened;
    p.SetUrlOpener([&](const std::string& u) {
        opened.push_back(u);
        return true;
    });
    EXPECT_TRUE(p.OpenURL("https://tapway.example/privacy"));
    EXPECT_FALSE(p.OpenURL("https://tapway.example/a; rm -rf ~"));
    EXPECT_EQ(opened, (std::vector<std::string>{"https://tapway.example/privacy"}));
}

TEST(Platform, ReachabilityCanBeForcedAndDataDirectoryIsCreated) {
    Engine engine;
    const std::string dir = testing::TempDir() + "/tapway-data/nested";
    std::filesystem::remove_all(dir);
    Platform& offline = engine.AddService<Platform>(PlatformOptions{dir, Reachability::ForceOffline});
    EXPECT_FALSE(offline.IsInternetReachable());
    EXPECT_TRUE(std::filesystem::is_directory(offline.DataDirectory()));
    Platform online(PlatformOptions{dir, Reachability::ForceOnline});
    EXPECT_TRUE(online.IsInternetReachable());
}

TEST(Platform, FilesReadWriteAndDeleteTwice) {
    const std::string path = testing::TempDir() + "/tapway-file.txt";
    ASSERT_TRUE(files::Write(path, "abc"));
    EXPECT_EQ(files::Read(path).value_or(""), "abc");
    EXPECT_TRUE(files::Delete(path));
    EXPECT_TRUE(files::Delete(path));
    EXPECT_FALSE(files::Read(path).has_value());
}

TEST(Resources, PathsStayInsideTheResourceFolder) {
    Resources::SetRoot(testing::TempDir());
    EXPECT_EQ(Resources::PathOf("../etc/passwd"), "");
    EXPECT_EQ(Resources::PathOf("/etc/passwd"), "");
    EXPECT_EQ(Resources::PathOf("Levels/../../x"), "");
    EXPECT_NE(Resources::PathOf("Levels/World_01/Chapter_01.json"), "");
    std::string error;
    EXPECT_FALSE(Resources::LoadText("Levels/missing.json", &error).has_value());
    EXPECT_NE(error.find("missing.json"), std::string::npos);
}

TEST(ScriptedInput, ParsesEventsAndReportsBadLines) {
    std::string error;
    auto script = ScriptedInput::Parse("# taps\n3 tap 10 20\n5 back\n\n8 down 1 2\n", &error);
    ASSERT_TRUE(script.has_value()) << error;
    EXPECT_EQ(script->entries().size(), 4u);
    EXPECT_FALSE(ScriptedInput::Parse("x tap 1 2\n", &error).has_value());
    EXPECT_NE(error.find("line 1"), std::string::npos);
    EXPECT_FALSE(ScriptedInput::Parse("1 tap 1\n", &error).has_value());
    EXPECT_FALSE(ScriptedInput::Parse("1 wiggle 1 2\n", &error).has_value());

    Engine engine;
    InputService& input = engine.AddService<InputService>();
    script->Attach(input);
    std::vector<long long> downs;
    std::vector<long long> backs;
    for (int f = 0; f < 10; ++f) {
        engine.Frame();
        if (input.pointerDown()) downs.push_back(engine.clock().frameCount());
        if (input.keyDown(Key::Back)) backs.push_back(engine.clock().frameCount());
    }
    EXPECT_EQ(downs, (std::vector<long long>{3, 8}));
    EXPECT_EQ(backs, (std::vector<long long>{5}));
    EXPECT_EQ(input.pointerPosition(), Vec2(1, 2));
}

TEST(InputService, ATapQueuedDuringAFramePressesNextFrameAndReleasesTheOneAfter) {
    Engine engine;
    InputService& input = engine.AddService<InputService>();
    engine.Frame();
    input.QueueTap({5, 5});  // e.g. from an autoplayer's Update
    engine.Frame();
    EXPECT_TRUE(input.pointerDown());
    EXPECT_FALSE(input.pointerUp());
    EXPECT_TRUE(input.pointerHeld());
    engine.Frame();
    EXPECT_FALSE(input.pointerDown());
    EXPECT_TRUE(input.pointerUp());
    engine.Frame();
    EXPECT_FALSE(input.pointerUp());
}
