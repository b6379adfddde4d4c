#pragma once
// The per-language text tables in the resources (texts/<code>.json), their metadata, and the rules that
// turn a table phrase plus an inserted value into the text a label shows.
//
// A table: {"meta": {"code", "label", "name", "direction": "ltr"|"rtl", "digits", "fonts", "boldFonts"},
//           "texts": {"area.key": "WORDS {0} MORE WORDS" | {"text": ..., "size": N, "offset": [x, y]}}}
// "{0}" marks where a value goes between the words; "size" and "offset" replace the scene's font size
// and position for that language (0 and [0, 0] keep them).
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine::text {
struct FontSet;
}

namespace tapway::localisation {

// Language index of the record: 0 English, 1 Arabic, 2 Farsi, 3 Hindi.
inline constexpr int kLanguageCount = 4;
inline constexpr int kArabic = 1;
inline constexpr int kFarsi = 2;
inline constexpr std::array<std::string_view, kLanguageCount> kLanguageCodes{"en", "ar", "fa", "hi"};

enum class Digits { Western, ArabicIndic, Persian, Devanagari };

struct LanguageMeta {
    std::string code;
    std::string label;  // the selector's two-letter label
    std::string name;   // the language's own name for itself
    bool rightToLeft = false;
    Digits digits = Digits::Western;
    std::vector<std::string> fonts;      // regular fallback chain, file names in <resources>/fonts
    std::vector<std::string> boldFonts;  // bold chain; a missing bold file is skipped
};

// One key's entry in one language.
struct LocalPhrase {
    std::vector<std::string> words;  // reading order
    int32_t insertAt = 0;            // number of words before the value
    bool marked = false;             // the text had a "{0}"
    int32_t fontSize = 0;            // 0: the scene's
    engine::Vec2 offset{0, 0};       // (0, 0): the scene's position
};

// Far above what a table of ours holds: a crafted table costs no more than this to read and load.
inline constexpr std::size_t kMaxTableBytes = std::size_t(1) << 20;
inline constexpr std::size_t kMaxTableTexts = 4000;
inline constexpr std::size_t kMaxFontChain = 8;

struct LanguageTable {
    LanguageMeta meta;
    std::map<std::string, LocalPhrase, std::less<>> phrases;
    std::vector<std::string> keys;      // in file order
    std::vector<std::string> problems;  // what could not be read, for the log and the tests

    const LocalPhrase* Find(std::string_view key) const;
};

// Splits a table text into words; a "{0}" word (or a "{0}" glued to a word's end or start) marks the
// value's position. Without one the value goes after the last word.
LocalPhrase ParsePhrase(std::string_view text);

// Reads one table from JSON text; problems are listed, never thrown.
LanguageTable ParseTable(std::string_view json);

// The loaded table of a language (read from the resources on first use). An index with no table
// uses table 0.
const LanguageTable& Table(int languageIndex);
// Drops the loaded tables and fonts (tests, a resource folder change).
void ResetTables();

// A language chosen for this run (--language): the next language broadcaster to wake writes it into the
// record, once the store has loaded it.
void SetLanguageForRun(int languageIndex);
// Writes a pending run language into the record; true when it did.
bool ApplyLanguageForRun();

// The record's language index, 0 without a progress store.
int CurrentLanguageIndex();
// The entry of a per-language list for a language index: an index with no entry uses entry 0.
int EntryFor(int languageIndex, size_t entryCount);

// Steps of building a localised text. Words joined by single spaces with the value after `insertAt`
// words; for Farsi a value after the last word is left out here (it goes in front after conversion).
std::string JoinWords(const std::vector<std::string>& words, int insertAt, std::string_view value,
                      int languageIndex);
// Replaces 0-9 with the language's digits.
std::string LocalDigits(std::string_view text, Digits digits);

struct ShapedText {
    std::string text;  // drawing order for right-to-left languages
    float lineSpacing = 1;
};
// The whole build: join, digits, then right-to-left shaping for Arabic and the Farsi conversion. A Farsi
// value after the last word is put in front of the converted words (it reads last), one space apart.
ShapedText BuildLocalText(int languageIndex, const std::vector<std::string>& words, int insertAt,
                          std::string_view value);

// The language's font chains, loaded once from the resources; null when a regular font is missing (the
// label then keeps the standard fonts).
std::shared_ptr<const engine::text::FontSet> LanguageFonts(int languageIndex);

}  // namespace tapway::localisation
