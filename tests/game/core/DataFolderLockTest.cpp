/*
 * Checks that a data folder can be held by one game at a time, whether the rivals are two objects
 * in one process or separate processes made with fork. Each attempt reports locked, held by
 * another or failed, with a message for the player. Pipes set the order between processes, and a
 * child reports through its exit code or a pipe because its own test assertions would not reach
 * the parent. The lock file's content only names the holder; a leftover file does not keep the
 * folder locked.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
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

// Both locks live in one process, so the lock has to belong to the object. A POSIX record lock
// belongs to the process and would let the second one in.
TEST(DataFolderLock, OneHolderAtATimeNamingTheHoldingProcess) {
    TempDir dir;
    DataFolderLock first, second;
    std::string message;
    ASSERT_EQ(first.Acquire(dir.path(), message), Result::Locked) << message;
    EXPECT_TRUE(first.held());
    // The holder's process id is written as a line of text, and the refusal below quotes it.
    EXPECT_EQ(ReadText(dir.File(DataFolderLock::kFileName)), std::to_string(::getpid()) + "\n");

    EXPECT_EQ(second.Acquire(dir.path(), message), Result::HeldByAnother);
    EXPECT_FALSE(second.held());
    EXPECT_EQ(message, "another game is running on the data folder " + dir.path() + " (process " +
                           std::to_string(::getpid()) + ")");

    // The second object was refused before and is used again: a failed attempt must leave it able
    // to lock.
    first.Release();
    EXPECT_EQ(second.Acquire(dir.path(), message), Result::Locked) << message;
}

// Another process holds it until it ends, however it ends; a lock file it leaves behind holds nothing.
TEST(DataFolderLock, HeldByAnotherProcessUntilItDies) {
    TempDir dir;
    // The child writes a byte here once it holds the lock, so the parent does not try too early.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        DataFolderLock lock;
        std::string message;
        // _exit skips destructors, so the child does not remove the folder that the parent is
        // still using.
        if (lock.Acquire(dir.path(), message) != Result::Locked) ::_exit(3);
        if (::write(ready[1], "l", 1) != 1) ::_exit(4);
        ::pause();
        ::_exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    DataFolderLock lock;
    std::string message;
    EXPECT_EQ(lock.Acquire(dir.path(), message), Result::HeldByAnother);
    // The id has to be the child's, which shows that it was read from the file and is not the
    // asking process's own.
    EXPECT_NE(message.find("(process " + std::to_string(holder) + ")"), std::string::npos) << message;

    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    // SIGKILL leaves the child no chance to tidy up, so its file is still there. The parent has
    // waited for its end by now, so the kernel has closed its descriptors and the lock went with
    // them.
    EXPECT_TRUE(std::filesystem::exists(dir.File(DataFolderLock::kFileName)));
    EXPECT_EQ(lock.Acquire(dir.path(), message), Result::Locked) << message;
    ::close(ready[0]);
    ::close(ready[1]);
}

// The folder is not created on the way, and the result differs from HeldByAnother, so the player
// is not told about another game that does not exist.
TEST(DataFolderLock, AMissingFolderIsAFailureNotALock) {
    TempDir dir;
    DataFolderLock lock;
    std::string message;
    EXPECT_EQ(lock.Acquire(dir.File("missing"), message), Result::Failed);
    EXPECT_NE(message.find("missing"), std::string::npos) << message;
    EXPECT_FALSE(lock.held());
}

// What can stand at the lock's name instead of a lock file of this user's.
struct HostileLock {
    const char* name;
    // Puts it at `lock` (`victim` is a file outside the folder); false when that is not possible here.
    bool (*make)(const std::string& lock, const std::string& victim);
    // Locked where the obstacle is to be replaced, Failed where it is to be refused.
    Result expected;
};

void PrintTo(const HostileLock& c, std::ostream* out) { *out << c.name; }

class DataFolderHostileLock : public ::testing::TestWithParam<HostileLock> {};

// Replaced by a lock file of ours (never followed), or refused; never played on unlocked.
TEST_P(DataFolderHostileLock, IsReplacedOrRefusedAndKeepsASecondGameOut) {
    // The victim lives in a second folder, so a write that followed a link out of the data folder
    // would be seen there.
    TempDir dir, outside;
    const std::string victim = outside.File("victim");
    WriteText(victim, "keep");
    const std::string lockPath = dir.File(DataFolderLock::kFileName);
    // Some obstacles need rights that an ordinary user lacks; the case is then skipped and not
    // counted as passed.
    if (!GetParam().make(lockPath, victim)) GTEST_SKIP() << "not possible for this user";

    DataFolderLock lock, second;
    std::string message;
    ASSERT_EQ(lock.Acquire(dir.path(), message), GetParam().expected) << message;
    EXPECT_EQ(ReadText(victim), "keep");
    // Opening a dangling link with the create flag would make its target, so the absence of that
    // file shows that the link was not followed.
    EXPECT_FALSE(std::filesystem::exists(outside.File("dangling")));
    if (GetParam().expected == Result::Locked) {
        EXPECT_TRUE(lock.held());
        // symlink_status looks at the name itself; plain status would follow a link to a regular
        // file and accept it.
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(lockPath)));
        EXPECT_EQ(ReadText(lockPath), std::to_string(::getpid()) + "\n");
        // The second game meets the replacement file and must find it locked, just like an
        // ordinary one.
        EXPECT_EQ(second.Acquire(dir.path(), message), Result::HeldByAnother) << message;
    } else {
        EXPECT_FALSE(lock.held());
        EXPECT_NE(message.find(lockPath), std::string::npos) << message;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DataFolderHostileLock,
    ::testing::Values(HostileLock{"Symlink",
                                  [](const std::string& lock, const std::string& victim) {
                                      std::filesystem::create_symlink(victim, lock);
                                      return true;
                                  },
                                  Result::Locked},
                      HostileLock{"DanglingSymlink",
                                  [](const std::string& lock, const std::string& victim) {
                                      // The target lies beside the victim, outside the data
                                      // folder, where the test looks for it afterwards.
                                      std::filesystem::create_symlink(
                                          std::filesystem::path(victim).parent_path() / "dangling", lock);
                                      return true;
                                  },
                                  Result::Locked},
                      HostileLock{"Fifo",
                                  [](const std::string& lock, const std::string&) {
                                      // Opening a FIFO for one direction normally waits for the
                                      // other end, so a careless open would hang the game here.
                                      return ::mkfifo(lock.c_str(), 0600) == 0;
                                  },
                                  Result::Locked},
                      HostileLock{"AnotherUsersFile",
                                  [](const std::string& lock, const std::string&) {
                                      WriteText(lock, "1\n");
                                      // Giving a file away needs privilege, so for an ordinary
                                      // user this returns false and the case is skipped.
                                      return ::chown(lock.c_str(), 65534, 65534) == 0;
                                  },
                                  Result::Locked},
                      HostileLock{"Directory",
                                  [](const std::string& lock, const std::string&) {
                                      return std::filesystem::create_directory(lock);
                                  },
                                  Result::Failed}),
    [](const auto& param) { return std::string(param.param.name); });

// Two games replacing the same bad lock at once: exactly one of them gets it.
TEST(DataFolderLock, TwoGamesReplacingOneSymlinkNeverBothLock) {
    // The outcome depends on timing, so the race is run twenty times, each in a fresh folder.
    for (int round = 0; round < 20; ++round) {
        TempDir dir;
        std::filesystem::create_symlink(dir.File("nowhere"), dir.File(DataFolderLock::kFileName));
        // One pipe starts the children together, one carries their results back, and one keeps
        // them alive until both have tried. Without the last, the first could lock and exit before
        // the second tried, and both would report success.
        int go[2], results[2], release[2];
        ASSERT_EQ(::pipe(go), 0);
        ASSERT_EQ(::pipe(results), 0);
        ASSERT_EQ(::pipe(release), 0);
        pid_t children[2];
        for (pid_t& child : children) {
            child = ::fork();
            ASSERT_GE(child, 0);
            // The child closes its copy of the release pipe's writing end; otherwise the read
            // further down would never see the end of the pipe when the parent closes its own.
            if (child == 0) {
                ::close(release[1]);
                char c;
                if (::read(go[0], &c, 1) != 1) ::_exit(9);
                DataFolderLock lock;
                std::string message;
                // The result travels as one digit, '0' plus the enum's value.
                c = static_cast<char>('0' + static_cast<int>(lock.Acquire(dir.path(), message)));
                if (::write(results[1], &c, 1) != 1) ::_exit(9);
                // Holds it until both have tried.
                [[maybe_unused]] const ssize_t ended = ::read(release[0], &c, 1);
                ::_exit(0);
            }
        }
        ::close(release[0]);
        // One byte for each child, written at once, so that both leave their read at nearly the
        // same moment.
        ASSERT_EQ(::write(go[1], "gg", 2), 2);
        char got[2] = {};
        for (char& result : got) ASSERT_EQ(::read(results[0], &result, 1), 1);
        ::close(release[1]);
        for (pid_t child : children) ::waitpid(child, nullptr, 0);
        for (int fd : {go[0], go[1], results[0], results[1]}) ::close(fd);
        const std::string both(got, 2);
        // The digits arrive in the order the children finish, so either order is right, while "00"
        // would mean that both hold the folder.
        EXPECT_TRUE(both == "01" || both == "10")
            << "round " << round << ": " << both << " (0 locked, 1 held by another, 2 failed)";
    }
}

// A data folder this user cannot write (as root, played as another user): two games are still kept
// apart, on a read-only descriptor of the lock file or of the folder itself.
TEST(DataFolderLock, AReadOnlyFolderStillKeepsTwoGamesApart) {
    for (const bool withLockFile : {false, true}) {
        SCOPED_TRACE(withLockFile ? "a lock file of another user's there" : "no lock file");
        TempDir dir;
        if (withLockFile) WriteText(dir.File(DataFolderLock::kFileName), "1\n");
        const bool root = ::geteuid() == 0;
        // Root ignores permission bits, so as root the folder stays root's and the child becomes
        // another user; otherwise the test takes away its own right to write.
        ASSERT_EQ(::chmod(dir.path().c_str(), root ? 0755 : 0500), 0);
        if (withLockFile && !root) GTEST_SKIP() << "another user's file needs root to make";
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The group goes first, because after setuid the process no longer has the right to
            // change it.
            if (root && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(10);
            DataFolderLock first, second;
            std::string message;
            // The same three steps as between two ordinary games, each with its own exit code so
            // the parent can tell which one failed.
            if (first.Acquire(dir.path(), message) != Result::Locked) ::_exit(11);
            if (second.Acquire(dir.path(), message) != Result::HeldByAnother) ::_exit(12);
            first.Release();
            if (second.Acquire(dir.path(), message) != Result::Locked) ::_exit(13);
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ::chmod(dir.path().c_str(), 0700);
        // A child ended by a signal has no exit code, so this is checked before the code is read.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "10: cannot drop root, 11: not locked, 12: not kept apart, "
                                             "13: not released";
        // The folder's content must be unchanged: no lock file appears where there was none, and
        // one that was there is not removed.
        EXPECT_EQ(std::filesystem::exists(dir.File(DataFolderLock::kFileName)), withLockFile);
    }
}

}  // namespace
}  // namespace tapway
