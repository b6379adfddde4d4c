/*
 * Checks the engine where it meets the outside world: error text, web addresses, the data
 * directory, resource files and scripted input. The resource tests point the static Resources root
 * at a folder and then look paths up through it, so SetRoot has to come before the lookups. The
 * input tests queue or attach events, step Engine::Frame and read InputService between frames,
 * since a press or release shows for a single frame.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/ErrorBox.h"
#include "engine/platform/Platform.h"
#include "tests/support/TempDir.h"

using namespace engine;

// The limit of 10 counts the spaces inside a line: "one two" plus " three" would be 13, so it
// breaks there, while "three four" is exactly 10 and stays together. A word longer than the limit
// gets a line of its own uncut, and breaks already in the text are kept.
TEST(ErrorBox, LongMessagesAreBrokenAtSpacesIntoShortLines) {
    struct Case {
        const char* message;
        const char* wrapped;
    } cases[] = {{"short", "short"},
                 {"one two three four", "one two\nthree four"},
                 {"a verylongwordthatdoesnotfit b", "a\nverylongwordthatdoesnotfit\nb"},
                 {"kept\nbreak here too", "kept\nbreak here\ntoo"},
                 {"", ""}};
    for (const Case& c : cases) EXPECT_EQ(engine::WrapForErrorBox(c.message, 10), c.wrapped) << c.message;
}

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
    const tapway::testing::TempDir data("tapway-platform");
    Platform& p = engine.AddService<Platform>(PlatformOptions{data.path()});
    std::vector<std::string> opened;
    // The recorder takes the place of the opener, so the test sees exactly which addresses get as
    // far as being opened.
    p.SetUrlOpener([&](const std::string& u) {
        opened.push_back(u);
        return true;
    });
    EXPECT_TRUE(p.OpenURL("https://tapway.example/privacy"));
    // The spaces are enough to have this refused, as with "a b" in the table above.
    EXPECT_FALSE(p.OpenURL("https://tapway.example/a; rm -rf ~"));
    EXPECT_EQ(opened, (std::vector<std::string>{"https://tapway.example/privacy"}));
}

TEST(Platform, ReachabilityCanBeForcedAndDataDirectoryIsCreated) {
    Engine engine;
    const tapway::testing::TempDir data("tapway-data");
    // Nothing in the test makes this folder, so finding it later shows that the service did.
    const std::string dir = data / "nested";
    Platform& offline = engine.AddService<Platform>(PlatformOptions{dir, Reachability::ForceOffline});
    EXPECT_FALSE(offline.IsInternetReachable());
    EXPECT_TRUE(std::filesystem::is_directory(offline.DataDirectory()));
    // Built on its own, without the engine, over a data directory that now exists already.
    Platform online(PlatformOptions{dir, Reachability::ForceOnline});
    EXPECT_TRUE(online.IsInternetReachable());
}

TEST(Resources, PathsStayInsideTheResourceFolder) {
    Resources::SetRoot(testing::TempDir());
    // An empty string is how PathOf refuses a path.
    EXPECT_EQ(Resources::PathOf("../etc/passwd"), "");
    EXPECT_EQ(Resources::PathOf("/etc/passwd"), "");
    // Climbs out in two steps: the first ".." undoes Levels and the second leaves the root.
    EXPECT_EQ(Resources::PathOf("Levels/../../x"), "");
    // Nothing here creates this file: PathOf judges where a path leads, and a missing file is
    // reported by LoadText.
    EXPECT_NE(Resources::PathOf("Levels/World_01/Chapter_01.json"), "");
    std::string error;
    EXPECT_FALSE(Resources::LoadText("Levels/missing.json", &error).has_value());
    EXPECT_NE(error.find("missing.json"), std::string::npos);
}

namespace fs = std::filesystem;

// A fresh folder, removed with its contents at the end of the test.
class ScratchDir {
  public:
    ScratchDir() {
        // mkdtemp writes the unique name over the X's in place, so it needs a writable string.
        std::string pattern = (fs::temp_directory_path() / "tapway-files-XXXXXX").string();
        // The ASSERT_ macros return from the function and so cannot be used in a constructor.
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        path_ = pattern;
    }
    ~ScratchDir() {
        // The error_code overload keeps a file system failure from throwing out of the destructor.
        // remove_all deletes a symlink itself and not its target, which matters because a test
        // here links to /etc.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

void WriteFile(const std::string& path, const std::string& text) {
    // An ofstream does not create missing folders.
    fs::create_directories(fs::path(path).parent_path());
    // The temporary stream is closed at the end of the statement, so the whole text is on disk
    // when the function returns.
    std::ofstream(path, std::ios::binary) << text;
}

TEST(Resources, ASymlinkOutOfTheFolderIsRefusedOneInsideIsFollowed) {
    ScratchDir scratch;
    const std::string root = scratch / "resources";
    WriteFile(root + "/Levels/inside.json", "inside");
    WriteFile(scratch / "secret.txt", "secret");
    fs::create_symlink(scratch / "secret.txt", root + "/Levels/out.json");
    fs::create_symlink("/etc", root + "/etc");
    // A relative target is resolved from the link's own folder, here Levels, and not from the
    // working directory.
    fs::create_symlink("inside.json", root + "/Levels/alias.json");
    fs::create_directories(root + "/sounds");
    // The ".." in a target is no reason to refuse it: from sounds it leads to Levels, still inside
    // the root.
    fs::create_symlink("../Levels", root + "/sounds/levels");
    Resources::SetRoot(root);

    // The last case shows that links are followed before ".." is applied. As plain text
    // "etc/../Levels" is just Levels, but etc is a link to /etc, so its parent lies outside the
    // root.
    struct Case {
        const char* path;
        const char* text;  // null: refused as outside the folder
    } cases[] = {
        {"Levels/inside.json", "inside"},
        {"Levels/alias.json", "inside"},
        {"sounds/levels/inside.json", "inside"},
        {"Levels/out.json", nullptr},
        {"etc/passwd", nullptr},
        {"etc/../Levels/inside.json", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string error;
        const auto text = Resources::LoadText(c.path, &error);
        if (c.text) {
            EXPECT_EQ(text.value_or("?"), c.text) << error;
            EXPECT_TRUE(Resources::Exists(c.path));
        } else {
            EXPECT_FALSE(text.has_value());
            EXPECT_FALSE(Resources::Exists(c.path));
            EXPECT_NE(error.find("resource folder"), std::string::npos) << error;
        }
    }
    // The folder reached through a symlink of its own is still the folder.
    fs::create_symlink(root, scratch / "linked");
    Resources::SetRoot(scratch / "linked/");
    EXPECT_EQ(Resources::LoadText("Levels/alias.json").value_or("?"), "inside");
    EXPECT_FALSE(Resources::LoadText("Levels/out.json").has_value());
    // The root is static and outlives the test, while the scratch folder is about to be deleted.
    Resources::SetRoot({});
}

TEST(Resources, WhatIsNotAFileIsRefusedByName) {
    ScratchDir scratch;
    fs::create_directories(scratch / "Levels/World_01/Chapter_01.json");
    // Opening a FIFO for reading normally waits for a writer, so a loader that did not check the
    // kind of file first would hang here.
    ASSERT_EQ(::mkfifo((scratch / "Levels/fifo.json").c_str(), 0600), 0);
    Resources::SetRoot(scratch.path().string());
    struct Case {
        const char* path;
        const char* mentions;
    } cases[] = {
        {"Levels/World_01/Chapter_01.json", "is a directory"},
        {"Levels/fifo.json", "is a FIFO"},
        {"Levels/missing.json", "not found"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Resources::LoadText(c.path, &error).has_value()) << c.path;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
    }
    Resources::SetRoot({});
}

// Numbers a script may not hold: each is refused with its line named, never read past its range.
TEST(ScriptedInput, RefusesFrameNumbersOutOfRangeOrOddlyWritten) {
    // 9223372036854775807 is the largest signed 64-bit number, so it can be read, but the release
    // one frame later would overflow. The next value up does not fit at all. 1099511627777 fits
    // easily and is still past the limit. The others are signs, leading zeros, hex, fractions and
    // exponents.
    for (const char* line :
         {"9223372036854775807 back", "9223372036854775807 key space", "9223372036854775808 tap 1 2",
          "1099511627777 tap 1 2", "-1 tap 1 2", "+5 tap 1 2", "05 tap 1 2", "0x10 tap 1 2", "5.0 tap 1 2",
          "1e3 tap 1 2", "99999999999999999999999 back"}) {
        std::string error;
        // A good first line makes sure that the reported line number is really counted.
        EXPECT_FALSE(ScriptedInput::Parse(std::string("0 tap 1 1\n") + line + "\n", &error).has_value())
            << line;
        EXPECT_NE(error.find("line 2: bad frame number"), std::string::npos) << error;
    }
    std::string error;
    // The largest frame is itself allowed. "back" becomes a press and a release, "tap" one entry,
    // hence three. They keep the script's order, so the release is at index 1 although frame 0
    // comes after it.
    const auto last =
        ScriptedInput::Parse(std::to_string(ScriptedInput::kMaxFrame) + " back\n0 tap 1 2\n", &error);
    ASSERT_TRUE(last.has_value()) << error;
    ASSERT_EQ(last->entries().size(), 3u);
    EXPECT_EQ(last->entries()[1].frame, ScriptedInput::kMaxFrame + 1) << "the key's release";
    // One byte over the limit and nothing but line breaks, so size is the sole reason to refuse
    // it.
    EXPECT_FALSE(
        ScriptedInput::Parse(std::string(ScriptedInput::kMaxScriptBytes + 1, '\n'), &error).has_value());
    EXPECT_NE(error.find("larger than"), std::string::npos) << error;
}

TEST(ScriptedInput, ParsesEventsAndReportsBadLines) {
    std::string error;
    auto script = ScriptedInput::Parse("# taps\n3 tap 10 20\n5 back\n\n8 down 1 2\n", &error);
    ASSERT_TRUE(script.has_value()) << error;
    // One for the tap, two for the key's press and release, one for "down"; the comment and the
    // blank line add none.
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
    // Ten frames run past the last event at frame 8. A press that lasted more than one frame would
    // put extra numbers in the lists.
    for (int f = 0; f < 10; ++f) {
        engine.Frame();
        if (input.pointerDown()) downs.push_back(engine.clock().frameCount());
        if (input.keyDown(Key::Back)) backs.push_back(engine.clock().frameCount());
    }
    EXPECT_EQ(downs, (std::vector<long long>{3, 8}));
    EXPECT_EQ(backs, (std::vector<long long>{5}));
    // The last event to move the pointer was "8 down 1 2", not the earlier tap at 10, 20.
    EXPECT_EQ(input.pointerPosition(), Vec2(1, 2));
}

TEST(InputService, ATapQueuedDuringAFramePressesNextFrameAndReleasesTheOneAfter) {
    Engine engine;
    InputService& input = engine.AddService<InputService>();
    engine.Frame();
    // Queued after the first frame, so the second shows the press, the third the release and the
    // fourth neither.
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
