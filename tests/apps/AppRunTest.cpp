// The game run as a separate program, the way a player or a script starts it: quit signals, a second
// game on one data folder, bad input scripts, autoplay that cannot finish, a report that cannot be written.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION

#include "game/core/SaveGame.h"
#include "tests/game/core/SaveTestSupport.h"
#include "tests/support/PngPicture.h"

extern char** environ;

namespace tapway {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::ReadText;
using testing::TempDir;
using testing::WriteText;

struct Finished {
    int status = -1;  // the exit status, 128 + the signal for a killed game, -1 while it still runs
    std::string out, err;
};

class Game {
  public:
    // `env` entries (NAME=value) come on top of this process's environment.
    // `runner` (a program and its arguments) starts the game when given.
    Game(const TempDir& scratch, std::vector<std::string> args, std::vector<std::string> env = {},
         std::vector<std::string> runner = {})
        : scratch_(scratch) {
        const char* bin = std::getenv("TAPWAY_BIN_DIR");
        std::string program = std::string(bin ? bin : ".") + "/tapway";
        args.insert(args.begin(), program);
        if (!runner.empty()) {
            args.insert(args.begin(), runner.begin(), runner.end());
            program = "/usr/bin/" + runner.front();
        }
        std::vector<char*> argv;
        for (auto& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        name_ = std::to_string(count_++);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, Out().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, Err().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        std::vector<char*> envp;
        for (auto& entry : env) envp.push_back(entry.data());
        for (char** e = environ; *e; ++e) envp.push_back(*e);
        envp.push_back(nullptr);
        if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Game() {
        if (pid_ > 0 && !done_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    bool started() const { return pid_ > 0; }
    void Signal(int signalNumber) const { ::kill(pid_, signalNumber); }

    // Waits for the game to end; a game still running after `limit` is killed and reports -1.
    Finished Wait(std::chrono::milliseconds limit = 60s) {
        Finished result;
        const auto until = std::chrono::steady_clock::now() + limit;
        int status = 0;
        while (!done_) {
            const pid_t got = ::waitpid(pid_, &status, WNOHANG);
            if (got == pid_) {
                done_ = true;
                result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            } else if (std::chrono::steady_clock::now() > until) {
                break;
            } else {
                std::this_thread::sleep_for(10ms);
            }
        }
        result.out = ReadText(Out());
        result.err = ReadText(Err());
        return result;
    }

  private:
    std::string Out() const { return scratch_.File("stdout-" + name_); }
    std::string Err() const { return scratch_.File("stderr-" + name_); }

    const TempDir& scratch_;
    pid_t pid_ = -1;
    bool done_ = false;
    std::string name_;
    static inline int count_ = 0;
};

// True once `file` holds `text`, false if that does not happen within `limit`.
bool WaitForText(const std::string& file, const std::string& text, std::chrono::milliseconds limit = 60s) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (ReadText(file).find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

class AppRun : public ::testing::Test {
  public:
    void SetUp() override { fs::create_directory(Data()); }

    std::string Data() const { return scratch_.File("data"); }
    std::string Log() const { return Data() + "/tapway.log"; }
    std::string Save() const { return Data() + "/GameData_001.txt"; }
    std::string Lock() const { return Data() + "/tapway.lock"; }
    std::vector<std::string> Level(std::vector<std::string> more = {}) const {
        std::vector<std::string> args = {"--headless", "--world", "1",          "--chapter", "1",
                                         "--level",    "1",       "--data-dir", Data()};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }
    // Starts an endless headless run and waits until its gameplay scene is up.
    std::unique_ptr<Game> StartPlaying(std::vector<std::string> more = {}) {
        auto game = std::make_unique<Game>(scratch_, Level(std::move(more)));
        EXPECT_TRUE(game->started());
        EXPECT_TRUE(WaitForText(Log(), "Scene 'Gameplay' loaded")) << ReadText(Log());
        return game;
    }

    TempDir scratch_;
};

struct QuitSignal {
    const char* name;
    int number;
};

void PrintTo(const QuitSignal& s, std::ostream* out) { *out << s.name; }

class AppQuitSignal : public AppRun, public ::testing::WithParamInterface<QuitSignal> {};

// Ctrl-C, Ctrl-\, a closed terminal and a plain kill save the run like any quit; only SIGKILL loses it.
TEST_P(AppQuitSignal, EndsTheRunThroughTheSavingQuit) {
    GlobalData before;
    before.CurrencyPoints = 1234;
    ASSERT_FALSE(save_game::Save(Save(), before));
    // The run's language is kept in the record: a mark of the run's own progress.
    auto game = StartPlaying({"--language", "fa"});
    game->Signal(GetParam().number);
    const Finished end = game->Wait();
    EXPECT_EQ(end.status, 0) << end.err;
    EXPECT_NE(ReadText(Log()).find(std::string("Quitting on ") + GetParam().name), std::string::npos);
    const auto saved = save_game::Load(Save());
    ASSERT_EQ(saved.status, save_game::LoadResult::Status::Loaded) << saved.error;
    EXPECT_EQ(saved.record.CurrencyPoints, 1234);
    EXPECT_EQ(saved.record.LanguageIndex, 2) << "the run's progress was saved on the way out";
}

INSTANTIATE_TEST_SUITE_P(Signals, AppQuitSignal,
                         ::testing::Values(QuitSignal{"SIGTERM", SIGTERM}, QuitSignal{"SIGINT", SIGINT},
                                           QuitSignal{"SIGHUP", SIGHUP}, QuitSignal{"SIGQUIT", SIGQUIT}),
                         [](const auto& param) { return std::string(param.param.name); });

// The same in a rendered window (offscreen, with SDL's video up). The save on disk has the first level
// locked; every load unlocks it, so finding it unlocked shows the quit saved.
TEST_F(AppRun, QuitSignalsSaveInAWindowToo) {
    for (const int signalNumber : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signalNumber);
        GlobalData before;
        before.CurrencyPoints = 1234;
        before.LevelsLockState[0] = 0;
        ASSERT_FALSE(save_game::Save(Save(), before));
        std::vector<std::string> args = Level();
        args[0] = "--offscreen";
        // Mesa's driver leaks a few bytes that no suppression can name (see the GL tests).
        Game game(scratch_, args,
                  {"SDL_VIDEODRIVER=offscreen", "LP_NUM_THREADS=2", "ASAN_OPTIONS=detect_leaks=0"});
        ASSERT_TRUE(WaitForText(Log(), "Scene 'Gameplay' loaded")) << ReadText(Log());
        game.Signal(signalNumber);
        const Finished end = game.Wait();
        EXPECT_EQ(end.status, 0) << end.err;
        const auto saved = save_game::Load(Save());
        ASSERT_EQ(saved.status, save_game::LoadResult::Status::Loaded) << saved.error;
        EXPECT_EQ(saved.record.CurrencyPoints, 1234);
        EXPECT_EQ(saved.record.LevelsLockState[0], 1) << "saved on the way out";
        fs::remove(Log());
    }
}

// One game at a time on a data folder: a second one says so and exits 1 without touching the save, the
// log or the analytics; the lock goes with the process that held it, even a killed one.
TEST_F(AppRun, ASecondGameOnTheSameFolderRefusesToStart) {
    auto first = StartPlaying();
    const std::string logBefore = ReadText(Log());
    Game second(scratch_, Level({"--frames", "30"}));
    const Finished refused = second.Wait();
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("another game is running on the data folder " + Data()), std::string::npos)
        << refused.err;
    EXPECT_NE(refused.err.find("--data-dir"), std::string::npos) << refused.err;
    EXPECT_EQ(ReadText(Log()).substr(0, logBefore.size()), logBefore);
    EXPECT_EQ(ReadText(Log()).find("Scene 'Gameplay' loaded"),
              ReadText(Log()).rfind("Scene 'Gameplay' loaded"))
        << "the second game played nothing";

    first->Signal(SIGKILL);
    EXPECT_EQ(first->Wait().status, 128 + SIGKILL);
    Game third(scratch_, Level({"--frames", "30"}));
    const Finished after = third.Wait();
    EXPECT_EQ(after.status, 0) << after.err;
    EXPECT_EQ(save_game::Load(Save()).status, save_game::LoadResult::Status::Loaded);
}

// Two games crossing the analytics file's size limit once cut its history to a few lines; with the
// second game kept out, the first rotates the whole history into the old copy.
TEST_F(AppRun, AnAnalyticsHistoryCrossingItsRotationIsKeptWhole) {
    std::string history;
    const int lines = 5690;
    const size_t target = (1u << 20) - 60;  // the next event does not fit
    for (int i = 0; i < lines; ++i) {
        std::string line = "{\"time\":\"2026-12-01T00:00:00.000Z\",\"name\":\"History " + std::to_string(i) +
                           "\",\"parameters\":{\"pad\":\"";
        const size_t left = target - history.size() - (lines - i - 1) * (target / lines);
        line += std::string(left > line.size() + 4 ? left - line.size() - 4 : 0, 'x') + "\"}}\n";
        history += line;
    }
    ASSERT_LT(history.size(), size_t(1u << 20));
    WriteText(Data() + "/analytics.jsonl", history);
    GlobalData returning;  // past the tutorial: the tap starts the level
    returning.PlayedTutorial = 1;
    ASSERT_FALSE(save_game::Save(Save(), returning));
    const std::string script = scratch_.File("script");
    WriteText(script, "30 tap 270 480\n");

    Game first(scratch_, Level({"--input-script", script}));
    ASSERT_TRUE(WaitForText(Log(), "Scene 'Gameplay' loaded")) << ReadText(Log());
    Game second(scratch_, Level({"--input-script", script, "--frames", "300"}));
    EXPECT_EQ(second.Wait().status, 1);
    const std::string rotated = Data() + "/analytics.1.jsonl";
    EXPECT_TRUE(WaitForText(rotated, "History " + std::to_string(lines - 1)))
        << "the first game's run never started";
    first.Signal(SIGTERM);
    EXPECT_EQ(first.Wait().status, 0);

    EXPECT_EQ(ReadText(rotated), history);
    const std::string current = ReadText(Data() + "/analytics.jsonl");
    EXPECT_NE(current.find("\"name\":\"LevelStarted\""), std::string::npos) << current;
    EXPECT_EQ(current.find("History"), std::string::npos) << current;
}

// What a data folder can hold instead of a plain save, and how the game must treat it.
struct HostileFolder {
    const char* name;
    // Puts the condition in place around a folder whose save holds the player's record; returns the
    // exit status the game must end with, or -1 when the condition cannot be made here.
    int (*make)(AppRun& test);
    // Takes away a passing condition after the run (a permission), or nothing.
    void (*undo)(AppRun& test);
    // Saves: the game may save over the file (through its own temporary file). Unread: the save cannot
    // be read and stays as it was. Refused: the game refuses to start (its lock cannot be taken).
    // ReadOnly: the folder cannot be written, so nothing in it changes.
    enum Outcome { Saves, Unread, Refused, ReadOnly } outcome;
    // Arguments before the game's own (a program that runs it), none when empty.
    std::vector<std::string> (*runner)() = nullptr;
};

void PrintTo(const HostileFolder& c, std::ostream* out) { *out << c.name; }

class AppHostileDataFolder : public AppRun, public ::testing::WithParamInterface<HostileFolder> {
  public:
    std::string Victim() const { return scratch_.File("victim.txt"); }
    std::unique_ptr<Game> holder;  // a game already running on the folder
    // Starts the holder: the game under test must then be refused.
    int StartHolder() {
        holder = StartPlaying();
        return 1;
    }
};

// Whatever is in the data folder, the player's record survives a run of the game: it is left as it is,
// or saved over whole, and nothing outside the folder is written.
TEST_P(AppHostileDataFolder, ThePlayersRecordSurvivesARun) {
    GlobalData record = testing::FullRecord();
    record.CurrencyPoints = 4321;
    ASSERT_FALSE(save_game::Save(Save(), record));
    WriteText(Victim(), "keep");
    const int expected = GetParam().make(*this);
    if (expected < 0) GTEST_SKIP() << "not possible for this user";
    const auto type = fs::symlink_status(Save()).type();
    const std::string before = type == fs::file_type::regular ? ReadText(Save()) : std::string();

    std::vector<std::string> args = Level({"--frames", "120"});
    const auto outcome = GetParam().outcome;
    const std::string lockBefore =
        fs::is_regular_file(fs::symlink_status(Lock())) ? ReadText(Lock()) : std::string("none");
    Game game(scratch_, args, {}, GetParam().runner ? GetParam().runner() : std::vector<std::string>{});
    const Finished end = game.Wait(60s);
    EXPECT_EQ(end.status, expected) << end.err;
    if (GetParam().undo) GetParam().undo(*this);
    if (holder) {
        holder->Signal(SIGTERM);
        EXPECT_EQ(holder->Wait().status, 0);
    }

    EXPECT_EQ(ReadText(Victim()), "keep");
    EXPECT_FALSE(fs::exists(scratch_.File("dangling"))) << "a symlink at the lock was followed";
    if (outcome == HostileFolder::Saves) {
        const auto loaded = save_game::Load(Save());
        ASSERT_EQ(loaded.status, save_game::LoadResult::Status::Loaded) << loaded.error;
        EXPECT_EQ(loaded.record.CurrencyPoints, 4321);
        EXPECT_EQ(loaded.record.AllLevelStars, record.AllLevelStars);
    } else {
        EXPECT_EQ(fs::symlink_status(Save()).type(), type);
        if (type == fs::file_type::regular) {
            EXPECT_EQ(ReadText(Save()), before);
        }
        if (outcome == HostileFolder::Unread) {
            EXPECT_NE(ReadText(Log()).find("cannot be read"), std::string::npos) << ReadText(Log());
        } else if (outcome == HostileFolder::Refused) {
            EXPECT_NE(end.err.find("cannot be locked"), std::string::npos) << end.err;
            EXPECT_NE(end.err.find(Lock()), std::string::npos) << end.err;
        } else {
            EXPECT_EQ(fs::is_regular_file(fs::symlink_status(Lock())) ? ReadText(Lock()) : "none",
                      lockBefore);
        }
    }
    EXPECT_TRUE(testing::NamesStartingWith(Data(), "GameData_001.txt.unreadable").empty())
        << "nothing moved aside";
}

INSTANTIATE_TEST_SUITE_P(
    Conditions, AppHostileDataFolder,
    ::testing::Values(
        HostileFolder{
            "PermissionDenied",
            [](AppRun& test) { return ::geteuid() != 0 && ::chmod(test.Save().c_str(), 0) == 0 ? 0 : -1; },
            [](AppRun& test) { ::chmod(test.Save().c_str(), 0600); }, HostileFolder::Unread},
        HostileFolder{"ReadError",
                      [](AppRun& test) {
                          // A regular file by its type whose first read fails with EIO, for
                          // root too.
                          fs::remove(test.Save());
                          fs::create_symlink("/proc/self/mem", test.Save());
                          return 0;
                      },
                      nullptr, HostileFolder::Unread},
        HostileFolder{"Fifo",
                      [](AppRun& test) {
                          fs::remove(test.Save());
                          return ::mkfifo(test.Save().c_str(), 0600) == 0 ? 0 : -1;
                      },
                      nullptr, HostileFolder::Unread},
        HostileFolder{"SymlinkToADevice",
                      [](AppRun& test) {
                          fs::remove(test.Save());
                          fs::create_symlink("/dev/zero", test.Save());
                          return 0;
                      },
                      nullptr, HostileFolder::Unread},
        HostileFolder{"OverOneMegabyte",
                      [](AppRun& test) {
                          WriteText(test.Save(), ReadText(test.Save()) + std::string(1u << 20, ' '));
                          return 0;
                      },
                      nullptr, HostileFolder::Unread},
        HostileFolder{"ASecondGame",
                      [](AppRun& test) {
                          auto& self = static_cast<AppHostileDataFolder&>(test);
                          self.holder = self.StartPlaying();
                          return 1;
                      },
                      nullptr, HostileFolder::Saves},
        HostileFolder{"SymlinkedTemporaryNames",
                      [](AppRun& test) {
                          auto& self = static_cast<AppHostileDataFolder&>(test);
                          for (const char* name : {".tmp", ".tmp-", ".tmp-XXXXXX"})
                              fs::create_symlink(self.Victim(), test.Save() + name);
                          fs::create_symlink(self.Victim(), test.Data() + "/tapway.log");
                          return 0;
                      },
                      nullptr, HostileFolder::Saves},
        // A lock that is not a regular file of the player's is replaced by the first game,
        // never followed, and keeps a second one out; one that cannot be replaced stops the
        // game, as a held one does.
        HostileFolder{"LockIsASymlink",
                      [](AppRun& test) {
                          auto& self = static_cast<AppHostileDataFolder&>(test);
                          fs::create_symlink(self.Victim(), test.Lock());
                          return self.StartHolder();
                      },
                      nullptr, HostileFolder::Saves},
        HostileFolder{"LockIsADanglingSymlink",
                      [](AppRun& test) {
                          fs::create_symlink(fs::path(test.Data()).parent_path() / "dangling", test.Lock());
                          return static_cast<AppHostileDataFolder&>(test).StartHolder();
                      },
                      nullptr, HostileFolder::Saves},
        HostileFolder{"LockIsAFifo",
                      [](AppRun& test) {
                          if (::mkfifo(test.Lock().c_str(), 0600) != 0) return -1;
                          return static_cast<AppHostileDataFolder&>(test).StartHolder();
                      },
                      nullptr, HostileFolder::Saves},
        HostileFolder{"LockIsAnotherUsersFile",
                      [](AppRun& test) {
                          WriteText(test.Lock(), "1\n");
                          if (::chown(test.Lock().c_str(), 65534, 65534) != 0) return -1;
                          return static_cast<AppHostileDataFolder&>(test).StartHolder();
                      },
                      nullptr, HostileFolder::Saves},
        HostileFolder{"LockIsADirectory",
                      [](AppRun& test) {
                          fs::create_directory(test.Lock());
                          return 1;
                      },
                      nullptr, HostileFolder::Refused},
        // As root, played as another user who may read the folder but not write it.
        HostileFolder{"ReadOnlyFolder",
                      [](AppRun& test) {
                          if (::geteuid() == 0) {
                              fs::permissions(test.Data() + "/..", fs::perms(0755));
                              fs::permissions(test.Data(), fs::perms(0755));
                              fs::permissions(test.Save(), fs::perms(0644));
                          } else {
                              fs::permissions(test.Data(), fs::perms(0500));
                          }
                          return 0;
                      },
                      [](AppRun& test) {
                          fs::permissions(test.Data() + "/..", fs::perms(0700));
                          fs::permissions(test.Data(), fs::perms(0700));
                      },
                      HostileFolder::ReadOnly,
                      [] {
                          return ::geteuid() == 0
                                     ? std::vector<std::string>{"setpriv", "--reuid=65534", "--regid=65534",
                                                                "--clear-groups"}
                                     : std::vector<std::string>{};
                      }}),
    [](const auto& param) { return std::string(param.param.name); });

struct BadScript {
    const char* name;
    // Makes the script at `path`.
    void (*make)(const std::string& path);
    const char* mentions;  // besides the script's name; null when the name is what counts
};

void PrintTo(const BadScript& s, std::ostream* out) { *out << s.name; }

class AppBadInputScript : public AppRun, public ::testing::WithParamInterface<BadScript> {};

// Refused at once with status 2 and a message: never read without end, never waited on, never overflowed.
TEST_P(AppBadInputScript, StopsWithStatus2AndAMessage) {
    const std::string script = scratch_.File("script");
    GetParam().make(script);
    Game game(scratch_, Level({"--input-script", script, "--frames", "30"}));
    const Finished end = game.Wait(30s);
    EXPECT_EQ(end.status, 2) << end.err;
    EXPECT_NE(end.err.find("tapway: "), std::string::npos) << end.err;
    EXPECT_NE(end.err.find(GetParam().mentions ? GetParam().mentions : script.c_str()), std::string::npos)
        << end.err;
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, AppBadInputScript,
    ::testing::Values(
        BadScript{"DevZero", [](const std::string& path) { fs::create_symlink("/dev/zero", path); }, nullptr},
        BadScript{"Directory", [](const std::string& path) { fs::create_directory(path); }, nullptr},
        BadScript{"Fifo", [](const std::string& path) { ::mkfifo(path.c_str(), 0600); }, nullptr},
        BadScript{"HugeFrame", [](const std::string& path) { WriteText(path, "9223372036854775807 back\n"); },
                  "line 1: bad frame number"},
        BadScript{"Oversized",
                  [](const std::string& path) { WriteText(path, std::string((8u << 20) + 1, '\n')); },
                  "larger than"}),
    [](const auto& param) { return std::string(param.param.name); });

// A small replay of a level, starting from `record` (a line of JSON).
std::string ReplayText(const std::string& record, int frames = 30) {
    return "tapway-replay 1\ngame-version 0.1.0\nfixed-dt 0.016666666666666666\nseed 1\nworld 1\n"
           "chapter 1\nlevel 1\nchapters 1\nautoplay 0\nonline 0\nframes " +
           std::to_string(frames) + "\nrecord " + record + "\nevents\n";
}

// A starting record that is not JSON stops the replay with status 1 and the reason, never an abort.
TEST_F(AppRun, AReplayWithABrokenStartingRecordEndsWithStatus1) {
    const std::string replay = scratch_.File("broken.replay");
    WriteText(replay, ReplayText("{\"CurrencyPoints\":"));
    Game game(scratch_, {"--replay", replay});
    const Finished end = game.Wait(30s);
    EXPECT_EQ(end.status, 1) << end.err;
    EXPECT_NE(end.err.find("starting record"), std::string::npos) << end.err;
    EXPECT_NE(end.err.find("not valid JSON"), std::string::npos) << end.err;
}

// A replay's scratch folder goes under TMPDIR and leaves nothing there; one left by a killed replay
// (its lock free) goes at the next replay, while one a running replay holds stays.
TEST_F(AppRun, ReplayFoldersLiveUnderTmpdirAndStaleOnesGo) {
    const std::string tmp = scratch_.File("tmp");
    fs::create_directory(tmp);
    const std::string stale = tmp + "/tapway-replay-stale1", live = tmp + "/tapway-replay-live1";
    const std::string other = tmp + "/tapway-replay-notours";
    for (const std::string& dir : {stale, live}) {
        fs::create_directory(dir);
        WriteText(dir + "/tapway.lock", "1\n");
        WriteText(dir + "/GameData_001.txt", "x");
    }
    fs::create_symlink(scratch_.File("data"), other);
    const int held = ::open((live + "/tapway.lock").c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);

    const std::string replay = scratch_.File("small.replay");
    WriteText(replay, ReplayText("{\"CurrencyPoints\":5}"));
    Game game(scratch_, {"--replay", replay}, {"TMPDIR=" + tmp});
    const Finished end = game.Wait(60s);
    ::close(held);
    EXPECT_EQ(end.status, 0) << end.err;
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(live + "/GameData_001.txt"));
    EXPECT_TRUE(fs::is_symlink(other));
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(tmp)) left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"tapway-replay-live1", "tapway-replay-notours"}));
}

