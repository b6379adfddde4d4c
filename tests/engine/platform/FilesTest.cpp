/*
 * Checks reading of game resources through directory, package and memory backends, and reading,
 * writing and appending of user files, on real folders made for the purpose. The tests lay out
 * files, symlinks, FIFOs and folders, then compare contents, error texts and permission bits. A
 * backend turns a relative path into a stream, which ReadAll drains up to a size cap, and
 * Resources puts one shared backend in front of its callers. The user-file functions take full
 * paths and report failure by status, message or null. Symlinks, FIFOs and mode bits tie the tests
 * to a POSIX system.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/Resources.h"
#include "engine/platform/Files.h"
#include "tests/support/TempDir.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Each named folder is this run's own.
class TempDir : public tapway::testing::TempDir {
  public:
    // The name keeps folders apart within one test, where several may exist at once.
    explicit TempDir(const std::string& name) : tapway::testing::TempDir("tapway-files-" + name) {}
};

// Missing parent folders are made first, since opening a file for writing does not create them.
// The stream is a temporary, so the file is flushed and closed when the statement ends and can be
// read straight away.
void Put(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Gives an empty string for a file that cannot be opened, so callers compare with text that is not
// empty.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Sorted because a directory is listed in no particular order. Hidden entries are included, so a
// leftover temporary file shows up whatever its name.
std::vector<std::string> Names(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

// A parent part is refused wherever it stands: "Levels/.." would still lie within the root, yet it
// is turned down like "../x". The backslash row is refused too, so the rule does not depend on the
// platform's separator.
TEST(ResourcePaths, OnlyRelativePathsWithoutParentParts) {
    struct Case {
        const char* path;
        bool ok;
    } cases[] = {
        {"Levels/World_01/Chapter_01.json", true},
        {"fonts/DejaVuSans.ttf", true},
        {"a", true},
        {"", false},
        {"/etc/passwd", false},
        {"../x", false},
        {"Levels/../../x", false},
        {"Levels/..", false},
        {"Levels\\..\\x", false},
        {"..", false},
    };
    for (const Case& c : cases) EXPECT_EQ(files::IsResourcePath(c.path), c.ok) << c.path;
    // The length is given because a plain C string would end at the zero byte and be checked as
    // "a", which is a valid path.
    EXPECT_FALSE(files::IsResourcePath(std::string_view("a\0b", 3)));
}

TEST(DirectoryBackend, ReadsStreamsAndRefusesWhatIsNotAFileInTheFolder) {
    TempDir dir("dir");
    TempDir outside("outside");
    Put(dir / "res/texts/en.json", "{\"texts\":{}}");
    Put(dir / "res/inner.txt", "inner");
    Put(outside / "secret.txt", "secret");
    // A folder with a file's name: it exists, so the refusal must come from its kind.
    fs::create_directories(dir / "res/Levels/World_01/Chapter_01.json");
    // One link leads out directly; the next is a folder link, so the path that leaves through it
    // looks ordinary up to its last part.
    fs::create_symlink(outside / "secret.txt", dir / "res/escape.txt");
    fs::create_symlink(outside.path(), dir / "res/escapedir");
    fs::create_symlink(dir / "res/inner.txt", dir / "res/alias.txt");
    // A sibling whose name starts with the folder's: inside by a string prefix, outside by its path.
    Put(dir / "res-evil/secret.txt", "secret");
    fs::create_symlink(dir / "res-evil/secret.txt", dir / "res/sibling.txt");
    fs::create_symlink(dir / "res-evil", dir / "res/siblingdir");
    // Opening a FIFO for reading normally waits for a writer. None exists here, so a backend that
    // simply opened it would hang the test.
    ASSERT_EQ(::mkfifo((dir / "res/fifo.json").c_str(), 0600), 0);

    // The root is the res folder, which leaves its sibling res-evil outside although both share a
    // parent.
    auto backend = files::DirectoryBackend(dir / "res");
    struct Case {
        const char* path;
        const char* bytes;  // null: refused
        const char* errorMentions;
    } cases[] = {
        {"texts/en.json", "{\"texts\":{}}", ""},
        {"alias.txt", "inner", ""},  // a symlink that stays inside is fine
        {"missing.json", nullptr, "not found"},
        {"Levels/World_01/Chapter_01.json", nullptr, "is a directory"},
        {"fifo.json", nullptr, "is a FIFO"},  // and it does not block
        {"escape.txt", nullptr, "out of the resource folder"},
        {"escapedir/secret.txt", nullptr, "out of the resource folder"},
        {"sibling.txt", nullptr, "out of the resource folder"},
        {"siblingdir/secret.txt", nullptr, "out of the resource folder"},
    };
    for (const Case& c : cases) {
        std::string error;
        auto stream = backend->Open(c.path, &error);
        if (c.bytes) {
            ASSERT_TRUE(stream) << c.path << ": " << error;
            // The "?" stands in for a failed read; no row expects it, so a failure cannot pass for
            // the right contents.
            EXPECT_EQ(files::ReadAll(*stream, 1024).value_or("?"), c.bytes) << c.path;
            // IsFile has to agree with Open, for the accepted rows here and for the refused ones
            // below.
            EXPECT_TRUE(backend->IsFile(c.path)) << c.path;
        } else {
            EXPECT_FALSE(stream) << c.path;
            // The message must give the reason as well as the path, so one refusal cannot be
            // mistaken for another.
            EXPECT_NE(error.find(c.errorMentions), std::string::npos) << c.path << ": " << error;
            EXPECT_NE(error.find(c.path), std::string::npos) << "names the file: " << error;
            EXPECT_FALSE(backend->IsFile(c.path)) << c.path;
        }
    }
}

// A packaged game links the system's fonts instead of shipping copies; only the font folders are open.
TEST(DirectoryBackend, FollowsLinksIntoTheSystemFontFoldersOnly) {
    const fs::path font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // The test needs a real font in a system folder and is skipped on machines that lack it.
    if (!fs::is_regular_file(font)) GTEST_SKIP() << "needs fonts-dejavu-core";
    TempDir dir("fontlinks");
    fs::create_directories(dir / "res/fonts");
    fs::create_symlink(font, dir / "res/fonts/DejaVuSans.ttf");
    // Relative, as a package installs it, from two levels down.
    fs::create_symlink(fs::relative(font, dir / "res/fonts"), dir / "res/fonts/Relative.ttf");
    fs::create_symlink(font.parent_path(), dir / "res/dejavu");
    // The target lies inside an allowed folder but is itself a folder, so it is refused for its
    // kind and not for its place.
    fs::create_symlink("/usr/share/fonts/truetype", dir / "res/fonts/Folder.ttf");
    // The text begins with the font folder, but the three parent parts climb to the root and end
    // at /etc/passwd. A check on the link's text would let it through; the resolved path shows it
    // is outside.
    fs::create_symlink("/usr/share/fonts/../../../etc/passwd", dir / "res/fonts/Climb.ttf");
    fs::create_symlink("/etc/passwd", dir / "res/fonts/Passwd.ttf");
    // The name merely starts like the font folder's. Nothing is expected to exist there, so the
    // error is "not found" and not a complaint about the place.
    fs::create_symlink("/usr/share/fonts-evil/x.ttf", dir / "res/fonts/Prefix.ttf");
    fs::create_symlink("/usr/share/fonts/truetype/no-such-font.ttf", dir / "res/fonts/Missing.ttf");

    auto backend = files::DirectoryBackend(dir / "res");
    const std::uintmax_t size = fs::file_size(font);
    for (const char* path : {"fonts/DejaVuSans.ttf", "fonts/Relative.ttf", "dejavu/DejaVuSans.ttf"}) {
        std::string error;
        auto stream = backend->Open(path, &error);
        ASSERT_TRUE(stream) << path << ": " << error;
        // Comparing sizes is enough to show that the link was followed to the font without reading
        // it whole.
        EXPECT_EQ(stream->Size(), size) << path;
        EXPECT_TRUE(backend->IsFile(path)) << path;
    }
    struct Refused {
        const char* path;
        const char* errorMentions;
    } refused[] = {
        {"fonts/Folder.ttf", "is a directory"},
        {"fonts/Climb.ttf", "out of the resource folder"},
        {"fonts/Passwd.ttf", "out of the resource folder"},
        {"fonts/Prefix.ttf", "not found"},
        {"fonts/Missing.ttf", "not found"},
    };
    for (const Refused& r : refused) {
        std::string error;
        EXPECT_FALSE(backend->Open(r.path, &error)) << r.path;
        EXPECT_NE(error.find(r.errorMentions), std::string::npos) << r.path << ": " << error;
        EXPECT_FALSE(backend->IsFile(r.path)) << r.path;
    }
}

TEST(DirectoryBackend, StreamSeeksAndReadAllHonoursTheCap) {
    TempDir dir("seek");
    Put(dir / "data.bin", "0123456789");
    auto backend = files::DirectoryBackend(dir.path());
    // The error argument may be null when the caller does not want the message.
    auto stream = backend->Open("data.bin", nullptr);
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->Size(), 10u);
    EXPECT_TRUE(stream->Seek(7));
    char buf[8] = {};
    // Eight bytes are asked for and three are left after position 7, so three come back.
    EXPECT_EQ(stream->Read(buf, sizeof buf), 3u);
    EXPECT_EQ(std::string(buf, 3), "789");
    // Position 10 is the end, so 11 is refused and the stream stays where the last read left it.
    EXPECT_FALSE(stream->Seek(11));
    EXPECT_EQ(stream->Tell(), 10u);
    ASSERT_TRUE(stream->Seek(0));
    std::string error;
    // Ten bytes do not fit under a cap of 9, and the read fails instead of returning the first
    // nine.
    EXPECT_FALSE(files::ReadAll(*stream, 9, &error));
    EXPECT_NE(error.find("more than the 9"), std::string::npos) << error;
    // There is no seek in between: after the refusal the same stream still gives all ten bytes,
    // and a cap equal to the size is enough.
    EXPECT_EQ(files::ReadAll(*stream, 10).value_or(""), "0123456789");
}

TEST(PackageBackend, ReadsThroughRWops) {
    TempDir dir("package");
    Put(dir / "texts/en.json", "table");
    // A plain folder serves as the package here, so the test needs no packaged game.
    auto backend = files::PackageBackend(dir.path());
    auto stream = backend->Open("texts/en.json", nullptr);
    ASSERT_TRUE(stream);
    EXPECT_EQ(files::ReadAll(*stream, 100).value_or(""), "table");
    ASSERT_TRUE(stream->Seek(2));
    char c = 0;
    EXPECT_EQ(stream->Read(&c, 1), 1u);
    // Position 2 of "table", counting from 0.
    EXPECT_EQ(c, 'b');
    std::string error;
    EXPECT_FALSE(backend->Open("texts/none.json", &error));
    // The prefix tells which backend refused the path.
    EXPECT_NE(error.find("package:"), std::string::npos) << error;
}

// Both file backends keep their position and bounds the same way, whatever reads underneath.
class FileStreams : public testing::TestWithParam<bool> {
  protected:
    // The test parameter picks the backend: true for the package, false for the directory.
    std::unique_ptr<files::ResourceBackend> Backend(const TempDir& dir) const {
        return GetParam() ? files::PackageBackend(dir.path()) : files::DirectoryBackend(dir.path());
    }
};

TEST_P(FileStreams, ReadsAcrossTheEndAndRefusesSeeksPastIt) {
    // The two variants get different folder names, so neither can meet the other's files if they
    // run at the same time.
    TempDir dir(GetParam() ? "bounds-package" : "bounds-directory");
    Put(dir / "data.bin", "abcdef");
    auto backend = Backend(dir);
    auto stream = backend->Open("data.bin", nullptr);
    ASSERT_TRUE(stream);
    char buf[16] = {};
    EXPECT_EQ(stream->Read(buf, 4), 4u);
    EXPECT_EQ(stream->Tell(), 4u);
    // Sixteen bytes are asked for, but four of the six have already been read.
    EXPECT_EQ(stream->Read(buf, sizeof buf), 2u);  // only what is left
    EXPECT_EQ(std::string(buf, 2), "ef");
    EXPECT_EQ(stream->Read(buf, sizeof buf), 0u);
    // Reading at the end gives 0 bytes and is not an error, so a caller tells the end from a
    // failure by failed().
    EXPECT_FALSE(stream->failed()) << stream->error();
    ASSERT_TRUE(stream->Seek(6));  // the end itself is a place to be
    EXPECT_FALSE(stream->Seek(7));
    // A refused seek must not move the position.
    EXPECT_EQ(stream->Tell(), 6u);
    ASSERT_TRUE(stream->Seek(1));
    EXPECT_EQ(stream->Read(buf, 3), 3u);
    EXPECT_EQ(std::string(buf, 3), "bcd");
    EXPECT_EQ(stream->Tell(), 4u);
}

// Bool() runs the tests once with false and once with true; the function gives the runs readable
// names in place of numbers.
INSTANTIATE_TEST_SUITE_P(Backends, FileStreams, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& backend) {
                             return backend.param ? "Package" : "Directory";
                         });

TEST(MemoryBackend, ServesWhatWasAddedAndRemembersWhatWasAsked) {
    files::MemoryBackend memory;
    memory.Add("a/b.txt", "bee");
    auto stream = memory.Open("a/b.txt", nullptr);
    ASSERT_TRUE(stream);
    EXPECT_EQ(files::ReadAll(*stream, 3).value_or(""), "bee");
    std::string error;
    EXPECT_FALSE(memory.Open("a/c.txt", &error));
    EXPECT_EQ(error, "memory:a/c.txt not found");
    // A path is noted even when nothing was found, so a test can see what was asked for as well as
    // what was served.
    EXPECT_EQ(memory.opened(), (std::vector<std::string>{"a/b.txt", "a/c.txt"}));

    TempDir dir("memory");
    Put(dir / "x/y.txt", "why");
    ASSERT_TRUE(memory.AddDirectory(dir.path(), &error)) << error;
    // The file is known by its path relative to the added folder, not by its place on disk.
    EXPECT_TRUE(memory.IsFile("x/y.txt"));
}

TEST(Resources, LoadThroughTheChosenBackend) {
    auto memory = std::make_unique<files::MemoryBackend>();
    memory->Add("texts/en.json", "hello");
    // Resources takes ownership, so memory must not be used after this line. The backend is shared
    // by the whole process and would otherwise outlast the test.
    Resources::SetBackend(std::move(memory));
    EXPECT_EQ(Resources::LoadText("texts/en.json").value_or(""), "hello");
    EXPECT_TRUE(Resources::Exists("texts/en.json"));
    EXPECT_EQ(Resources::PathOf("texts/en.json"), "memory:texts/en.json");
    std::string error;
    // "hello" has five bytes, one over the cap.
    EXPECT_FALSE(Resources::LoadBytes("texts/en.json", 4, &error));
    EXPECT_NE(error.find("memory:texts/en.json"), std::string::npos) << error;
    // The rule for resource paths holds here too, whatever backend is set.
    EXPECT_FALSE(Resources::Open("../texts/en.json", &error));
    EXPECT_NE(error.find("not inside"), std::string::npos) << error;
    Resources::SetRoot({});
}

TEST(UserFiles, ReadRefusesWhatIsNotARegularFileAndCapsTheSize) {
    TempDir dir("read");
    Put(dir / "save.txt", "record");
    Put(dir / "big.txt", std::string(2000, 'x'));
    ASSERT_EQ(::mkfifo((dir / "fifo.txt").c_str(), 0600), 0);
    // This device never ends and reports no size, so a size check alone would not stop the read;
    // its kind has to be looked at.
    fs::create_symlink("/dev/zero", dir / "zero.txt");
    fs::create_symlink(dir / "save.txt", dir / "link.txt");
    fs::create_directories(dir / "folder.txt");
    Put(dir / "locked.txt", "x");
    ::chmod((dir / "locked.txt").c_str(), 0);
    // Permission bits do not hold root back, so the locked file is readable when the tests run as
    // root, and its row expects either outcome accordingly.
    const bool root = ::geteuid() == 0;

    struct Case {
        const char* name;
        files::ReadStatus status;
        const char* data;
    } cases[] = {
        {"save.txt", files::ReadStatus::Ok, "record"},
        {"link.txt", files::ReadStatus::Ok, "record"},
        {"missing.txt", files::ReadStatus::Missing, ""},
        {"fifo.txt", files::ReadStatus::NotRegular, ""},
        {"zero.txt", files::ReadStatus::NotRegular, ""},
        {"folder.txt", files::ReadStatus::NotRegular, ""},
        {"big.txt", files::ReadStatus::TooLarge, ""},
        {"locked.txt", root ? files::ReadStatus::Ok : files::ReadStatus::Failed, root ? "x" : ""},
    };
    for (const Case& c : cases) {
        // With a cap of 1000 the file of 2000 bytes is too large, while the short records fit.
        const files::ReadResult r = files::ReadUserFile(dir / c.name, 1000);
        EXPECT_EQ(r.status, c.status) << c.name << ": " << r.error;
        // On failure the data must be empty, so a caller cannot take part of a file for the whole.
        EXPECT_EQ(r.data, c.data) << c.name;
        if (c.status != files::ReadStatus::Ok) {
            EXPECT_NE(r.error.find(c.name), std::string::npos) << r.error;
        }
    }
    // The system's error number is kept beside the status, which lets a caller tell a missing
    // permission from other failures.
    EXPECT_EQ(files::ReadUserFile(dir / "locked.txt", 10).errorNumber, root ? 0 : EACCES);
}

TEST(UserFiles, AtomicWriteNeverFollowsASymlinkAndLeavesNoTemporaryFile) {
    TempDir dir("write");
    TempDir outside("write-outside");
    Put(outside / "victim.txt", "precious");
    fs::create_symlink(outside / "victim.txt", dir / "save.txt");

    // nullopt means success; a failure would be returned as its message. The link itself has to be
    // replaced by a regular file, leaving its target as it was.
    ASSERT_EQ(files::WriteUserFileAtomically(dir / "save.txt", "new"), std::nullopt);
    EXPECT_EQ(Slurp(outside / "victim.txt"), "precious");
    EXPECT_FALSE(fs::is_symlink(dir / "save.txt"));
    EXPECT_EQ(Slurp(dir / "save.txt"), "new");
    EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"save.txt"}));

    struct stat info {};
    ASSERT_EQ(::stat((dir / "save.txt").c_str(), &info), 0);
    // The mask drops the file type bits. 0600 lets the owner read and write and gives others
    // nothing.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // A write into a folder that is not there fails with a message and changes nothing.
    auto failure = files::WriteUserFileAtomically(dir / "nowhere/save.txt", "x");
    ASSERT_TRUE(failure);
    EXPECT_NE(failure->find("nowhere"), std::string::npos);
}

TEST(UserFiles, ConcurrentWritesEachUseTheirOwnTemporaryFile) {
    TempDir dir("concurrent");
    const std::string path = dir / "save.txt";
    // Both texts have the same length and one repeated letter, so a mixture of two writes would
    // match neither.
    const std::string a(100000, 'a'), b(100000, 'b');
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t)
        writers.emplace_back([&, t] {
            // Four threads write 25 times each to one path, two threads with each text. With a
            // shared temporary file they could overwrite or rename one another's half-written
            // data.
            for (int i = 0; i < 25; ++i)
                EXPECT_EQ(files::WriteUserFileAtomically(path, t % 2 ? a : b), std::nullopt);
        });
    for (auto& w : writers) w.join();
    const std::string result = Slurp(path);
    // Which thread finishes last is not fixed, so either text is right as long as it is whole.
    EXPECT_TRUE(result == a || result == b) << "an interleaved write left " << result.size() << " bytes";
    EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"save.txt"}));
}

TEST(UserFiles, AppendRefusesSymlinksAndSpecialFiles) {
    TempDir dir("append");
    TempDir outside("append-outside");
    Put(outside / "victim.txt", "precious");
    fs::create_symlink(outside / "victim.txt", dir / "link.log");
    ASSERT_EQ(::mkfifo((dir / "fifo.log").c_str(), 0600), 0);

    std::string error;
    // A link is refused here, while a plain read of a user file follows one: appending through it
    // would change a file somewhere else.
    EXPECT_EQ(files::OpenUserFileForAppend(dir / "link.log", &error), nullptr);
    EXPECT_NE(error.find("symlink"), std::string::npos) << error;
    // Opening a FIFO for writing would normally wait for a reader, so the call must return instead
    // of hanging.
    EXPECT_EQ(files::OpenUserFileForAppend(dir / "fifo.log", &error), nullptr);
    EXPECT_NE(error.find("FIFO"), std::string::npos) << error;
    EXPECT_EQ(Slurp(outside / "victim.txt"), "precious");

    auto log = files::OpenUserFileForAppend(dir / "game.log", &error);
    ASSERT_NE(log, nullptr) << error;
    EXPECT_TRUE(log->Append("one\n", &error)) << error;
    // The first log is closed before the file is opened again, so its bytes are on disk and
    // counted in the new size.
    log.reset();
    log = files::OpenUserFileForAppend(dir / "game.log");
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(log->size(), 4u) << "the size it opened with";
    EXPECT_TRUE(log->Append("two\n"));
    // Four bytes were there at opening and four more were appended, so the size counts both.
    EXPECT_EQ(log->size(), 8u);
    log.reset();
    EXPECT_EQ(Slurp(dir / "game.log"), "one\ntwo\n");
    struct stat info {};
    ASSERT_EQ(::stat((dir / "game.log").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(UserFiles, MakeUserDirectoryCreatesPrivateFolders) {
    TempDir dir("mkdir");
    std::string error;
    // The three levels are made in one call, as none of them exists beforehand.
    ASSERT_TRUE(files::MakeUserDirectory(dir / "a/b/c", &error)) << error;
    struct stat info {};
    ASSERT_EQ(::stat((dir / "a/b/c").c_str(), &info), 0);
    // A folder needs the execute bit to be entered, hence 0700 where files get 0600.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    Put(dir / "file", "x");
    // A regular file already has this name; its existence must not be taken for a ready folder.
    EXPECT_FALSE(files::MakeUserDirectory(dir / "file", &error));
}
