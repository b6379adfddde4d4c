// The chapter catalogue file: exact round trip, strict reading with errors that name the file and member.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Resources.h"
#include "game/gameplay/levels/LevelLayoutJson.h"

namespace tapway {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Comparing bit patterns is stricter than comparing floats: 0.0f == -0.0f is true, but their bits
// differ, so a lost sign of zero fails the test.
uint32_t Bits(float f) { return std::bit_cast<uint32_t>(f); }

// The checks are non-fatal, so one run reports each axis that differs.
void ExpectSameBits(const engine::Vec3& a, const engine::Vec3& b) {
    EXPECT_EQ(Bits(a.x), Bits(b.x));
    EXPECT_EQ(Bits(a.y), Bits(b.y));
    EXPECT_EQ(Bits(a.z), Bits(b.z));
}

// Floats chosen to break a writer that prints too few digits or drops the sign of zero.
LevelLayout AwkwardLevel(int i) {
    LevelLayout level;
    // The quotes and the non-ASCII letter make the writer escape and encode the name properly. The
    // number runs from 1, so levels stay distinguishable and a swapped order would show.
    level.name = "WORLD_01_CHAPTER_01_LEVEL_" + std::to_string(i + 1) + " \"quoted\" ü";
    // Cycles through 0, 1 and 2, the styles the reader must accept; 3 is the first one refused in
    // kBroken.
    level.style = i % 3;
    // Level 0 gets exactly 2.3f, the value WritesShortNumbers searches for in the text.
    level.playerSpeedInThisLevel = 2.3f + 0.1f * float(i);
    // The yaw of -0.0f tests the sign of zero. The literal 16777217.0f is 2^24 + 1, which a float
    // can't hold, so 16777216 is stored and must come back.
    level.pieces = {{LevelPiece::Kind::Start, {0, 0, -0.6f}, 0},
                    {LevelPiece::Kind::Plain, {0.1f, 1e-7f, 1.0f / 3.0f}, -0.0f},
                    {LevelPiece::Kind::Narrow, {-1.25f, 0, 16777217.0f}, 90}};
    // The extremes of float are here: the lowest finite value, the smallest normal one and, in the
    // Jump waypoint, the smallest subnormal, which a reader that flushes tiny numbers to zero
    // would lose.
    level.waypoints = {{ArrowDir::Right, {0, 0.5f, 6.25f}, 90},
                       {ArrowDir::Left, {-3.4028235e38f, 0.5f, 1.17549435e-38f}, -90},
                       {ArrowDir::Jump, {1.4e-45f, 0.5f, 7.1f}, 0},
                       {ArrowDir::Forward, {0.15f, 0.5f, 2.3f}, 0}};
    level.jewels = {{0, 0.8f, 6.25f}, {0.7f, 0.8f, 0.1f + 0.2f}};
    level.decorations = {{3, 0, 7.5f}};
    level.finish = {2.5f, 0, 30.1f};
    return level;
}

// Builds the valid chapter that the other tests write, edit or damage. Level 5 has empty waypoint
// and jewel lists, so a case that edits an existing waypoint or jewel must pick another level.
ChapterCatalogue Chapter() {
    ChapterCatalogue c;
    // The reader demands exactly this many levels, so a different count would make each test that
    // expects a successful load fail.
    for (int i = 0; i < kChapterLevelCount; ++i) c.levels.push_back(AwkwardLevel(i));
    c.levels[5].waypoints.clear();  // a level without waypoints or jewels is valid
    c.levels[5].jewels.clear();
    return c;
}

TEST(LevelLayoutJson, RoundTripIsBitExact) {
    const ChapterCatalogue original = Chapter();
    const std::string text = WriteChapterCatalogueJson(original);
    std::string error;
    const auto back = ReadChapterCatalogueJson(text, "mem", &error);
    // Fatal, because the lines below dereference the result.
    ASSERT_TRUE(back) << error;
    // Sizes are asserted before the loop, here and for the lists inside a level, because the loops
    // index both sides by the original's length.
    ASSERT_EQ(back->levels.size(), original.levels.size());
    for (size_t l = 0; l < original.levels.size(); ++l) {
        const LevelLayout& a = original.levels[l];
        const LevelLayout& b = back->levels[l];
        EXPECT_EQ(a.name, b.name);
        EXPECT_EQ(a.style, b.style);
        EXPECT_EQ(Bits(a.playerSpeedInThisLevel), Bits(b.playerSpeedInThisLevel));
        ASSERT_EQ(a.pieces.size(), b.pieces.size());
        for (size_t i = 0; i < a.pieces.size(); ++i) {
            EXPECT_EQ(a.pieces[i].kind, b.pieces[i].kind);
            ExpectSameBits(a.pieces[i].position, b.pieces[i].position);
            EXPECT_EQ(Bits(a.pieces[i].yaw), Bits(b.pieces[i].yaw));
        }
        ASSERT_EQ(a.waypoints.size(), b.waypoints.size());
        for (size_t i = 0; i < a.waypoints.size(); ++i) {
            EXPECT_EQ(a.waypoints[i].direction, b.waypoints[i].direction);
            ExpectSameBits(a.waypoints[i].position, b.waypoints[i].position);
            EXPECT_EQ(Bits(a.waypoints[i].yaw), Bits(b.waypoints[i].yaw));
        }
        ASSERT_EQ(a.jewels.size(), b.jewels.size());
        for (size_t i = 0; i < a.jewels.size(); ++i) ExpectSameBits(a.jewels[i], b.jewels[i]);
        ASSERT_EQ(a.decorations.size(), b.decorations.size());
        for (size_t i = 0; i < a.decorations.size(); ++i) ExpectSameBits(a.decorations[i], b.decorations[i]);
        ExpectSameBits(a.finish, b.finish);
    }
    // Writing what was read gives the same bytes.
    EXPECT_EQ(WriteChapterCatalogueJson(*back), text);
}

// Short means the fewest digits that still read back to the same float. 2.3f widened to double is
// about 2.29999995, so finding "2.2999999" would mean the writer printed the double instead.
TEST(LevelLayoutJson, WritesShortNumbers) {
    const std::string text = WriteChapterCatalogueJson(Chapter());
    EXPECT_NE(text.find("\"playerSpeedInThisLevel\":2.3,"), std::string::npos);
    // This is the first waypoint's position. A whole number keeps its ".0", and there are no
    // spaces between the elements.
    EXPECT_NE(text.find("[0.0,0.5,6.25]"), std::string::npos);
    EXPECT_EQ(text.find("2.2999999"), std::string::npos);
}

// Each case edits one thing in a valid document; the error must name the member and the problem.
struct BrokenCase {
    const char* what;
    // A plain function pointer, so the lambdas in the table can't capture anything.
    void (*edit)(Json&);
    // Matched as a substring after the source name, so it may leave out the end of the message.
    const char* expected;
};

// Paths in the messages count from 0, as the edits do. Values sit just past a rule where possible:
// 23 and 25 levels around 24, style 3 after 0 to 2. The speed 1e300 is a valid double but far
// above the float maximum of about 3.4e38, so it parses as JSON and must be caught when narrowed.
const BrokenCase kBroken[] = {
    {"root not an object", [](Json& j) { j = Json::array({1}); },
     "document: expected an object, found array"},
    {"wrong format", [](Json& j) { j["format"] = "other"; }, "format: not a chapter catalogue"},
    {"newer version", [](Json& j) { j["version"] = 2; }, "version: 2 is not a version this game reads (1)"},
    {"levels missing", [](Json& j) { j.erase("levels"); }, "document: missing member \"levels\""},
    {"23 levels", [](Json& j) { j["levels"].erase(0); }, "levels: a chapter holds 24 levels, found 23"},
    {"25 levels", [](Json& j) { j["levels"].push_back(j["levels"][0]); },
     "levels: a chapter holds 24 levels, found 25"},
    {"level not an object", [](Json& j) { j["levels"][2] = 7; },
     "levels[2]: expected an object, found number"},
    {"unknown direction", [](Json& j) { j["levels"][3]["waypoints"][1]["direction"] = "Up"; },
     "levels[3].waypoints[1].direction: unknown direction \"Up\""},
    {"direction as number", [](Json& j) { j["levels"][3]["waypoints"][1]["direction"] = 1; },
     "levels[3].waypoints[1].direction: expected a string, found number"},
    {"unknown piece kind", [](Json& j) { j["levels"][0]["pieces"][2]["kind"] = "Wide"; },
     "levels[0].pieces[2].kind: unknown piece kind \"Wide\""},
    {"position of two",
     [](Json& j) {
         // Still an array of numbers, so the element count is the only thing wrong.
         j["levels"][1]["jewels"][0] = Json::array({1, 2});
     },
     "levels[1].jewels[0]: expected 3 numbers [x, y, z], found 2"},
    {"text in a position", [](Json& j) { j["levels"][1]["finish"][2] = "far"; },
     "levels[1].finish[2]: expected a number, found string"},
    {"fractional style", [](Json& j) { j["levels"][4]["style"] = 1.5; },
     "levels[4].style: expected an integer, found number"},
    {"style out of range", [](Json& j) { j["levels"][4]["style"] = 3; },
     "levels[4].style: 3 is not a road style"},
    {"speed zero", [](Json& j) { j["levels"][4]["playerSpeedInThisLevel"] = 0; },
     "levels[4].playerSpeedInThisLevel: the speed must be above 0"},
    {"speed beyond float", [](Json& j) { j["levels"][4]["playerSpeedInThisLevel"] = 1e300; },
     "levels[4].playerSpeedInThisLevel: number out of range"},
    {"yaw missing", [](Json& j) { j["levels"][6]["waypoints"][0].erase("yaw"); },
     "levels[6].waypoints[0]: missing member \"yaw\""},
    {"decorations null", [](Json& j) { j["levels"][7]["decorations"] = nullptr; },
     "levels[7].decorations: expected an array, found null"},
};

TEST(LevelLayoutJson, BrokenDocumentsNameTheMember) {
    // Starting from the writer's own output means that a refusal can only come from the edit.
    const Json valid = Json::parse(WriteChapterCatalogueJson(Chapter()));
    for (const BrokenCase& c : kBroken) {
        // A fresh copy for each case keeps one edit from leaking into the next.
        Json doc = valid;
        c.edit(doc);
        std::string error;
        EXPECT_FALSE(ReadChapterCatalogueJson(doc.dump(), "Levels/World_01/Chapter_02.json", &error))
            << c.what;
        // rfind with position 0 matches only at the start of the string, so this checks that the
        // message begins with the source name.
        EXPECT_EQ(error.rfind("Levels/World_01/Chapter_02.json: ", 0), 0u) << c.what << ": " << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
    }
}

// Covers empty, cut-off, bare and trailing text, and numbers too large for a double (the limit is
// about 1.8e308). These overflows must be reported as a parse error too, not escape as an
// exception.
TEST(LevelLayoutJson, NotJsonNamesTheSource) {
    for (const char* text :
         {"", "{\"format\":", "levels: 24", "{} trailing", "{\"version\":1e400}", "[-2e99999]"}) {
        std::string error;
        EXPECT_FALSE(ReadChapterCatalogueJson(text, "bad.json", &error)) << text;
        EXPECT_EQ(error.rfind("bad.json: not JSON: ", 0), 0u) << error;
    }
}

// A deep document would overflow the stack when the JSON library copies it; it is refused before
// parsing, with the file named. Brackets inside texts do not count.
TEST(LevelLayoutJson, NestingBeyondTheFormatIsRefused) {
    // Left unclosed, this is also invalid JSON, yet the loop expects the nesting message: the
    // depth check has to come first.
    const std::string deep(100000, '[');
    const std::string valid = WriteChapterCatalogueJson(Chapter());
    std::string deepMember = valid;
    // The root object is depth 1 and the eight brackets take it to 9, one past the limit. The
    // trailing comma keeps the document well formed, so depth is its only problem.
    deepMember.insert(deepMember.find("\"levels\":"), "\"extra\":[[[[[[[[0]]]]]]]],");
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"unclosed", deep},
        {"closed", deep + std::string(100000, ']')},
        {"objects",
         [] {
             std::string text;
             // Braces must count as nesting just as brackets do.
             for (int i = 0; i < 50000; ++i) text += "{\"a\":";
             return text + "0" + std::string(50000, '}');
         }()},
        {"one member too deep", deepMember},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ReadChapterCatalogueJson(c.text, "Levels/World_01/Chapter_05.json", &error)) << c.what;
        EXPECT_EQ(error.rfind("Levels/World_01/Chapter_05.json: nested deeper than 8 levels", 0), 0u)
            << c.what << ": " << error;
    }

    ChapterCatalogue bracketed = Chapter();
    // The name holds a backslash followed by a quote, both escaped in the JSON. A depth scan that
    // misreads the escapes would think the text ended there and count the braces after it.
    bracketed.levels[0].name = std::string(40, '[') + "\\\"{{{{{{{{{{{{";
    std::string error;
    const auto loaded = ReadChapterCatalogueJson(WriteChapterCatalogueJson(bracketed), "ok.json", &error);
    ASSERT_TRUE(loaded) << error;
    EXPECT_EQ(loaded->levels[0].name, bracketed.levels[0].name);
}