// A recorded run replays as it was recorded; the same recording with one tap moved by a frame does not,
// and the replay says at which frame it parts.
TEST_F(AppRun, ARecordedRunReplaysAndOneTapMovedByAFrameIsCaught) {
    const std::string recording = scratch_.File("run.replay");
    Game record(scratch_, {"--headless", "--autoplay", "--world", "1", "--chapter", "1", "--level", "1",
                           "--frames", "900", "--data-dir", Data(), "--record", recording});
    record.Wait(120s);
    const std::string text = ReadText(recording);
    ASSERT_NE(text.find("\ntrace\n"), std::string::npos) << text.substr(0, 400);
    ASSERT_NE(text.find(" waypoint "), std::string::npos) << "the run passed no waypoint";

    Game same(scratch_, {"--replay", recording});
    const Finished replayed = same.Wait(120s);
    EXPECT_EQ(replayed.status, 0) << replayed.err;

    // The tap that turned the runner at the first waypoint, and its release, one frame later.
    const size_t passed = text.find(" waypoint ", text.find("\ntrace\n"));
    ASSERT_NE(passed, std::string::npos);
    const size_t passedLine = text.rfind('\n', passed) + 1;
    const long long turnFrame = std::stoll(text.substr(passedLine, passed - passedLine));
    const size_t events = text.find("\nevents\n") + 8, trace = text.find("\ntrace\n");
    long long frame = -1;
    for (size_t at = text.find(" down ", events); at < trace; at = text.find(" down ", at + 1)) {
        const size_t line = text.rfind('\n', at) + 1;
        const long long f = std::stoll(text.substr(line, at - line));
        if (f <= turnFrame) frame = f;
    }
    ASSERT_GE(frame, 0) << "no tap before the first turn";
    std::string moved = text;
    for (const char* kind : {" down ", " up "}) {
        const std::string from = "\n" + std::to_string(frame + (kind[1] == 'u')) + kind;
        const std::string to = "\n" + std::to_string(frame + 1 + (kind[1] == 'u')) + kind;
        const size_t where = moved.find(from, events - 1);
        if (where != std::string::npos && where < trace) moved.replace(where, from.size(), to);
    }
    ASSERT_NE(moved, text);
    const std::string late = scratch_.File("late.replay");
    WriteText(late, moved);
    Game shifted(scratch_, {"--replay", late});
    const Finished parted = shifted.Wait(120s);
    EXPECT_EQ(parted.status, 1) << parted.err;
    EXPECT_NE(parted.err.find("parts from its recording at frame"), std::string::npos) << parted.err;
}

