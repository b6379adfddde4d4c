// The 720 levels the build writes: every chapter file present and well formed, every road keeping the
// generator's rules, difficulty rising, and the generator program giving the same bytes every run.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/core/Resources.h"
#include "game/gameplay/levels/LevelLayoutJson.h"
#include "game/tools/LevelCatalogue.h"
#include "tests/game/tools/RoadCheck.h"

// POSIX has the program declare this itself. It is handed to posix_spawn so that the generator
// runs with the test's own environment.
extern char** environ;

namespace tapway {
namespace {

namespace fs = std::filesystem;

// Reads in binary so that comparisons see the exact bytes. A file that cannot be opened gives an
// empty string, which makes the searches in a log fail rather than stop the test.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string BuiltResources() {
    const char* dir = std::getenv("TAPWAY_RESOURCES");
    return dir ? dir : "";
}

// Figures of one chapter. All but the speed are averages per level, which lets chapters be
// compared with each other.
struct ChapterFigures {
    float speed = 0;
    double moves = 0, forwardCells = 0, runs = 0, specials = 0;
};

TEST(Catalogue, BuiltChaptersHoldPlayableRisingLevels) {
    const std::string saved = engine::Resources::Root();
    engine::Resources::SetRoot(BuiltResources());
    std::vector<ChapterFigures> figures;
    for (int world = 0; world < kCatalogueWorlds; ++world)
        for (int chapter = 0; chapter < kCatalogueChapters; ++chapter) {
            const std::string asset = ChapterCatalogueAssetPath(world, ChapterAssetName(chapter));
            SCOPED_TRACE(asset);
            std::string error;
            const auto catalogue = LoadChapterCatalogueAsset(asset, &error);
            ASSERT_TRUE(catalogue) << error;
            ChapterFigures f;
            // The first level's speed stands for the chapter, and every level is held against it
            // below.
            f.speed = catalogue->levels[0].playerSpeedInThisLevel;
            for (int level = 0; level < kChapterLevelCount; ++level) {
                const LevelLayout& l = catalogue->levels[level];
                // The settings are worked out again from the three indices, not read from the
                // file, so the stored road is checked against what the generator was asked for.
                const LevelPathSettings settings = CatalogueLevelSettings(world, chapter, level);
                EXPECT_EQ(l.name, settings.levelName);
                EXPECT_EQ(l.style, world);
                EXPECT_EQ(l.playerSpeedInThisLevel, f.speed) << "one speed per chapter";
                const testing::RoadShape road = testing::ReadRoad(l, settings);
                ASSERT_TRUE(road.faults.empty()) << "level " << level << ": " << road.faults.front();
                // Enough jewels to survive an artefact and a cluster each taking one.
                EXPECT_GE(l.jewels.size(), 3u) << "level " << level;
                // Within a stretch, two special cells may not be neighbours: a plain one has to
                // lie between them.
                for (const auto& stretch : road.forwardStretches)
                    for (size_t i = 1; i < stretch.size(); ++i)
                        EXPECT_FALSE(testing::Special(stretch[i - 1]) && testing::Special(stretch[i]));
                // Each level adds its share of the average. With 24 levels to a chapter, a road of
                // 12 waypoints adds 0.5.
                f.moves += double(l.waypoints.size()) / kChapterLevelCount;
                f.forwardCells += double(road.forwardCells.size()) / kChapterLevelCount;
                f.runs += double(road.runs.size()) / kChapterLevelCount;
                // Special cells are counted on the forward road here and on the sideways runs
                // below; the two lists together make the figure.
                for (testing::Cell c : road.forwardCells)
                    f.specials += double(testing::Special(c)) / kChapterLevelCount;
                for (const auto& run : road.runs)
                    for (testing::Cell c : run.cells)
                        f.specials += double(testing::Special(c)) / kChapterLevelCount;
            }
            figures.push_back(f);
        }
    engine::Resources::SetRoot(saved);

    // Three worlds of ten chapters, in playing order. The comparisons below therefore also run
    // across worlds, from the last chapter of one to the first of the next.
    ASSERT_EQ(figures.size(), 30u);
    EXPECT_FLOAT_EQ(figures.front().speed, 2.1f);
    EXPECT_FLOAT_EQ(figures.back().speed, 3.6f);
    for (size_t i = 1; i < figures.size(); ++i) {
        SCOPED_TRACE("chapter of the game " + std::to_string(i + 1));
        // Neighbouring chapters may be equal; only a drop fails. That the game gets harder overall
        // is checked by the first and last chapters below.
        EXPECT_GE(figures[i].speed, figures[i - 1].speed);
        EXPECT_GE(figures[i].moves, figures[i - 1].moves) << "taps per level";
    }
    // The end of the game is longer, turns more and has more gaps and narrow pieces than its start.
    EXPECT_GT(figures.back().forwardCells, 1.5 * figures.front().forwardCells);
    EXPECT_GT(figures.back().runs, 3 * figures.front().runs);
    EXPECT_GT(figures.back().specials, 3 * figures.front().specials);
}

// Sets only the speed and the waypoints. Pieces and the finish keep their defaults, so a case that
// depends on them fills them in itself.
LevelLayout Waypoints(float speed, std::vector<std::pair<ArrowDir, engine::Vec3>> list) {
    LevelLayout l;
    l.playerSpeedInThisLevel = speed;
    for (const auto& [direction, position] : list) l.waypoints.push_back({direction, position, 0});
    return l;
}

// Small roads that show each figure: a forward gap right after a sideways run, two gaps one piece apart,
// a calm road, and a turn onto a stretch with a narrow piece (its offset stays the whole stretch).
TEST(Catalogue, TapTimingFindsTapsAndJumpsTooCloseTogether) {
    using D = ArrowDir;
    struct Case {
        const char* name;
        LevelLayout layout;
        // Time along the road between two neighbouring taps. In the case of two gaps 2.5 units
        // apart, the first 1.5 units are flown at 3.5 units a second and the last 1.0 run at 2.3,
        // which gives 0.43 + 0.43 = 0.86 s.
        float closestPair;  // seconds
        // Index of the later waypoint of that pair, so the first possible value is 1.
        int closestPairIndex;
        // Measured along the road and round corners: in the sideways case 2.25 forward and 1.5 to
        // the side give 3.75. 1e9 means that there are no two jumps to compare.
        float closestJumps;     // road units
        float narrowestWindow;  // seconds
        // Each minimum is taken over all taps by itself, so the three can come from different
        // taps. In the sideways case the jump has the least room to be late, 0.6 units, while the
        // turn has the least room to be early, 0.65, and the smallest window, 1.3. In the first
        // case the 0.25 units between turn and gap leave 0.1 s late for the one and 0.1 s early
        // for the other.
        float narrowestLate, narrowestEarly;
    };
    LevelLayout narrowAfterTurn =
        Waypoints(2.0f, {{D::Right, {0, 0.5f, 5}}, {D::Forward, {5, 0.5f, 5}}, {D::Jump, {5, 0.5f, 9}}});
    // The piece lies halfway along the sideways run from x 0 to x 5, so it is the first turn that
    // has to be exact: 0.3 units either way where the calm road allows 0.65.
    narrowAfterTurn.pieces.push_back({LevelPiece::Kind::Narrow, {2.5f, 0, 5}, 0});
    narrowAfterTurn.finish = {5, 0, 12};
    const Case cases[] = {
        {"gap right after a run",
         Waypoints(2.5f,
                   {{D::Right, {0, 0.5f, 5}}, {D::Forward, {2.5f, 0.5f, 5}}, {D::Jump, {2.5f, 0.5f, 5.25f}}}),
         0.25f / 2.5f, 2, 1e9f, 0.1f + 0.6f / 2.5f, 0.1f, 0.1f},
        {"two gaps one piece apart", Waypoints(2.3f, {{D::Jump, {0, 0.5f, 5}}, {D::Jump, {0, 0.5f, 7.5f}}}),
         1.5f / 3.5f + 1.0f / 2.3f, 1, 2.5f, (0.95f + 0.6f) / 2.3f, 0.6f / 2.3f, 0.95f / 2.3f},
        {"jump, turn, sideways jump",
         Waypoints(3.0f,
                   {{D::Jump, {0, 0.5f, 5}}, {D::Right, {0, 0.5f, 7.25f}}, {D::Jump, {1.5f, 0.5f, 7.25f}}}),
         1.5f / 3.0f, 2, 3.75f, 1.3f / 3.0f, 0.6f / 3.0f, 0.65f / 3.0f},
        {"calm", Waypoints(2.0f, {{D::Right, {0, 0.5f, 5}}, {D::Forward, {5, 0.5f, 5}}}), 2.5f, 1, 1e9f,
         1.3f / 2.0f, 0.65f / 2.0f, 0.65f / 2.0f},
        {"narrow piece after a turn", narrowAfterTurn, 2.0f, 2, 1e9f, 0.6f / 2.0f, 0.3f / 2.0f, 0.3f / 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TapTiming t = LevelTapTiming(c.layout);
        EXPECT_NEAR(t.closestPair, c.closestPair, 1e-4f);
        EXPECT_EQ(t.closestPairIndex, c.closestPairIndex);
        EXPECT_NEAR(t.closestJumps, c.closestJumps, 1e-4f);
        EXPECT_NEAR(t.narrowestWindow, c.narrowestWindow, 1e-4f);
        EXPECT_NEAR(t.narrowestLate, c.narrowestLate, 1e-4f);
        EXPECT_NEAR(t.narrowestEarly, c.narrowestEarly, 1e-4f);
    }
}

// A narrow piece stays where the runner is on the stretch's middle (before the first turn) and where the
// turn before it leaves a person time; after a turn too tight for it, it becomes plain.
TEST(Catalogue, NarrowPiecesStayOnlyWhereALateTurnKeepsTheRunnerOnThem) {
    using D = ArrowDir;
    // The road goes forward to z 5, sideways to x 5, then forward to the finish at z 12. It has
    // two turns, and so two stretches that a late tap can enter off the middle.
    LevelLayout l = Waypoints(2.0f, {{D::Right, {0, 0.5f, 5}}, {D::Forward, {5, 0.5f, 5}}});
    l.finish = {5, 0, 12};
    l.pieces = {{LevelPiece::Kind::Narrow, {0, 0, 2.5f}, 90},       // before the first turn
                {LevelPiece::Kind::Narrow, {2.5f, 0, 5}, 0},        // on the sideways run
                {LevelPiece::Kind::Narrow, {5, 0, 8.75f}, 90},      // after the turn back
                {LevelPiece::Kind::Narrow, {7.5f, 0, 8.75f}, 90}};  // beside the road: not on any stretch
    struct Case {
        float speed;
        int widened;
        std::vector<LevelPiece::Kind> kinds;
    };
    using K = LevelPiece::Kind;
    // A turn's window in seconds is its length divided by the speed, so at kTurnOntoNarrow /
    // kPersonTapWindowSeconds it is just what a person needs. One percent slower leaves a little
    // more, and every piece stays narrow.
    const float slowEnough = 0.99f * kTurnOntoNarrow / kPersonTapWindowSeconds;
    const Case cases[] = {
        {2.0f, 2, {K::Narrow, K::Plain, K::Plain, K::Narrow}},
        {slowEnough, 0, {K::Narrow, K::Narrow, K::Narrow, K::Narrow}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        // The function changes the level it is given, so each case works on its own copy of the
        // road.
        LevelLayout level = l;
        level.playerSpeedInThisLevel = c.speed;
        EXPECT_EQ(WidenNarrowPiecesAfterTightTurns(level), c.widened);
        for (size_t i = 0; i < c.kinds.size(); ++i) EXPECT_EQ(level.pieces[i].kind, c.kinds[i]) << i;
        EXPECT_EQ(WidenNarrowPiecesAfterTightTurns(level), 0) << "nothing left to widen";
    }
}

// The built catalogue asks for no tap faster than a person can make and no jump before the last has landed.
TEST(Catalogue, BuiltLevelsSpaceTheirTaps) {
    const std::string saved = engine::Resources::Root();
    engine::Resources::SetRoot(BuiltResources());
    for (int world = 0; world < kCatalogueWorlds; ++world) {
        // Starts above any real figure, so the first level replaces it.
        float closest = 1e9f, narrowest = 1e9f;
        for (int chapter = 0; chapter < kCatalogueChapters; ++chapter) {
            const std::string asset = ChapterCatalogueAssetPath(world, ChapterAssetName(chapter));
            const auto catalogue = LoadChapterCatalogueAsset(asset, nullptr);
            ASSERT_TRUE(catalogue) << asset;
            for (const LevelLayout& l : catalogue->levels) {
                const TapTiming t = LevelTapTiming(l);
                EXPECT_GE(t.closestPair, kMinTapSpacingSeconds)
                    << l.name << " waypoint " << t.closestPairIndex;
                EXPECT_GE(t.closestJumps, kMinJumpSpacing) << l.name << " waypoint " << t.closestJumpsIndex;
                // The loaded level is const and the function writes to its argument, so a copy is
                // passed. A result of 0 means that no narrow piece of the built level had to
                // become plain.
                LevelLayout copy = l;
                EXPECT_EQ(WidenNarrowPiecesAfterTightTurns(copy), 0)
                    << l.name << ": a narrow piece after a turn too tight for a person";
                closest = std::min(closest, t.closestPair);
                narrowest = std::min(narrowest, t.narrowestWindow);
            }
        }
        // Printed for the reader and not checked: how near each world comes to the limits.
        std::printf("world %d: closest taps %.2f s apart, narrowest tap window %.2f s\n", world + 1,
                    double(closest), double(narrowest));
    }
    engine::Resources::SetRoot(saved);
}

// Runs the generator, waits for it and returns its exit code, or -1 if it could not be started or
// was ended by a signal. The tests below expect 0 for success, 1 for a file it refuses or cannot
// write and 2 for an option it does not know.
int RunLevelgen(std::vector<std::string> args, const fs::path& log) {
    const char* bin = std::getenv("TAPWAY_BIN_DIR");
    const std::string program = std::string(bin ? bin : ".") + "/tapway-levelgen";
    args.insert(args.begin(), program);
    // These pointers lead into the strings of args, so args must not change from here until the
    // program has been started. The program's own name goes in before that, as argv[0].
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    // The list of arguments has to end with a null pointer.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The actions are carried out in the order they are added: opening standard output empties the
    // log of an earlier run, then standard error opens the same file to append to it.
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    int result = -1;
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        // Waits for the program to end, so its log can be read as soon as this function returns.
        waitpid(pid, &status, 0);
        result = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    return result;
}

// A road kept from the generator's test scene is a chapter file the tool reads as the game does.
TEST(Catalogue, GeneratorProgramChecksAChapterFile) {
    const fs::path dir = fs::temp_directory_path() / ("tapway-levelgen-check-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    ChapterCatalogue chapter;
    // A chapter has to hold exactly this many levels, so the one road is repeated to fill it.
    for (int i = 0; i < kChapterLevelCount; ++i) chapter.levels.push_back(GenerateCatalogueLevel(0, 0, 3));
    ASSERT_TRUE(SaveChapterCatalogueFile((dir / "road.json").string(), chapter));
    EXPECT_EQ(RunLevelgen({"--check", (dir / "road.json").string()}, dir / "log"), 0)
        << ReadFile(dir / "log");
    EXPECT_NE(ReadFile(dir / "log").find("24 levels"), std::string::npos) << ReadFile(dir / "log");
    // Format and version are right here, which leaves the empty list of levels as the reason for
    // the refusal.
    std::ofstream(dir / "bad.json") << "{\"format\": \"tapway-chapter\", \"version\": 1, \"levels\": []}";
    EXPECT_EQ(RunLevelgen({"--check", (dir / "bad.json").string()}, dir / "log-bad"), 1);
    EXPECT_NE(ReadFile(dir / "log-bad").find("bad.json"), std::string::npos) << ReadFile(dir / "log-bad");
    fs::remove_all(dir);
}

// --out names a folder the user chose: a FIFO at a chapter's name is refused at once (never waited on),
// a symlink there is replaced rather than written through, and the chapters are readable by all.
TEST(Catalogue, GeneratorProgramRefusesASpecialFileAndNeverFollowsASymlink) {
    const fs::path dir = fs::temp_directory_path() / ("tapway-levelgen-hostile-" + std::to_string(getpid()));
    fs::remove_all(dir);
    const fs::path first = dir / "out" / (ChapterCatalogueAssetPath(0, ChapterAssetName(0)) + ".json");
    const fs::path second = dir / "out" / (ChapterCatalogueAssetPath(0, ChapterAssetName(1)) + ".json");
    fs::create_directories(first.parent_path());
    // Opening a FIFO normally blocks until someone opens the other end. A program that tried it
    // here would hang, and this test with it, since RunLevelgen waits without a time limit.
    ASSERT_EQ(::mkfifo(first.c_str(), 0600), 0);
    EXPECT_EQ(RunLevelgen({"--out", (dir / "out").string()}, dir / "log"), 1);
    EXPECT_NE(ReadFile(dir / "log").find(first.string() + " is a FIFO"), std::string::npos)
        << ReadFile(dir / "log");

    // With the FIFO gone the next run gets past the first chapter and reaches the symlink at the
    // second.
    fs::remove(first);
    std::ofstream(dir / "victim") << "keep";
    fs::create_symlink(dir / "victim", second);
    ASSERT_EQ(RunLevelgen({"--out", (dir / "out").string()}, dir / "log"), 0) << ReadFile(dir / "log");
    EXPECT_EQ(ReadFile(dir / "victim"), "keep");
    // symlink_status looks at the name itself and not at what it points to. status would say
    // "regular" for an untouched link as well, because the victim is a regular file.
    EXPECT_EQ(fs::symlink_status(second).type(), fs::file_type::regular);
    // 0644 lets the owner write and everyone read. The mask leaves out bits other than the
    // permissions of owner, group and others.
    EXPECT_EQ(fs::status(first).permissions() & fs::perms::all, fs::perms(0644));
    fs::remove_all(dir);
}

TEST(Catalogue, GeneratorProgramIsDeterministic) {
    const fs::path dir = fs::temp_directory_path() / ("tapway-levelgen-test-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Two runs into separate folders, so that the second cannot find anything the first has left.
    ASSERT_EQ(RunLevelgen({"--out", (dir / "a").string()}, dir / "log-a"), 0) << ReadFile(dir / "log-a");
    ASSERT_EQ(RunLevelgen({"--out", (dir / "b").string()}, dir / "log-b"), 0) << ReadFile(dir / "log-b");
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(dir / "a")) {
        if (!entry.is_regular_file()) continue;
        ++files;
        // The path below "a" is the same in the second run and in the build's resources, so one
        // walk compares all three.
        const fs::path rel = fs::relative(entry.path(), dir / "a");
        const std::string bytes = ReadFile(entry.path());
        EXPECT_EQ(bytes, ReadFile(dir / "b" / rel)) << rel;
        // Also compares with the resources the build made, so a generator that was changed without
        // writing them again is noticed.
        EXPECT_EQ(bytes, ReadFile(fs::path(BuiltResources()) / rel))
            << rel << " differs from the build's copy";
    }
    // Guards the loop above, which would pass on an empty folder: three worlds of ten chapters
    // make 30 files.
    EXPECT_EQ(files, kCatalogueWorlds * kCatalogueChapters);
    EXPECT_TRUE(fs::exists(dir / "a/Levels/World_03/Chapter_10.json"));

    EXPECT_EQ(RunLevelgen({"--bogus"}, dir / "log-c"), 2);
    EXPECT_NE(ReadFile(dir / "log-c").find("usage"), std::string::npos);
    fs::create_directories(dir / "blocked");
    // A plain file called "Levels" stands where the generator needs a folder, so the first chapter
    // cannot be written. The log has to name that chapter's file and give the system's reason.
    std::ofstream(dir / "blocked" / "Levels") << "a file where the folder belongs";
    EXPECT_EQ(RunLevelgen({"--out", (dir / "blocked").string()}, dir / "log-d"), 1);
    EXPECT_NE(ReadFile(dir / "log-d").find("Chapter_01.json"), std::string::npos) << ReadFile(dir / "log-d");
    EXPECT_NE(ReadFile(dir / "log-d").find("Not a directory"), std::string::npos) << ReadFile(dir / "log-d");
    fs::remove_all(dir);
}

}  // namespace
}  // namespace tapway