// Indices start at 0 while names start at 1 and are padded to two digits. The path has no ".json";
// the file tests append it when they need the real file.
TEST(LevelLayoutJson, AssetNamesAndPaths) {
    EXPECT_EQ(ChapterAssetName(0), "Chapter_01");
    EXPECT_EQ(ChapterAssetName(9), "Chapter_10");
    EXPECT_EQ(ChapterCatalogueAssetPath(0, "Chapter_01"), "Levels/World_01/Chapter_01");
    EXPECT_EQ(ChapterCatalogueAssetPath(2, ChapterAssetName(4)), "Levels/World_03/Chapter_05");
}

// Gives each test its own resource folder. The process id and test name in the path keep parallel
// runs apart. The resource root is shared by the whole process, so it is saved before being
// changed and restored afterwards.
class CatalogueFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("tapway-levels-" + std::to_string(getpid()) + "-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted run with the same process id may have left.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        savedRoot_ = engine::Resources::Root();
        engine::Resources::SetRoot(dir_.string());
    }
    void TearDown() override {
        // GoogleTest calls TearDown even after a fatal assertion in the test body, so the root is
        // restored then too.
        engine::Resources::SetRoot(savedRoot_);
        fs::remove_all(dir_);
    }
    fs::path dir_;
    std::string savedRoot_;
};

