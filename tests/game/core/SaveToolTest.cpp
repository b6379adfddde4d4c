// The save tool, run as a separate program the way a developer uses it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/core/RecordJson.h"
#include "game/core/SaveGame.h"
#include "tests/game/core/SaveTestSupport.h"

// POSIX leaves it to the program to declare this variable. Handing it to posix_spawn gives the
// tool the same environment as the test.
extern char** environ;

namespace tapway {
namespace {

using testing::FullRecord;
using testing::ReadText;
using testing::TempDir;
using testing::WriteText;

// The status stays at -1 when the program could not be started or did not exit by itself, for
// instance when a signal ended it. That matches none of the codes 0, 1 and 2 the tests expect, so
// a crash cannot pass as a reported error.
struct ToolRun {
    int status = -1;
    std::string out, err;
};

class SaveTool : public ::testing::Test {
  protected:
    // Starts the tool with both its output streams sent to files in dir_, waits for it to end and
    // then reads the files back. A second call truncates them, so each result holds the text of
    // its own run.
    ToolRun Tool(std::vector<std::string> args) {
        const char* bin = std::getenv("TAPWAY_BIN_DIR");
        std::string program = std::string(bin ? bin : ".") + "/tapway-save";
        args.insert(args.begin(), program);
        std::vector<char*> argv;
        // The pointers lead into the strings of args, so args must not grow or change from here
        // until the spawn. The program's path is already in front as argv[0], and the null pointer
        // ends the list as the call requires.
        for (auto& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);

        const std::string out = dir_.File("stdout"), err = dir_.File("stderr");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ToolRun run;
        pid_t pid = 0;
        if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
            int status = 0;
            // The files are read only after the child has ended, when its output is complete.
            // Since they are files and not pipes, a long output cannot block the child while the
            // parent waits.
            waitpid(pid, &status, 0);
            run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        run.out = ReadText(out);
        run.err = ReadText(err);
        return run;
    }

    TempDir dir_;
};

TEST_F(SaveTool, EncodeThenDecodeGivesTheRecordBack) {
    const std::string json = dir_.File("record.json"), save = dir_.File("GameData_001.txt");
    WriteText(json, WriteRecordJsonReadable(FullRecord()));
    const ToolRun encoded = Tool({"encode", json, save});
    ASSERT_EQ(encoded.status, 0) << encoded.err;
    EXPECT_EQ(save_game::Load(save).record, FullRecord());
    // Loading proves the content. This comparison also ties the tool to the same bytes the
    // library's encoder gives.
    EXPECT_EQ(ReadText(save), save_game::Encode(FullRecord()));

    const ToolRun decoded = Tool({"decode", save});
    ASSERT_EQ(decoded.status, 0) << decoded.err;
    GlobalData read;
    EXPECT_TRUE(ReadRecordJson(decoded.out, read).empty());
    EXPECT_EQ(read, FullRecord());

    const ToolRun checked = Tool({"check", save});
    EXPECT_EQ(checked.status, 0);
    EXPECT_NE(checked.out.find("loads"), std::string::npos);
}

// Symlinks at the output's name or at temporary names beside it are replaced or passed by: the file
// outside that they point at is never written.
TEST_F(SaveTool, EncodeNeverWritesThroughASymlink) {
    TempDir outside;
    const std::string victim = outside.File("victim.txt");
    WriteText(victim, "keep");
    const std::string json = dir_.File("record.json"), save = dir_.File("GameData_001.txt");
    WriteText(json, WriteRecordJsonReadable(FullRecord()));
    // The links cover the final name and two temporary names. Their target exists, so a write that
    // followed one would succeed and change "keep".
    for (const std::string& at : {save, save + ".tmp", save + ".tmp-"})
        std::filesystem::create_symlink(victim, at);
    const ToolRun encoded = Tool({"encode", json, save});
    ASSERT_EQ(encoded.status, 0) << encoded.err;
    EXPECT_EQ(ReadText(victim), "keep");
    // symlink_status looks at the name itself. Plain status would follow a link left in place and
    // report the target's type, which is regular too.
    EXPECT_EQ(std::filesystem::symlink_status(save).type(), std::filesystem::file_type::regular);
    EXPECT_EQ(save_game::Load(save).record, FullRecord());
}

TEST_F(SaveTool, BadFilesExitWithOneAndSayWhy) {
    const std::string bad = dir_.File("bad.txt"), json = dir_.File("bad.json");
    WriteText(bad, "this is no save file!");
    WriteText(json, "[1,2,3]");
    // An empty object gets past the parsing, so its case reaches the output step and fails on the
    // missing directory.
    const std::string empty = dir_.File("empty.json");
    WriteText(empty, "{}");
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    for (const Case& c :
         {Case{{"check", bad}, "cannot be decoded"}, Case{{"decode", bad}, "cannot be decoded"},
          Case{{"decode", dir_.File("missing")}, "no such file"},
          Case{{"encode", json, dir_.File("out.txt")}, "not a JSON object"},
          Case{{"encode", dir_.File("missing"), dir_.File("out.txt")}, "no such file"},
          Case{{"encode", bad, dir_.File("out.txt")}, "not valid JSON"},
          Case{{"encode", empty, dir_.File("no-such-dir/out.txt")}, "cannot create"}}) {
        const ToolRun run = Tool(c.args);
        EXPECT_EQ(run.status, 1) << c.args[0] << " " << c.args[1];
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
}

// Too few arguments, too many and an unknown command all give 2, which a caller can tell from the
// 1 of a file that failed.
TEST_F(SaveTool, BadUsageExitsWithTwo) {
    for (const auto& args : std::vector<std::vector<std::string>>{
             {}, {"decode"}, {"frobnicate", "x"}, {"encode", "only-one"}, {"check", "a", "b"}}) {
        const ToolRun run = Tool(args);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find("usage:"), std::string::npos);
    }
}

}  // namespace
}  // namespace tapway