// A chapter with no level file: autoplay stops with status 1 after saving and writing its report.
TEST_F(AppRun, AutoplayOnAChapterWithoutLevelsEndsWithStatus1) {
    const char* resources = std::getenv("TAPWAY_RESOURCES");
    ASSERT_NE(resources, nullptr);
    const std::string copy = scratch_.File("resources");
    fs::copy(resources, copy, fs::copy_options::recursive);
    ASSERT_TRUE(fs::remove(copy + "/Levels/World_01/Chapter_02.json"));
    GlobalData before;
    before.CurrencyPoints = 77;
    ASSERT_FALSE(save_game::Save(Save(), before));

    const std::string report = scratch_.File("report.json");
    Game game(scratch_, {"--headless", "--autoplay", "--world", "1", "--chapter", "2", "--data-dir", Data(),
                         "--resources", copy, "--report", report, "--language", "ar"});
    const Finished end = game.Wait();
    EXPECT_EQ(end.status, 1) << end.err;
    EXPECT_NE(end.err.find("has no level to play"), std::string::npos) << end.err;
    EXPECT_NE(ReadText(report).find("\"finished\": false"), std::string::npos) << ReadText(report);
    const auto saved = save_game::Load(Save());
    EXPECT_EQ(saved.record.CurrencyPoints, 77);
    EXPECT_EQ(saved.record.LanguageIndex, 1) << "saved on the way out";
}