TEST_F(CatalogueFiles, SavedAssetLoadsThroughResources) {
    const std::string asset = ChapterCatalogueAssetPath(1, "Chapter_03");
    std::string error;
    // Only dir_ exists at this point, so saving must create Levels/World_02 itself.
    ASSERT_TRUE(SaveChapterCatalogueFile((dir_ / (asset + ".json")).string(), Chapter(), &error)) << error;
    const auto loaded = LoadChapterCatalogueAsset(asset, &error);
    ASSERT_TRUE(loaded) << error;
    EXPECT_EQ(WriteChapterCatalogueJson(*loaded), WriteChapterCatalogueJson(Chapter()));
}

TEST_F(CatalogueFiles, MissingAndBrokenAssetsGiveErrorsNotCrashes) {
    std::string error;
    EXPECT_FALSE(LoadChapterCatalogueAsset("Levels/World_01/Chapter_07", &error));
    EXPECT_NE(error.find("Levels/World_01/Chapter_07"), std::string::npos) << error;
    EXPECT_NE(error.find("not found"), std::string::npos) << error;

    fs::create_directories(dir_ / "Levels/World_02");
    // The temporary stream closes at the end of the statement, so the contents are on disk before
    // the load below.
    std::ofstream(dir_ / "Levels/World_02/Chapter_01.json")
        << "{\"format\":\"tapway-chapter\",\"version\":1,\"levels\":[]}";
    EXPECT_FALSE(LoadChapterCatalogueAsset("Levels/World_02/Chapter_01", &error));
    // Format and version are right, so the level count is what fails. The message carries the full
    // file path, not just the asset name.
    EXPECT_NE(
        error.find((dir_ / "Levels/World_02/Chapter_01.json").string() + ": levels: a chapter holds 24"),
        std::string::npos)
        << error;

    EXPECT_FALSE(LoadChapterCatalogueAsset("../outside", &error));
    EXPECT_NE(error.find("not inside the resource folder"), std::string::npos) << error;

    // This loader takes a file path directly, without the resource root.
    EXPECT_FALSE(LoadChapterCatalogueFile((dir_ / "nothing.json").string(), &error));
    EXPECT_NE(error.find("nothing.json not found"), std::string::npos) << error;
}

