/*
 * Checks that a data folder has one holder at a time, both between two lock objects in one process
 * and between two processes. A refused caller gets HeldByAnother and a message with the holder's
 * process number, read from the same file the holder wrote. A folder that cannot be locked at all
 * gives Failed instead.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "game/core/DataFolderLock.h"
#include "tests/game/core/SaveTestSupport.h"

namespace tapway {
namespace {

using Result = DataFolderLock::Result;
using testing::ReadText;
using testing::TempDir;
using testing::WriteText;

// Both objects are in one process, so the lock has to tell holders apart within it; classic POSIX
// record locks belong to the process and would let the second one in.
TEST(DataFolderLock, OneHolderAtATimeNamingTheHoldingProcess) {
    TempDir dir;
    DataFolderLock first, second;
    std::string message;
    ASSERT_EQ(first.Acquire(dir.path(), message), Result::Locked) << message;
    EXPECT_TRUE(first.held());
    EXPECT_EQ(ReadText(dir.File(DataFolderLock::kFileName)), std::to_string(::getpid()) + "\n");

    EXPECT_EQ(second.Acquire(dir.path(), message), Result::HeldByAnother);
    EXPECT_FALSE(second.held());
    EXPECT_EQ(message, "another game is running on the data folder " + dir.path() + " (process " +
                           std::to_string(::getpid()) + ")");

    first.Release();
    EXPECT_EQ(second.Acquire(dir.path(), message), Result::Locked) << message;
}

// Another process holds it until it ends, however it ends; a lock file it leaves behind holds nothing.
TEST(DataFolderLock, HeldByAnotherProcessUntilItDies) {
    TempDir dir;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        DataFolderLock lock;
        std::string message;
        // The child leaves through _exit, so it does not run exit handlers copied from the parent.
        if (lock.Acquire(dir.path(), message) != Result::Locked) ::_exit(3);
        if (::write(ready[1], "l", 1) != 1) ::_exit(4);
        ::pause();
        ::_exit(0);
    }
    char c = 0;
    // The child writes its byte after it has the lock, so this blocking read keeps the parent from
    // trying first and winning.
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    DataFolderLock lock;
    std::string message;
    EXPECT_EQ(lock.Acquire(dir.path(), message), Result::HeldByAnother);
    EXPECT_NE(message.find("(process " + std::to_string(holder) + ")"), std::string::npos) << message;

    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    // SIGKILL allows no clean-up, and waitpid returns once the child has ended, so the file
    // remains while its lock is gone.
    EXPECT_TRUE(std::filesystem::exists(dir.File(DataFolderLock::kFileName)));
    EXPECT_EQ(lock.Acquire(dir.path(), message), Result::Locked) << message;
    ::close(ready[0]);
    ::close(ready[1]);
}

TEST(DataFolderLock, ASymlinkOrMissingFolderIsAFailureNotALock) {
    TempDir dir, outside;
    WriteText(outside.File("victim"), "keep");
    std::filesystem::create_symlink(outside.File("victim"), dir.File(DataFolderLock::kFileName));
    DataFolderLock lock;
    std::string message;
    EXPECT_EQ(lock.Acquire(dir.path(), message), Result::Failed);
    EXPECT_NE(message.find(DataFolderLock::kFileName), std::string::npos) << message;
    // Writing the process number through the link would have replaced "keep".
    EXPECT_EQ(ReadText(outside.File("victim")), "keep");
    EXPECT_EQ(lock.Acquire(dir.File("missing"), message), Result::Failed);
    EXPECT_FALSE(lock.held());
}

}  // namespace
}  // namespace tapway
