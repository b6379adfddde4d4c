/*
 * Tests the layer beneath the store, which encodes, writes, loads and tidies up the save file, on
 * real files in temporary folders. Save returns an error or nothing, so ASSERT_FALSE around it
 * means success. Load returns a record with a status that separates a missing file, contents that
 * do not decode (Unreadable) and contents that could not be obtained (NotRead). Another group
 * holds saving to all or nothing: after a failed, concurrent or killed save, the path must still
 * lead to a complete record.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <random>
#include <string>

#include "game/core/DataEncrypter.h"
#include "game/core/SaveFile.h"
#include "game/core/SaveGame.h"
#include "tests/game/core/SaveTestSupport.h"

namespace tapway {
namespace {

using Status = save_game::LoadResult::Status;
using testing::BadFile;
using testing::FullRecord;
using testing::ReadText;
using testing::TempDir;
using testing::WriteText;

TEST(SaveGame, DefaultAndFullRecordsRoundTrip) {
    TempDir dir;
    const std::string path = save_file::PathIn(dir.path());
    EXPECT_EQ(path, dir.path() + "/GameData_001.txt");
    // The second record is saved over the first, so replacing an existing file is covered as well.
    for (const GlobalData& record : {GlobalData{}, FullRecord()}) {
        ASSERT_FALSE(save_game::Save(path, record));
        const auto loaded = save_game::Load(path);
        ASSERT_EQ(loaded.status, Status::Loaded) << loaded.error;
        EXPECT_EQ(loaded.record, record);
        EXPECT_TRUE(loaded.notes.empty());
    }
    // The final dot in the prefix leaves out the save itself and matches only names derived from
    // it, such as temporaries.
    EXPECT_TRUE(testing::NamesStartingWith(dir.path(), "GameData_001.txt.").empty());
}

TEST(SaveGame, FileIsOneLineOfBase64OverTheUtf16DeclaredDocument) {
    TempDir dir;
    const std::string path = dir.File("GameData_001.txt");
    ASSERT_FALSE(save_game::Save(path, GlobalData{}));
    const std::string text = ReadText(path);
    // The permitted characters include no line break, so this also proves that the file is a
    // single line.
    EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    const std::string plain = DataEncrypter::Decrypt(text);
    // The declaration says utf-16, yet the decrypted string holds one byte for each of these
    // characters; the reader must not take the declaration at its word.
    EXPECT_TRUE(plain.starts_with("<?xml version=\"1.0\" encoding=\"utf-16\"?>\n<string>{\"SoundValue\":1,"));
    EXPECT_TRUE(plain.ends_with("\"Character_06_ADS_Complete\":0}</string>"));
}

TEST(SaveGame, MissingFileGivesDefaults) {
    TempDir dir;
    const auto loaded = save_game::Load(dir.File("GameData_001.txt"));
    // A missing file has a status of its own, as it is the normal state on a first start and not
    // an error.
    EXPECT_EQ(loaded.status, Status::Missing);
    EXPECT_EQ(loaded.record, GlobalData{});
}

TEST(SaveGame, ReadsBase64OverSeveralLinesAndAfterAByteOrderMark) {
    const std::string text = save_game::Encode(FullRecord());
    std::string wrapped;
    // Wraps the text at 76 characters with CR LF; substr shortens the last piece by itself when
    // fewer remain.
    for (size_t i = 0; i < text.size(); i += 76) wrapped += text.substr(i, 76) + "\r\n";
    std::string utf16 = "\xFF\xFE";
    // Writes UTF-16 in little-endian order, to match the mark FF FE: each ASCII character is
    // followed by a zero byte. The braces build a string of two characters, where a literal would
    // end at the zero.
    for (char c : text) utf16 += std::string{c, '\0'};

    for (const std::string& variant : {wrapped, "\xEF\xBB\xBF" + text, utf16, text + "\n"}) {
        std::vector<std::string> notes;
        EXPECT_EQ(save_game::Decode(variant, notes), FullRecord());
    }
}

class SaveGameUnreadable : public ::testing::TestWithParam<BadFile> {};

TEST_P(SaveGameUnreadable, LeavesDefaultsAndTheFileUntouched) {
    TempDir dir;
    const std::string path = dir.File("GameData_001.txt");
    const std::string text = GetParam().text;
    WriteText(path, text);
    const auto loaded = save_game::Load(path);
    EXPECT_EQ(loaded.status, Status::Unreadable);
    EXPECT_FALSE(loaded.error.empty());
    EXPECT_EQ(loaded.record, GlobalData{});
    // Loading only reports the problem. Moving the file aside is left to the store, so the bytes
    // must still be there.
    EXPECT_EQ(ReadText(path), text);
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveGameUnreadable, ::testing::ValuesIn(testing::BadSaveFiles()),
                         [](const auto& param) { return std::string(param.param.name); });

// A read that fails (an I/O error, which root meets too) must not pass for an undecodable file, or the
// store would move the player's record aside.
TEST(SaveGame, AReadErrorIsNotAnUndecodableFile) {
    TempDir dir;
    const std::string path = dir.File("GameData_001.txt");
    // A regular file by its type and size whose first read fails with EIO.
    std::filesystem::create_symlink("/proc/self/mem", path);
    // The path leads to something that opens but cannot be read, so there are no contents to judge
    // and the status must be NotRead.
    const auto loaded = save_game::Load(path);
    EXPECT_EQ(loaded.status, Status::NotRead);
    EXPECT_NE(loaded.error.find("cannot read " + path), std::string::npos) << loaded.error;
}

class SaveGameNotRead : public ::testing::TestWithParam<const char*> {};

// The type and size have to be checked before reading: a FIFO with no writer would block and
// /dev/zero would never end. /dev/null is refused too, although reading it would merely look like
// an empty file.
TEST_P(SaveGameNotRead, SpecialFilesAreRefusedAtOnceAndLeftInPlace) {
    TempDir dir;
    const std::string path = dir.File("GameData_001.txt");
    const std::string kind = GetParam();
    if (kind == "fifo") {
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    }
    if (kind == "dev-zero") std::filesystem::create_symlink("/dev/zero", path);
    if (kind == "dev-null") std::filesystem::create_symlink("/dev/null", path);
    if (kind == "directory") std::filesystem::create_directory(path);
    // One byte over the limit, the smallest size that must be refused.
    if (kind == "too-large") WriteText(path, std::string(save_file::kMaxFileBytes + 1, 'A'));
    const auto loaded = save_game::Load(path);
    EXPECT_EQ(loaded.status, Status::NotRead) << loaded.error;
    EXPECT_NE(loaded.error.find(path), std::string::npos) << loaded.error;
    // symlink_status looks at the link itself, so this checks that the entry is still there
    // without touching its target.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(path)));
    if (kind == "too-large") {
        EXPECT_NE(loaded.error.find("larger than 1024 KB"), std::string::npos) << loaded.error;
    } else {
        EXPECT_NE(loaded.error.find(", not a file"), std::string::npos) << loaded.error;
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, SaveGameNotRead,
                         ::testing::Values("fifo", "dev-zero", "dev-null", "directory", "too-large"),
                         [](const auto& param) {
                             std::string name = param.param;
                             // GoogleTest accepts only letters, digits and underscores in
                             // parameter names, so "dev-zero" becomes "devzero".
                             std::erase(name, '-');
                             return name;
                         });

TEST(SaveGame, EmptyElementTextLeavesDefaults) {
    std::vector<std::string> notes;
    // A well-formed wrapper with no record inside decodes to defaults and does not count as
    // damage.
    EXPECT_EQ(save_game::Decode(DataEncrypter::Encrypt(DataEncrypter::Serialize("")), notes), GlobalData{});
}

TEST(SaveGame, FailedWriteKeepsThePreviousFile) {
    TempDir dir;
    const std::string path = dir.File("GameData_001.txt");
    ASSERT_FALSE(save_game::Save(path, FullRecord()));
    const std::string before = ReadText(path);

    {
        // The disk fills up half-way through the write.
        testing::FileSizeLimit limit(before.size() / 2);
        // The attempt stops at half the size of the existing save, so it breaks off after some
        // bytes have been written.
        const auto error = save_game::Save(path, GlobalData{});
        ASSERT_TRUE(error);
        // The error names a temporary file beside the save, which shows that the save itself had
        // not been opened for writing when the failure came.
        EXPECT_NE(error->find("cannot write " + path + ".tmp-"), std::string::npos) << *error;
    }
    EXPECT_EQ(ReadText(path), before);
    EXPECT_EQ(save_game::Load(path).record, FullRecord());
    // Without a final dot the prefix matches the save as well; finding it alone means that the
    // partial temporary was removed.
    EXPECT_EQ(testing::NamesStartingWith(dir.path(), "GameData_001.txt"),
              std::vector<std::string>{"GameData_001.txt"});
}

// Whatever sits at the save's name or at a temporary name is replaced or passed by, never written
// through: the file a symlink points at keeps its contents.
TEST(SaveGame, NeverWritesThroughASymlink) {
    // Covers a link at the save's own name, where renaming replaces the link, and links at two
    // names that a predictable temporary might use.
    for (const char* at : {"GameData_001.txt", "GameData_001.txt.tmp", "GameData_001.txt.tmp-"}) {
        SCOPED_TRACE(at);
        TempDir dir, outside;
        const std::string victim = outside.File("victim.txt");
        WriteText(victim, "keep");
        std::filesystem::create_symlink(victim, dir.File(at));
        const std::string path = dir.File("GameData_001.txt");
        ASSERT_FALSE(save_game::Save(path, FullRecord()));
        EXPECT_EQ(ReadText(victim), "keep");
        // The type is taken without following links, so a link left in place would fail here even
        // if its target held a good record.
        EXPECT_EQ(std::filesystem::symlink_status(path).type(), std::filesystem::file_type::regular);
        EXPECT_EQ(save_game::Load(path).record, FullRecord());
    }
}

// Two programs saving into one folder at once (two games, or a game and the save tool): every file a
// reader meets loads, and the last one is one writer's record whole.
TEST(SaveGame, TwoWritersAtOnceNeverLeaveABrokenFile) {
    TempDir dir;
    const std::string path = dir.File("GameData_001.txt");
    ASSERT_FALSE(save_game::Save(path, GlobalData{}));
    pid_t writers[2];
    for (int w = 0; w < 2; ++w) {
        // Each child leaves through _exit, which skips destructors; otherwise its copy of TempDir
        // could clean up the folder while the others still use it.
        writers[w] = ::fork();
        ASSERT_GE(writers[w], 0);
        if (writers[w] == 0) {
            GlobalData record = w == 0 ? FullRecord() : GlobalData{};
            for (int n = 0; n < 150; ++n) {
                // Gives the writers separate ranges, 0 to 149 and 1000 to 1149, so the number in a
                // file tells whose record it is.
                record.CurrencyPoints = w * 1000 + n;
                if (save_game::Save(path, record)) ::_exit(3);
            }
            ::_exit(0);
        }
    }
    int status[2] = {-1, -1};
    // -1 marks a writer not yet collected. The parent loads again and again until both have ended,
    // so many reads fall between or during their saves.
    for (int loads = 0; status[0] < 0 || status[1] < 0; ++loads) {
        const auto loaded = save_game::Load(path);
        ASSERT_EQ(loaded.status, Status::Loaded) << "load " << loads << ": " << loaded.error;
        for (int w = 0; w < 2; ++w) {
            int s = 0;
            // WNOHANG returns at once while the child is still running. A writer already collected
            // is skipped, because its process can be waited for only once.
            if (status[w] < 0 && ::waitpid(writers[w], &s, WNOHANG) == writers[w])
                status[w] = WIFEXITED(s) ? WEXITSTATUS(s) : 128;
        }
    }
    EXPECT_EQ(status[0], 0);
    EXPECT_EQ(status[1], 0);
    const GlobalData last = save_game::Load(path).record;
    // The last file is the final save of whichever writer finished last: 149 for writer 0 or 1 *
    // 1000 + 149 = 1149 for writer 1.
    EXPECT_TRUE(last.CurrencyPoints == 149 || last.CurrencyPoints == 1149) << last.CurrencyPoints;
    EXPECT_TRUE(testing::NamesStartingWith(dir.path(), "GameData_001.txt.").empty());
}

// Removal requires three things at once: a temporary's name, a regular file and enough age. The
// entries are set up so that each of the survivors fails one of them.
TEST(SaveFile, StaleTemporariesGoYoungOnesAndOtherFilesStay) {
    TempDir dir, outside;
    const std::string path = dir.File("GameData_001.txt");
    ASSERT_FALSE(save_game::Save(path, FullRecord()));
    WriteText(dir.File("GameData_001.txt.tmp-aaaaaa"), "half a save");
    WriteText(dir.File("GameData_001.txt.tmp-bbbbbb"), "half a save");
    WriteText(dir.File("GameData_001.txt.unreadable-1"), "kept aside");
    WriteText(outside.File("victim.txt"), "keep");
    std::filesystem::create_symlink(outside.File("victim.txt"), dir.File("GameData_001.txt.tmp-link"));
    std::filesystem::create_directory(dir.File("GameData_001.txt.tmp-folder"));
    EXPECT_EQ(save_file::RemoveStaleTemporaries(path, std::chrono::seconds(60)), 0) << "all are young";

    // Everything but one temporary is made two minutes old; the link itself, not what it points at.
    const std::time_t then = ::time(nullptr) - 120;
    // The two entries are the access and the modification time, in that order.
    const timespec twoMinutesAgo[2] = {{then, 0}, {then, 0}};
    for (const char* name :
         {"GameData_001.txt.tmp-aaaaaa", "GameData_001.txt.tmp-bbbbbb", "GameData_001.txt.unreadable-1",
          "GameData_001.txt.tmp-link", "GameData_001.txt.tmp-folder"})
        ASSERT_EQ(::utimensat(AT_FDCWD, dir.File(name).c_str(), twoMinutesAgo, AT_SYMLINK_NOFOLLOW), 0)
            << name;
    // Written after the others were aged, so it is only moments old and must be spared like a save
    // in progress.
    WriteText(dir.File("GameData_001.txt.tmp-cccccc"), "a save being written");

    // Only aaaaaa and bbbbbb go. The link and the folder are old and carry a temporary's name but
    // are not regular files, and the copy set aside has a different name.
    EXPECT_EQ(save_file::RemoveStaleTemporaries(path, std::chrono::seconds(60)), 2);
    EXPECT_EQ(testing::NamesStartingWith(dir.path(), "GameData_001.txt"),
              (std::vector<std::string>{"GameData_001.txt", "GameData_001.txt.tmp-cccccc",
                                        "GameData_001.txt.tmp-folder", "GameData_001.txt.tmp-link",
                                        "GameData_001.txt.unreadable-1"}));
    EXPECT_EQ(ReadText(outside.File("victim.txt")), "keep");
    EXPECT_EQ(save_game::Load(path).record, FullRecord());
}

TEST(SaveGame, WriteIntoAnUnwritableDirectoryFailsCleanly) {
    TempDir dir;
    // A folder that is a regular file stops root too; a read-only folder stops everyone else.
    const std::string notAFolder = dir.File("not-a-folder");
    WriteText(notAFolder, "x");
    ASSERT_TRUE(save_game::Save(notAFolder + "/GameData_001.txt", GlobalData{}));
    EXPECT_EQ(ReadText(notAFolder), "x");

    const std::string path = dir.File("GameData_001.txt");
    ASSERT_FALSE(save_game::Save(path, FullRecord()));
    if (::geteuid() != 0) {
        ::chmod(dir.path().c_str(), 0500);
        // Mode 0500 allows reading but no new entries, so the temporary cannot be created. The
        // mode is put back right after, so that the folder can be cleaned up.
        EXPECT_TRUE(save_game::Save(path, GlobalData{}));
        ::chmod(dir.path().c_str(), 0700);
    }
    EXPECT_EQ(save_game::Load(path).record, FullRecord());
}

TEST(SaveFile, DeleteTwiceAndMoveAside) {
    TempDir dir;
    const std::string path = dir.File("GameData_001.txt");
    WriteText(path, "broken");
    // Returns the new path when the move succeeds; the test follows that path and does not assume
    // a name.
    const auto first = save_file::MoveAside(path);
    ASSERT_TRUE(first);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(ReadText(*first), "broken");
    EXPECT_TRUE(first->starts_with(path + "."));

    WriteText(path, "broken again");
    // The first copy still occupies its name, so a new one must be found; reusing it would destroy
    // the older copy.
    const auto second = save_file::MoveAside(path);
    ASSERT_TRUE(second);
    EXPECT_NE(*second, *first);
    EXPECT_EQ(ReadText(*first), "broken");
    EXPECT_EQ(ReadText(*second), "broken again");

    WriteText(path, "x");
    EXPECT_FALSE(save_file::Delete(path));
    // Deleting a file that is already gone also counts as success, so a reset may be repeated.
    EXPECT_FALSE(save_file::Delete(path));
    EXPECT_FALSE(std::filesystem::exists(path));
}

// A process that saves in a loop is killed at random moments; what it leaves must always load.
TEST(SaveGame, KillDuringSavingLeavesALoadableFile) {
    TempDir dir;
    const std::string path = dir.File("GameData_001.txt");
    ASSERT_FALSE(save_game::Save(path, GlobalData{}));
    // The fixed seed repeats the same delays in each run, though the moment within a save still
    // depends on scheduling.
    std::mt19937 random(12345);
    int lastSeen = 0;
    for (int round = 0; round < 25; ++round) {
        // The child reports its first finished save through this pipe, so the kill cannot come
        // before it has begun saving.
        int started[2];
        ASSERT_EQ(::pipe(started), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(started[0]);
            GlobalData record = FullRecord();
            // The child has its own copy of lastSeen from the fork and counts on from there, so
            // each number it writes is new.
            for (int32_t n = lastSeen + 1;; ++n) {
                record.CurrencyPoints = n;
                if (save_game::Save(path, record)) ::_exit(3);
                // Reports only once, after the first save has succeeded.
                if (n == lastSeen + 1 && ::write(started[1], "s", 1) != 1) ::_exit(4);
            }
        }
        ::close(started[1]);
        char signal = 0;
        // The parent has closed its own writing end, so if the child dies early this read returns
        // 0 and fails the test, where it would otherwise wait for ever.
        ASSERT_EQ(::read(started[0], &signal, 1), 1) << "the saving process never saved";
        ::close(started[0]);
        ::usleep(std::uniform_int_distribution<useconds_t>(0, 20000)(random));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // A child that left through exit code 3 or 4 was not killed, which would mean that a save
        // or the report had failed.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving process stopped by itself";

        const auto loaded = save_game::Load(path);
        ASSERT_EQ(loaded.status, Status::Loaded) << "round " << round << ": " << loaded.error;
        // Only the counter may differ from the full record; a mixture of two saves or a truncated
        // one would show in the other fields.
        GlobalData expected = FullRecord();
        expected.CurrencyPoints = loaded.record.CurrencyPoints;
        EXPECT_EQ(loaded.record, expected);
        // If the last round ended at 40, this child had saved 41 before it reported, so at least
        // 41 must be found. An older number would mean that a finished save was lost.
        EXPECT_GT(loaded.record.CurrencyPoints, lastSeen);
        lastSeen = loaded.record.CurrencyPoints;
    }
}

}  // namespace
}  // namespace tapway
