/*
 * Loads fonts from disk, from memory and through a resource backend, and checks their metrics,
 * their glyphs and the errors they give. The first tests exercise a single Font; the later ones
 * load a FontLibrary, whose regular and bold chains choose a font for each character. Real faces
 * come from the build's resources, while broken files are written to a temporary folder or put in
 * a memory backend. A failed load returns null and describes the cause in the error string, so
 * tests assert the pointer before using it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "TextTestSupport.h"
#include "engine/platform/Files.h"
#include "engine/text/Bidi.h"
#include "engine/text/Font.h"
#include "engine/text/FontLibrary.h"

namespace engine::text {
namespace {

namespace fs = std::filesystem;
using testing::FontPath;
using testing::ResourceDir;

// A folder that lasts as long as the object. The process id in its name keeps test processes
// running side by side apart, but two TempDirs in one process would share a folder, and the first
// to go would delete it for both.
class TempDir {
  public:
    TempDir() : path_(fs::temp_directory_path() / ("font-test-" + std::to_string(getpid()))) {
        fs::create_directories(path_);
    }
    ~TempDir() { fs::remove_all(path_); }
    fs::path Write(const std::string& name, const std::string& bytes) const {
        // The stream is a temporary, closed at the end of this statement, so the bytes are written
        // out before the path is returned. Binary mode keeps them unchanged.
        std::ofstream(path_ / name, std::ios::binary) << bytes;
        return path_ / name;
    }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

TEST(Font, LoadsAndReportsMetrics) {
    std::string error;
    auto font = Font::Load(FontPath("DejaVuSans.ttf"), &error);
    ASSERT_TRUE(font) << error;
    EXPECT_EQ(font->FamilyName(), "DejaVu Sans");
    EXPECT_FALSE(font->IsBold());
    const FontMetrics small = font->Metrics(18);
    const FontMetrics big = font->Metrics(36);
    EXPECT_GT(small.ascender, 0);
    // The descender is a positive distance below the baseline, which is why it is added to the
    // ascender below rather than subtracted.
    EXPECT_GT(small.descender, 0);
    // One unit of slack allows for rounding of the separate values. The doubling checks that
    // follow have tolerances for the same reason.
    EXPECT_GE(small.lineHeight, small.ascender + small.descender - 1);
    EXPECT_NEAR(big.lineHeight, 2 * small.lineHeight, 2.0f);
    EXPECT_NEAR(font->Advance(U'M', 36), 2 * font->Advance(U'M', 18), 1.0f);
    // A character the font lacks has no advance at all, not that of a replacement box.
    EXPECT_EQ(font->Advance(U'\u4E2D', 36), 0);

    // The error argument may be left out.
    auto bold = Font::Load(FontPath("DejaVuSans-Bold.ttf"));
    ASSERT_TRUE(bold);
    EXPECT_TRUE(bold->IsBold());
    // Ids tell fonts apart, even two faces of the same family.
    EXPECT_NE(bold->Id(), font->Id());
}

TEST(Font, KnowsWhichCharactersItHas) {
    auto latin = Font::Load(FontPath("DejaVuSans.ttf"));
    auto arabic = Font::Load(FontPath("NotoSansArabic-Regular.ttf"));
    ASSERT_TRUE(latin && arabic);
    EXPECT_TRUE(latin->HasGlyph(U'A'));
    EXPECT_TRUE(latin->HasGlyph(U'\uFBFF'));  // Farsi yeh medial
    EXPECT_FALSE(latin->HasGlyph(U'\u4E2D'));
    EXPECT_TRUE(arabic->HasGlyph(U'\u0645'));
    EXPECT_FALSE(arabic->HasGlyph(U'\u4E2D'));
}

TEST(Font, MissingOrBrokenFileGivesAnError) {
    TempDir dir;
    // The cut.ttf bytes start with a zero, so their length of 6 is given explicitly. Taken as a
    // plain C string they would end at once and only repeat the empty file case.
    const struct {
        std::string path;
        const char* mentions;
    } cases[] = {
        {(dir.path() / "absent.ttf").string(), "not found"},
        {dir.path().string(), "not found"},  // a folder is no font
        {dir.Write("empty.ttf", "").string(), "not a readable font"},
        {dir.Write("junk.ttf", std::string(4096, '\x5a')).string(), "not a readable font"},
        // A real header with the tables cut off.
        {dir.Write("cut.ttf", std::string("\x00\x01\x00\x00\x00\x10", 6)).string(), "not a readable font"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(Font::Load(c.path, &error), nullptr) << c.path;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        // The message has to name the file as well as the cause.
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
    }
    // A null error pointer is allowed; the failure then shows only in the null result.
    EXPECT_EQ(Font::Load((dir.path() / "absent.ttf").string(), nullptr), nullptr);
}

// Bytes of a font the build copied into the resources.
std::string FontBytes(const std::string& name) {
    files::ReadResult file = files::ReadUserFile(FontPath(name), Font::kMaxFileBytes);
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot be used
    // in a function that returns one. After a failed read the caller carries on with whatever data
    // holds.
    EXPECT_TRUE(file) << file.error;
    return file.data;
}

TEST(Font, ReadsItsFaceFromMemoryAndKeepsTheBytes) {
    auto bytes = std::make_shared<const std::string>(FontBytes("DejaVuSans.ttf"));
    // Watches the buffer without keeping it alive, so it shows whether anything else still owns
    // it.
    std::weak_ptr<const std::string> watch = bytes;
    std::string error;
    // The move gives up the test's own reference. From here on only the font, or something it
    // loaded through, can keep the bytes.
    auto font = Font::FromBytes(std::move(bytes), "memory:DejaVuSans.ttf", &error);
    ASSERT_TRUE(font) << error;
    // FreeType reads glyphs from the buffer long after opening: the font must be what holds it.
    EXPECT_FALSE(watch.expired());
    EXPECT_EQ(font->Path(), "memory:DejaVuSans.ttf");
    EXPECT_TRUE(font->HasGlyph(U'\uFBFF'));
    EXPECT_GT(font->Advance(U'W', 40), 10);
    font.reset();
    // The bytes must go with their last font: a cache that held on to them would keep the watch
    // alive.
    EXPECT_TRUE(watch.expired());

    // An empty buffer, filler bytes, and a real font cut to its first 12 bytes, which leaves the
    // header but no tables.
    for (const std::string& junk :
         {std::string(), std::string(4096, '\x5a'), FontBytes("DejaVuSans.ttf").substr(0, 12)}) {
        EXPECT_EQ(Font::FromBytes(std::make_shared<const std::string>(junk), "memory:junk.ttf", &error),
                  nullptr);
        // With no file behind the bytes, the name passed in is the one reported.
        EXPECT_NE(error.find("not a readable font file: memory:junk.ttf"), std::string::npos) << error;
    }
}

TEST(Font, AFileLoadedAgainServesEveryFaceAndAChangedFileIsReadAfresh) {
    // Two backends hold different bytes under one name, so reusing loaded data by path alone would
    // return the Latin face for the Arabic file.
    files::MemoryBackend first, second;
    first.Add("fonts/face.ttf", FontBytes("DejaVuSans.ttf"));
    second.Add("fonts/face.ttf", FontBytes("NotoSansArabic-Regular.ttf"));  // same name, other bytes
    std::string error;
    auto a = Font::Load(first, "fonts/face.ttf", &error);
    auto b = Font::Load(first, "fonts/face.ttf", &error);
    auto arabic = Font::Load(second, "fonts/face.ttf", &error);
    ASSERT_TRUE(a && b && arabic) << error;
    // Equal paths show that the name cannot be what tells the two files apart.
    EXPECT_EQ(a->Path(), arabic->Path());  // the two backends describe the file alike
    EXPECT_EQ(b->FamilyName(), "DejaVu Sans");
    EXPECT_NE(arabic->FamilyName(), "DejaVu Sans");
    EXPECT_TRUE(arabic->HasGlyph(U'\u0628'));
    EXPECT_FALSE(arabic->HasGlyph(U'\u0416'));  // no Cyrillic in the Arabic face
    // The face loaded first goes; the one loaded again still reads its glyphs from the bytes.
    a.reset();
    EXPECT_TRUE(b->HasGlyph(U'\u0416'));
    EXPECT_GT(b->Advance(U'W', 40), 10);
    // After the Arabic face, the first file loads as itself again.
    arabic.reset();
    // The Arabic file was loaded under this name in between, and must not be served in place of
    // the first one.
    auto again = Font::Load(first, "fonts/face.ttf", &error);
    ASSERT_TRUE(again) << error;
    EXPECT_EQ(again->FamilyName(), "DejaVu Sans");
}

TEST(FontLibrary, ReadsEveryFaceThroughTheResourceBackend) {
    files::MemoryBackend resources;
    for (const char* name : FontLibrary::kRegularFiles)
        resources.Add(std::string(FontLibrary::kFolder) + name, FontBytes(name));
    std::string error;
    // No bold face in the package: the regular chain serves bold text too.
    auto library = FontLibrary::Load(resources, &error);
    ASSERT_TRUE(library) << error;
    EXPECT_EQ(library->Fonts().regular.size(), std::size(FontLibrary::kRegularFiles));
    EXPECT_TRUE(library->Fonts().bold.empty());
    // A bold request with an empty bold chain falls back to the regular one.
    EXPECT_EQ(library->Fonts().FontFor(U'A', true), library->Fonts().regular[0]);
    // Exact equality shows three things: the faces are opened in chain order, each is opened once,
    // and bold files that are not in the package are not recorded as opened.
    EXPECT_EQ(resources.opened(),
              (std::vector<std::string>{"fonts/DejaVuSans.ttf", "fonts/NotoSansArabic-Regular.ttf",
                                        "fonts/NotoSansDevanagari-Regular.ttf"}));
    EXPECT_EQ(library->Fonts().regular[0]->Path(), "memory:fonts/DejaVuSans.ttf");

    // A package that lacks the Arabic face, or holds junk in its place, loads nothing.
    files::MemoryBackend latinOnly;
    latinOnly.Add("fonts/DejaVuSans.ttf", FontBytes("DejaVuSans.ttf"));
    // The Latin face is present and good, yet one missing regular face fails the whole library.
    EXPECT_EQ(FontLibrary::Load(latinOnly, &error), nullptr);
    EXPECT_NE(error.find("memory:fonts/NotoSansArabic-Regular.ttf"), std::string::npos) << error;
    latinOnly.Add("fonts/NotoSansArabic-Regular.ttf", "not a font");
    EXPECT_EQ(FontLibrary::Load(latinOnly, &error), nullptr);
    // The same error string is used again. The text sought here was not in the earlier message, so
    // finding it shows that the new failure was reported.
    EXPECT_NE(error.find("not a readable font file: memory:fonts/NotoSansArabic-Regular.ttf"),
              std::string::npos)
        << error;
}

TEST(FontLibrary, LoadsTheStandardChain) {
    std::string error;
    auto library = FontLibrary::Load(ResourceDir(), &error);
    ASSERT_TRUE(library) << error;
    const FontSet& set = library->Fonts();
    ASSERT_EQ(set.regular.size(), 3u);
    EXPECT_EQ(set.regular[0]->FamilyName(), "DejaVu Sans");
    EXPECT_EQ(set.regular[1]->FamilyName(), "Noto Sans Arabic");
    EXPECT_EQ(set.regular[2]->FamilyName(), "Noto Sans Devanagari");
    // Neither of the first two fonts serves this letter, so the search has to reach the third.
    EXPECT_EQ(set.FontFor(U'\u0915'), set.regular[2]);  // KA
    ASSERT_FALSE(set.bold.empty());
    EXPECT_TRUE(set.bold[0]->IsBold());
    EXPECT_EQ(set.FontFor(U'A'), set.regular[0]);
    EXPECT_EQ(set.FontFor(U'A', true), set.bold[0]);
    // Null, not a default font, when no font in the chain has the character.
    EXPECT_EQ(set.FontFor(U'\u4E2D'), nullptr);
}

TEST(FontLibrary, MissingResourceFolderGivesAnError) {
    TempDir dir;
    std::string error;
    EXPECT_EQ(FontLibrary::Load(dir.path().string(), &error), nullptr);
    // The first file of the chain is the one reported.
    EXPECT_NE(error.find("DejaVuSans.ttf"), std::string::npos) << error;
}

TEST(FontLibrary, CoversEveryCharacterOfTheGamesPhrasesBeforeAndAfterConversion) {
    auto library = FontLibrary::Load(ResourceDir());
    ASSERT_TRUE(library);
    const char* const phrases[] = {
        "Level 7",       "Tap to start", "+999999999",
        "03/10",         "المستوى 12",   "لا يوجد اتصال بالإنترنت",
        "مَرْحَبًا بِكُم",     "الفصل",        "یک بازی کوچک",
        "پیروزی چشمگیر", "ژاله گل کاشت", "سطح ۱۲ از ۲۴",
        "تنظیمات",       "En Ar Fa",     "می‌خواهم",
    };
    for (const char* phrase : phrases) {
        for (bool bold : {false, true}) {
            std::u32string missing;
            EXPECT_TRUE(library->Fonts().Covers(phrase, &missing, bold)) << phrase;
            // Conversion replaces Arabic letters by presentation forms, which are separate code
            // points. A font may have the letters and lack the forms, so the text is checked both
            // before and after.
            EXPECT_TRUE(library->Fonts().Covers(ToVisual(phrase), &missing, bold)) << phrase;
            EXPECT_TRUE(missing.empty())
                << phrase << " misses U+" << std::hex << (missing.empty() ? 0u : unsigned(missing[0]));
        }
    }
    std::u32string missing;
    EXPECT_FALSE(library->Fonts().Covers("ok \u4E2D \u4E2D", &missing));
    // The character occurs twice in the text but is reported once; the letters and spaces around
    // it are covered and not listed.
    EXPECT_EQ(missing, U"\u4E2D");
}

}  // namespace
}  // namespace engine::text
