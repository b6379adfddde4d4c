// The game refuses a bad input script with exit status 2 and a message, before it opens anything.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "apps/tapway/App.h"
#include "apps/tapway/Options.h"

namespace {
namespace fs = std::filesystem;

// Keeps the message beside the status, so a failed check can print what the game said.
struct RunResult {
    int status;
    std::string stderrText;
};

// Runs the game inside the test process. Three frames let a good script reach its entries at
// frames 1 and 2 and then end by itself. Stderr is captured before RunApp and fetched after it
// returns, since the text is complete only then.
RunResult RunWithScript(const std::string& script, const fs::path& dataDir) {
    tapway::Options options;
    options.headless = true;
    options.frames = 3;
    options.demo = true;
    options.dataDir = dataDir.string();
    options.inputScript = script;
    testing::internal::CaptureStderr();
    const int status = tapway::RunApp(options, "/proc/self/exe");
    return {status, testing::internal::GetCapturedStderr()};
}

TEST(InputScriptRun, BadScriptsExitWithTwoAndSayWhy) {
    // The process id keeps parallel runs apart. Clearing the folder first matters when an id comes
    // round again: mkfifo fails on a name that exists.
    const fs::path dir = fs::path(testing::TempDir()) / ("tapway-scripts-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "folder");
    // Opening a FIFO for reading blocks while it has no writer, so a game that opened it before
    // checking its type would hang this test.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    // This is 2^63 - 1, which still fits a signed 64-bit integer, so a reader of that width gets
    // no overflow error to rely on.
    std::ofstream(dir / "huge_frame") << "9223372036854775807 tap 1 2\n";
    std::ofstream(dir / "negative_frame") << "-1 tap 1 2\n";
    std::ofstream(dir / "nan_position") << "3 tap nan 2\n";
    std::ofstream(dir / "hex_position") << "3 tap 0x10 2\n";
    std::ofstream(dir / "far_position") << "3 tap 1e30 2\n";
    std::ofstream(dir / "trailing") << "3 tap 1 2 3\n";
    // 9 << 20 is 9437184 bytes. They form one long comment line, so size is the one ground for
    // refusing it.
    std::ofstream(dir / "too_big") << std::string(9 << 20, '#');
    std::ofstream(dir / "good") << "# a tap\n1 tap 10 20 # on the road\n2 back\n";

    struct Case {
        const char* script;
        int status;
        const char* mentions;
    } cases[] = {
        {"/dev/zero", 2, "not a file"},
        {"folder", 2, "is a directory"},
        {"fifo", 2, "is a FIFO"},
        {"missing", 2, "not found"},
        {"huge_frame", 2, "bad frame number"},
        {"negative_frame", 2, "bad frame number"},
        {"nan_position", 2, "plain numbers"},
        {"hex_position", 2, "plain numbers"},
        {"far_position", 2, "plain numbers"},
        {"trailing", 2, "only x and y"},
        {"too_big", 2, "larger than"},
        {"good", 0, ""},
    };
    for (const Case& c : cases) {
        // /dev/zero is used as it stands, and the other names lie in the test's folder.
        const std::string path = c.script[0] == '/' ? std::string(c.script) : (dir / c.script).string();
        const RunResult run = RunWithScript(path, dir / "data");
        EXPECT_EQ(run.status, c.status) << c.script << ": " << run.stderrText;
        // The good script has an empty text to find, which matches at position 0 whatever stderr
        // holds.
        EXPECT_NE(run.stderrText.find(c.mentions), std::string::npos) << c.script << ": " << run.stderrText;
    }
    fs::remove_all(dir);
}

}  // namespace
