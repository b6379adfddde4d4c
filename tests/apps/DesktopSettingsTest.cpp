// The desktop settings file beside the save, and the start-up failure report.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "apps/tapway/DesktopSettings.h"
#include "apps/tapway/StartupFailure.h"

namespace tapway {
namespace {

// Gives a test a folder of its own and removes it with everything in it when the object goes out
// of scope, also when a failed ASSERT leaves the test early.
struct TempDir {
    std::string path;
    TempDir() {
        // mkdtemp writes the chosen name over the six X characters, so the pattern has to be a
        // writable array.
        char pattern[] = "/tmp/tapway-settings-XXXXXX";
        path = mkdtemp(pattern);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
};

TEST(DesktopSettings, TheFullscreenChoiceIsKeptAndABadFileKeepsTheWindow) {
    TempDir dir;
    const std::string path = dir.path + "/" + kDesktopSettingsFileName;
    std::vector<std::string> notes;
    EXPECT_FALSE(LoadDesktopSettings(path, &notes).fullscreen) << "no file: a window";
    EXPECT_TRUE(notes.empty()) << "a missing file is no fault";
    // The save returns an optional problem, so false here means the file was written.
    ASSERT_FALSE(SaveDesktopSettings(path, {true}));
    EXPECT_TRUE(LoadDesktopSettings(path).fullscreen);
    ASSERT_FALSE(SaveDesktopSettings(path, {false}));
    EXPECT_FALSE(LoadDesktopSettings(path).fullscreen);

    // A carriage return before the line end is accepted, and lines other than the setting are
    // passed over without a note. In these cases a note comes from a fullscreen key whose value
    // cannot be used.
    struct Case {
        const char* text;
        bool fullscreen;
        bool noted;
    } cases[] = {{"fullscreen=1\r\n", true, false},
                 {"# the window\nvolume=3\nfullscreen=1\n", true, false},
                 {"fullscreen=yes\n", false, true},
                 {"fullscreen=\n", false, true},
                 {"\x01\x02garbage", false, false}};
    for (const Case& c : cases) {
        // The temporary stream closes at the end of this statement, so the bytes are written out
        // before the load; binary mode keeps the line ends as given.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.text;
        notes.clear();
        EXPECT_EQ(LoadDesktopSettings(path, &notes).fullscreen, c.fullscreen) << c.text;
        EXPECT_EQ(!notes.empty(), c.noted) << c.text;
    }
    // A folder where the file belongs is refused, said, and leaves the window.
    std::filesystem::remove(path);
    std::filesystem::create_directory(path);
    notes.clear();
    EXPECT_FALSE(LoadDesktopSettings(path, &notes).fullscreen);
    EXPECT_EQ(notes.size(), 1u);
    EXPECT_TRUE(SaveDesktopSettings(path, {true}).has_value());
}

TEST(StartupFailure, AMessageBoxOnlyWhereNoTerminalReadsTheLine) {
    // The box needs both a display and no terminal: of the four combinations only false, true
    // opens one.
    struct Case {
        bool fromTerminal, hasDisplay, box;
    } cases[] = {{false, true, true}, {true, true, false}, {false, false, false}, {true, false, false}};
    for (const Case& c : cases) {
        std::vector<std::string> boxes;
        std::FILE* err = std::tmpfile();
        StartupFailure failure(
            c.fromTerminal, c.hasDisplay, [&](const std::string& m) { boxes.push_back(m); }, err);
        failure.Report("another game uses this folder");
        // The stream was just written to, and C requires a reposition before it is read; this also
        // goes back to the first line.
        std::rewind(err);
        char line[128] = {};
        ASSERT_NE(std::fgets(line, sizeof line, err), nullptr);
        std::fclose(err);
        EXPECT_STREQ(line, "tapway: another game uses this folder\n") << "always on standard error";
        EXPECT_EQ(boxes.size(), c.box ? 1u : 0u) << c.fromTerminal << c.hasDisplay;
        if (c.box) {
            EXPECT_EQ(boxes[0], "another game uses this folder");
        }
    }
}

}  // namespace
}  // namespace tapway
