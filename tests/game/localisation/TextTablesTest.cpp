// The text tables as the game ships them: every key in every language, metadata that agrees with the
// language, and every character they show present in the fonts that draw it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/core/Resources.h"
#include "engine/text/Bidi.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/FontSet.h"
#include "engine/text/Utf8.h"
#include "game/localisation/LocalTables.h"

namespace tapway::localisation {
namespace {

namespace fs = std::filesystem;

class TextTables : public ::testing::Test {
  protected:
    void SetUp() override {
        // One test below points the root at a folder of its own, so the root is set again from the
        // environment before each test.
        if (const char* env = std::getenv("TAPWAY_RESOURCES")) engine::Resources::SetRoot(env);
        ResetTables();
    }
    void TearDown() override { ResetTables(); }

    // Each code gets a space in front, so the result follows a word such as "lacks" directly:
    // U+06CC and U+0643 give " U+6CC U+643". The cast makes the stream print a number.
    static std::string Hex(const std::u32string& chars) {
        std::ostringstream out;
        for (char32_t c : chars) out << " U+" << std::hex << std::uppercase << uint32_t(c);
        return out.str();
    }
};

TEST_F(TextTables, EveryTableReadsCleanlyAndHoldsEveryKeyOfEveryOther) {
    // The keys of all languages are gathered first and compared in a second pass. A key that only
    // one translation has is then reported for every language without it, English included.
    std::set<std::string> all;
    for (int i = 0; i < kLanguageCount; ++i) {
        const LanguageTable& table = Table(i);
        for (const std::string& problem : table.problems)
            ADD_FAILURE() << kLanguageCodes[size_t(i)] << ": " << problem;
        EXPECT_GT(table.keys.size(), 20u) << kLanguageCodes[size_t(i)];
        all.insert(table.keys.begin(), table.keys.end());
    }
    for (int i = 0; i < kLanguageCount; ++i)
        for (const std::string& key : all)
            EXPECT_NE(Table(i).Find(key), nullptr)
                << "\"" << key << "\" is missing from " << kLanguageCodes[size_t(i)];
}

TEST_F(TextTables, EveryTranslationTakesAValueExactlyWhereEnglishDoes) {
    for (const std::string& key : Table(0).keys) {
        // The key comes from this same table's list, so Find is used without a null check. For the
        // other languages below it is checked, and a key they lack is passed over here because the
        // test above reports it.
        const bool english = Table(0).Find(key)->marked;
        for (int i = 1; i < kLanguageCount; ++i) {
            if (const LocalPhrase* phrase = Table(i).Find(key)) {
                EXPECT_EQ(phrase->marked, english) << kLanguageCodes[size_t(i)] << " \"" << key << "\"";
            }
        }
    }
}

TEST_F(TextTables, MetadataNamesTheLanguageItsDirectionAndItsFonts) {
    // One row for each language, in the order of the language indices. The loop runs to
    // kLanguageCount and reads expected[i], so a new language needs its row here as well.
    struct Expected {
        const char* code;
        const char* label;
        bool rtl;
    } expected[] = {{"en", "En", false}, {"ar", "Ar", true}, {"fa", "Fa", true}, {"hi", "Hi", false}};
    for (int i = 0; i < kLanguageCount; ++i) {
        const LanguageMeta& meta = Table(i).meta;
        EXPECT_EQ(meta.code, expected[i].code);
        EXPECT_EQ(meta.label, expected[i].label);
        EXPECT_EQ(meta.rightToLeft, expected[i].rtl) << meta.code;
        EXPECT_FALSE(meta.name.empty());
        EXPECT_NE(LanguageFonts(i), nullptr) << meta.code << ": its fonts are not in the resources";
    }
    EXPECT_EQ(Table(kArabic).meta.digits, Digits::Western) << "Arabic keeps Western digits";
    EXPECT_EQ(Table(kFarsi).meta.digits, Digits::Persian);
}

// What the player sees: each phrase with a number in it, shaped, in the language's own fonts, then also in
// the standard chain that plain labels use. No character may fall back to a missing-glyph box.
TEST_F(TextTables, EveryShownCharacterIsInTheLanguagesFonts) {
    const std::string root = engine::Resources::Root();
    std::string error;
    auto standard = engine::text::FontLibrary::Load(root, &error);
    ASSERT_TRUE(standard) << error;
    for (int i = 0; i < kLanguageCount; ++i) {
        const auto fonts = LanguageFonts(i);
        ASSERT_TRUE(fonts) << kLanguageCodes[size_t(i)];
        for (const std::string& key : Table(i).keys) {
            const LocalPhrase& phrase = *Table(i).Find(key);
            // The value carries a plus, all ten digits and a percent sign, so the characters a
            // number can bring in are checked along with the words, in the digits the language
            // shows. It goes into unmarked phrases too, at their insertAt.
            const std::string shown = BuildLocalText(i, phrase.words, phrase.insertAt, "+1234567890%").text;
            for (bool bold : {false, true}) {
                std::u32string missing;
                EXPECT_TRUE(fonts->Covers(shown, &missing, bold))
                    << kLanguageCodes[size_t(i)] << " \"" << key << "\"" << (bold ? " bold" : "") << " lacks"
                    << Hex(missing);
                // Both checks report through the same string, so it is emptied to keep the first
                // chain's characters out of the second message.
                missing.clear();
                EXPECT_TRUE(standard->Fonts().Covers(shown, &missing, bold))
                    << "standard chain, " << kLanguageCodes[size_t(i)] << " \"" << key << "\" lacks"
                    << Hex(missing);
            }
        }
    }
}

// Shaped Arabic and Farsi hold presentation forms only: a letter left in its plain form would show unjoined.
TEST_F(TextTables, RightToLeftTextsComeOutJoined) {
    // True for a character of the Arabic block, U+0600 to U+06FF, that shaping should have
    // replaced. The joined forms have their own code points outside that block: beh is U+0628 as
    // typed and U+FE91 at the start of a word, so the first is reported and the second is not.
    auto plainLetter = [](char32_t c) {
        // Digits, vowel marks and punctuation have no joined forms and rightly stay in the block
        // after shaping. Both digit rows are listed, the Arabic-Indic one and the Persian one.
        const bool digit = (c >= 0x0660 && c <= 0x0669) || (c >= 0x06F0 && c <= 0x06F9);
        const bool mark = (c >= 0x064B && c <= 0x065F) || c == 0x0670;
        const bool punctuation = c == 0x060C || c == 0x061B || c == 0x061F || c == 0x066A;
        const bool neverJoins = c == 0x0621;  // hamza stands alone in every position
        return c >= 0x0600 && c <= 0x06FF && !digit && !mark && !punctuation && !neverJoins;
    };
    for (int i : {kArabic, kFarsi}) {
        for (const std::string& key : Table(i).keys) {
            const LocalPhrase& phrase = *Table(i).Find(key);
            // The value is empty, so what is checked comes from the phrase's own words.
            const std::u32string shown =
                engine::text::DecodeUtf8(BuildLocalText(i, phrase.words, 0, {}).text);
            std::u32string plain;
            for (char32_t c : shown)
                if (plainLetter(c)) plain.push_back(c);
            EXPECT_TRUE(plain.empty())
                << kLanguageCodes[size_t(i)] << " \"" << key << "\" keeps" << Hex(plain);
        }
    }
}

// Farsi writes yeh and kaf with its own letters (ی ک), Arabic with its own (ي ك): the other ones shape
// with the wrong dots or stroke and look misspelt to a reader of the language.
TEST_F(TextTables, FarsiAndArabicUseTheirOwnYehAndKaf) {
    // For Farsi the foreign letters are Arabic yeh, kaf and alef maksura. For Arabic they are
    // Farsi yeh and kaf, and also gaf, peh, tcheh and jeh, which the Arabic alphabet does not
    // have.
    struct Case {
        int language;
        std::u32string foreign;
    } cases[] = {{kFarsi, U"\u064A\u0643\u0649"}, {kArabic, U"\u06CC\u06A9\u06AF\u067E\u0686\u0698"}};
    for (const Case& c : cases) {
        for (const std::string& key : Table(c.language).keys) {
            // The words are taken as the table holds them, before shaping. Shaped text holds
            // presentation forms, in which these code points would no longer be found.
            std::string text;
            for (const std::string& word : Table(c.language).Find(key)->words) text += word;
            std::u32string found;
            for (char32_t ch : engine::text::DecodeUtf8(text))
                if (c.foreign.find(ch) != std::u32string::npos) found.push_back(ch);
            EXPECT_TRUE(found.empty())
                << kLanguageCodes[size_t(c.language)] << " \"" << key << "\" has" << Hex(found);
        }
    }
}

TEST_F(TextTables, ABrokenOrIncompleteTableListsItsProblemsInsteadOfThrowing) {
    EXPECT_FALSE(ParseTable("{not json").problems.empty());
    EXPECT_FALSE(ParseTable("[]").problems.empty());
    // A fault in one part does not discard the rest: without "meta" the table has a problem to
    // report and still answers for its texts.
    const LanguageTable noMeta = ParseTable(R"({"texts": {"a": "A"}})");
    EXPECT_FALSE(noMeta.problems.empty());
    EXPECT_NE(noMeta.Find("a"), nullptr) << "the texts are still read";
    const LanguageTable odd = ParseTable(
        R"({"meta": {"code": "xx", "direction": "up", "fonts": ["A.ttf"]},
            "texts": {"blank": "  ", "number": 5, "sized": {"text": "BIG {0}", "size": 80, "offset": [10, -4]}}})");
    // The exact count also shows what is accepted: the unknown code "xx", a font name and the
    // object form of a text add no problem of their own.
    ASSERT_EQ(odd.problems.size(), 3u) << "direction, a blank text, a text that is a number";
    const LocalPhrase* sized = odd.Find("sized");
    ASSERT_NE(sized, nullptr);
    EXPECT_EQ(sized->fontSize, 80);
    EXPECT_EQ(sized->offset, engine::Vec2(10, -4));
    EXPECT_EQ(sized->words, std::vector<std::string>{"BIG"});
    // The mark is not kept as a word, so "BIG {0}" leaves one word and the value goes in after it,
    // at position 1.
    EXPECT_EQ(sized->insertAt, 1);
}

// A crafted table costs no more than a bounded one: a font chain and a text count past their caps are cut
// and said, and a file over its size is not read.
TEST_F(TextTables, AnOversizedTableIsCutToItsCaps) {
    std::string fonts, texts;
    for (int i = 0; i < 10000; ++i) fonts += std::string(i ? "," : "") + "\"DejaVuSans.ttf\"";
    // The "<=" writes one text more than the cap, "k0" to "k4000" for a cap of 4000, so the
    // smallest excess is tested.
    for (size_t i = 0; i <= kMaxTableTexts; ++i)
        texts += std::string(i ? "," : "") + "\"k" + std::to_string(i) + "\": \"A\"";
    const LanguageTable table = ParseTable(R"({"meta": {"code": "xx", "direction": "ltr", "fonts": [)" +
                                           fonts + R"(]}, "texts": {)" + texts + "}}");
    EXPECT_EQ(table.meta.fonts.size(), kMaxFontChain);
    EXPECT_EQ(table.keys.size(), kMaxTableTexts);
    // Each cap is reported once, not once for each entry dropped: 9992 of the 10000 fonts go, and
    // they make a single problem.
    ASSERT_EQ(table.problems.size(), 2u);
    EXPECT_NE(table.problems[0].find("more than 8 fonts"), std::string::npos) << table.problems[0];
    EXPECT_NE(table.problems[1].find("more than 4000 texts"), std::string::npos) << table.problems[1];

    const fs::path dir = fs::path(::testing::TempDir()) / ("tables-" + std::to_string(::getpid()));
    fs::create_directories(dir / "texts");
    // The padding alone is as long as the size limit, so the characters around it take the file
    // over. It is well-formed JSON, which leaves its size as the reason to refuse it.
    std::ofstream(dir / "texts" / "en.json")
        << "{\"texts\": {}, \"pad\": \"" << std::string(kMaxTableBytes, 'x') << "\"}";
    // The root is changed before the reset, so the tables asked for next come from this folder.
    engine::Resources::SetRoot(dir.string());
    ResetTables();
    EXPECT_TRUE(Table(0).phrases.empty());
    ASSERT_FALSE(Table(0).problems.empty());
    EXPECT_NE(Table(0).problems[0].find("en.json"), std::string::npos) << Table(0).problems[0];
    fs::remove_all(dir);
}

TEST(ParsePhrase, TheMarkGivesTheValuesWordPosition) {
    // insertAt is the number of words before the mark: "LEVEL {0} COMPLETE" gives 1 and "{0} LEFT"
    // gives 0. Without a mark it is the number of words, so a value would go last. Runs of spaces
    // make no empty words, a mark written against a word still splits off, and the joiner
    // character inside the first Farsi word does not divide it.
    struct Case {
        const char* text;
        std::vector<std::string> words;
        int insertAt;
        bool marked;
    } cases[] = {
        {"LEVEL {0} COMPLETE", {"LEVEL", "COMPLETE"}, 1, true},
        {"{0} LEFT", {"LEFT"}, 0, true},
        {"WORLD {0}", {"WORLD"}, 1, true},
        {"SCORE{0}", {"SCORE"}, 1, true},
        {"PAUSED", {"PAUSED"}, 1, false},
        {"  TAP   TO PLAY ", {"TAP", "TO", "PLAY"}, 3, false},
        {"مرحله‌ی {0} تمام شد", {"مرحله‌ی", "تمام", "شد"}, 1, true},
    };
    for (const Case& c : cases) {
        const LocalPhrase p = ParsePhrase(c.text);
        EXPECT_EQ(p.words, c.words) << c.text;
        EXPECT_EQ(p.insertAt, c.insertAt) << c.text;
        EXPECT_EQ(p.marked, c.marked) << c.text;
    }
}

}  // namespace
}  // namespace tapway::localisation