// The start-up scene is there for the launch's first frame, which hides the logo; the second shows it (no
// empty frame goes before the scene).
TEST_F(AppRun, TheLogoIsOnTheScreenFromTheSecondFrame) {
    const std::string frames = scratch_.File("frames");
    // Mesa's driver leaks a few bytes that no suppression can name (see the GL tests).
    Game game(scratch_,
              {"--offscreen", "--window", "320x180", "--frames", "2", "--data-dir", Data(),
               "--screenshot-every", "1", frames},
              {"SDL_VIDEODRIVER=offscreen", "ASAN_OPTIONS=detect_leaks=0"});
    const Finished end = game.Wait();
    ASSERT_EQ(end.status, 0) << end.err;
    // The middle of the screen (a debug build's panel sits in a corner from the first frame on).
    const auto middle = [](const std::string& path) {
        const engine::test_support::PngPicture picture = engine::test_support::LoadPng(path);
        EXPECT_FALSE(picture.rgb.empty()) << path;
        return picture.rgb.empty() ? std::array<int, 3>{} : picture.At(picture.width / 2, picture.height / 2);
    };
    const std::array<int, 3> black{0, 0, 0};
    EXPECT_EQ(middle(frames + "/frame_000001.png"), black);
    EXPECT_NE(middle(frames + "/frame_000002.png"), black);
}

// A chapter played through whose report cannot be written: status 1, and the error said once.
TEST_F(AppRun, AnUnwritableReportFailsTheRunAndIsLoggedOnce) {
    const std::string blocker = scratch_.File("not-a-folder");
    WriteText(blocker, "x");
    Game game(scratch_, {"--headless", "--autoplay", "--world", "1", "--chapter", "1", "--data-dir", Data(),
                         "--report", blocker + "/report.json"});
    const Finished end = game.Wait(120s);
    EXPECT_EQ(end.status, 1) << end.err;
    EXPECT_EQ(end.err.find("autoplay did not finish"), std::string::npos) << "the chapter itself was played";
    const std::string log = ReadText(Log());
    const size_t first = log.find("Autoplay report not written");
    ASSERT_NE(first, std::string::npos) << log;
    EXPECT_EQ(log.find("Autoplay report not written", first + 1), std::string::npos) << log;
    EXPECT_EQ(ReadText(blocker), "x");
}

}  // namespace
}  // namespace tapway