// Hostile resources: each is refused with an error naming the file and the real problem, and none
// blocks, crashes or exhausts memory.
TEST_F(CatalogueFiles, HostileCataloguesAreRefusedWithTheRealProblem) {
    const fs::path levels = dir_ / "Levels/World_01";
    fs::create_directories(levels);
    // A sibling of dir_, not a child, because the suffix is added to the folder's own name.
    const fs::path outside = dir_.string() + "-outside.json";
    // The contents are a valid chapter, so the refusal of the link to it can only be about where
    // it lies.
    std::ofstream(outside) << WriteChapterCatalogueJson(Chapter());

    std::ofstream(levels / "Chapter_01.json") << std::string(100000, '[') << std::string(100000, ']');
    // The root object plus eight brackets makes depth 9, the smallest nesting that is refused.
    std::ofstream(levels / "Chapter_02.json")
        << "{\"format\":\"tapway-chapter\",\"version\":1,\"levels\":[[[[[[[[1]]]]]]]]}";
    fs::create_directories(levels / "Chapter_03.json");
    // Opening a FIFO for reading normally waits for a writer, and there is none here, so a loader
    // that simply opened it would hang the test.
    ASSERT_EQ(::mkfifo((levels / "Chapter_04.json").c_str(), 0600), 0);
    fs::create_symlink(outside, levels / "Chapter_05.json");
    // Brackets inside a string are text, not nesting.
    std::ofstream(levels / "Chapter_06.json") << "{\"format\":\"" << std::string(50, '[') << "\\\"\"}";
    // Far more of a thing than any level holds: refused with the level's index, before it is built.
    ChapterCatalogue crowded = Chapter();
    // One item over the limit, to pin the exact boundary.
    crowded.levels[3].jewels.assign(kMaxLevelJewels + 1, {0, 0, 0});
    std::ofstream(levels / "Chapter_07.json") << WriteChapterCatalogueJson(crowded);
    // Starts from a fresh chapter so that the waypoints are the only list that is too long.
    crowded = Chapter();
    crowded.levels[5].waypoints.assign(kMaxLevelWaypoints + 1, LevelWaypoint{});
    std::ofstream(levels / "Chapter_08.json") << WriteChapterCatalogueJson(crowded);

    // Byte offsets count from 0: in a run of brackets the ninth, the first beyond depth 8, is at
    // byte 8.
    struct Case {
        const char* chapter;
        const char* problem;
    } cases[] = {
        {"Chapter_01", "nested deeper than 8 levels at byte 8"},
        {"Chapter_02", "nested deeper than 8 levels"},
        {"Chapter_03", "is a directory, not a file"},
        {"Chapter_04", "is a FIFO, not a file"},
        {"Chapter_05", "out of the resource folder"},
        {"Chapter_06", "not a chapter catalogue (expected \"tapway-chapter\")"},
        {"Chapter_07", "levels[3].jewels: 1001 items, more than the 1000 a level may hold"},
        {"Chapter_08", "levels[5].waypoints: 501 items, more than the 500 a level may hold"},
    };
    for (const Case& c : cases) {
        std::string error;
        const std::string asset = "Levels/World_01/" + std::string(c.chapter);
        EXPECT_FALSE(LoadChapterCatalogueAsset(asset, &error)) << c.chapter;
        EXPECT_NE(error.find(c.chapter), std::string::npos) << error;
        EXPECT_NE(error.find(c.problem), std::string::npos) << c.chapter << ": " << error;
    }
    // It lies outside dir_, so TearDown doesn't remove it.
    fs::remove(outside);
}

// A folder or a FIFO where a catalogue belongs says so, instead of reading as an empty document.
TEST_F(CatalogueFiles, ACatalogueThatIsNoFileSaysWhatItIs) {
    fs::create_directories(dir_ / "Levels/World_01/Chapter_02.json");
    ASSERT_EQ(::mkfifo((dir_ / "Levels/World_01/Chapter_03.json").c_str(), 0600), 0);
    struct Case {
        const char* asset;
        const char* mentions;
    } cases[] = {
        {"Levels/World_01/Chapter_02", "is a directory"},
        {"Levels/World_01/Chapter_03", "is a FIFO"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(LoadChapterCatalogueAsset(c.asset, &error)) << c.asset;
        EXPECT_NE(error.find(c.asset), std::string::npos) << error;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        // That is the parser's complaint about empty text, which would mean the folder or FIFO had
        // been read as a file.
        EXPECT_EQ(error.find("unexpected end of input"), std::string::npos) << error;

        // Loading by path must give the same diagnosis as loading by asset name.
        EXPECT_FALSE(LoadChapterCatalogueFile((dir_ / (std::string(c.asset) + ".json")).string(), &error));
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace tapway
