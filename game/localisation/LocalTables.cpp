/*
 * Loads one JSON text table and one font chain per language on first use, and turns phrases into
 * strings ready to draw. ParseTable checks a file and ParsePhrase splits each text into words and
 * the value's place; BuildLocalText later joins them with the value, swaps digits and puts Arabic
 * and Farsi into drawing order. Tables and fonts share one state that has no lock, so the calls
 * belong on one thread.
 */
#include "game/localisation/LocalTables.h"

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/text/Bidi.h"
#include "engine/text/Font.h"
#include "engine/text/FontSet.h"
#include "engine/text/Utf8.h"
#include "game/core/DataManager.h"

namespace tapway::localisation {
namespace {

constexpr std::string_view kValueMark = "{0}";

// The set holds bare pointers to the fonts in `owned`, so it is usable only while they live.
// `tried` tells a failed load from one not yet attempted.
struct LoadedFonts {
    std::vector<std::unique_ptr<engine::text::Font>> owned;
    std::shared_ptr<const engine::text::FontSet> set;
    bool tried = false;
};

struct State {
    std::array<std::unique_ptr<LanguageTable>, kLanguageCount> tables;
    std::array<LoadedFonts, kLanguageCount> fonts;
};

// Built at the first call, so it does not depend on the order in which other globals are set up.
State& Loaded() {
    static State state;
    return state;
}

Digits DigitsNamed(std::string_view name, std::vector<std::string>& problems) {
    if (name == "western") return Digits::Western;
    if (name == "arabic-indic") return Digits::ArabicIndic;
    if (name == "persian") return Digits::Persian;
    if (name == "devanagari") return Digits::Devanagari;
    problems.push_back("unknown digits \"" + std::string(name) + "\"");
    return Digits::Western;
}

// A missing list comes back empty with no problem noted, leaving the caller to decide whether that
// matters: it does for fonts, not for boldFonts. Items that are not strings are skipped and do not
// count towards the limit.
std::vector<std::string> StringList(const nlohmann::json& meta, const char* name,
                                    std::vector<std::string>& problems) {
    std::vector<std::string> out;
    const auto it = meta.find(name);
    if (it == meta.end()) return out;
    if (!it->is_array()) {
        problems.push_back(std::string("meta.") + name + " is not a list");
        return out;
    }
    for (const auto& item : *it) {
        if (out.size() == kMaxFontChain) {
            problems.push_back(std::string("meta.") + name + " lists more than " +
                               std::to_string(kMaxFontChain) + " fonts; the first " +
                               std::to_string(kMaxFontChain) + " are used");
            break;
        }
        if (item.is_string()) out.push_back(item.get<std::string>());
    }
    return out;
}

// Never returns null: an unreadable file gives an empty table with the problem in it, so the slot
// is filled and the file is not read again at every lookup.
std::unique_ptr<LanguageTable> LoadTable(int index) {
    const std::string code(kLanguageCodes[size_t(index)]);
    const std::string relative = "texts/" + code + ".json";
    const std::string path = engine::Resources::PathOf(relative);
    std::string error;
    const std::optional<std::string> text = engine::Resources::LoadBytes(relative, kMaxTableBytes, &error);
    auto table = std::make_unique<LanguageTable>();
    if (!text) {
        table->problems.push_back(error);
    } else {
        *table = ParseTable(*text);
    }
    // Font errors name the language by this code, so a table without one takes the code of its
    // file.
    if (table->meta.code.empty()) table->meta.code = code;
    for (const std::string& problem : table->problems) engine::log::Error("Text table ", path, ": ", problem);
    return table;
}

}  // namespace

// The pointer leads into the table and is good only until ResetTables; null means the key is
// absent.
const LocalPhrase* LanguageTable::Find(std::string_view key) const {
    const auto it = phrases.find(key);
    return it == phrases.end() ? nullptr : &it->second;
}

// Splits at spaces and notes how many words stand before the value: "BEST {0} POINTS" gives the
// words BEST and POINTS with insertAt 1. Only the first mark counts; a later one stays as an
// ordinary word.
LocalPhrase ParsePhrase(std::string_view text) {
    LocalPhrase phrase;
    bool marked = false;
    size_t at = 0;
    auto addWord = [&](std::string_view word) {
        if (!marked) {
            // "SCORE{0}" or "{0}x": the mark glued to a word still stands for its own position.
            if (word == kValueMark) {
                marked = true;
                phrase.insertAt = int32_t(phrase.words.size());
                return;
            }
            if (word.size() > kValueMark.size() &&
                word.substr(word.size() - kValueMark.size()) == kValueMark) {
                // The word goes in before the count is taken, so "SCORE{0}" gives insertAt 1 and
                // the value follows SCORE.
                phrase.words.emplace_back(word.substr(0, word.size() - kValueMark.size()));
                marked = true;
                phrase.insertAt = int32_t(phrase.words.size());
                return;
            }
            if (word.size() > kValueMark.size() && word.substr(0, kValueMark.size()) == kValueMark) {
                marked = true;
                // Here the count is taken before the word goes in, so "{0}x" alone gives insertAt
                // 0. The glue itself is lost: a value of 5 reads "5 x".
                phrase.insertAt = int32_t(phrase.words.size());
                phrase.words.emplace_back(word.substr(kValueMark.size()));
                return;
            }
        }
        phrase.words.emplace_back(word);
    };
    while (at < text.size()) {
        while (at < text.size() && text[at] == ' ') ++at;
        if (at >= text.size()) break;
        size_t end = text.find(' ', at);
        if (end == std::string_view::npos) end = text.size();
        addWord(text.substr(at, end - at));
        at = end;
    }
    // Without a mark, a value goes after the last word; `marked` lets a caller tell this from a
    // mark at the end.
    if (!marked) phrase.insertAt = int32_t(phrase.words.size());
    phrase.marked = marked;
    return phrase;
}

// Gathers problems instead of failing, so one bad entry does not cost the language its other
// texts. Only invalid JSON or a root that is no object leaves the table empty of both meta and
// texts.
LanguageTable ParseTable(std::string_view jsonText) {
    LanguageTable table;
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(jsonText);
    } catch (const std::exception& e) {
        table.problems.push_back(std::string("not valid JSON: ") + e.what());
        return table;
    }
    if (!json.is_object()) {
        table.problems.push_back("not a JSON object");
        return table;
    }
    const auto meta = json.find("meta");
    if (meta == json.end() || !meta->is_object()) {
        table.problems.push_back("no \"meta\" object");
    } else {
        LanguageMeta& m = table.meta;
        // A missing or wrongly typed field reads as an empty string, so a missing direction is
        // reported below just like a misspelt one.
        auto str = [&](const char* name) {
            const auto it = meta->find(name);
            return it != meta->end() && it->is_string() ? it->get<std::string>() : std::string();
        };
        m.code = str("code");
        m.label = str("label");
        m.name = str("name");
        const std::string direction = str("direction");
        if (direction == "rtl")
            m.rightToLeft = true;
        else if (direction != "ltr")
            table.problems.push_back("direction must be \"ltr\" or \"rtl\"");
        // Missing digits quietly mean western; only an unknown name is a problem.
        m.digits = DigitsNamed(str("digits").empty() ? "western" : str("digits"), table.problems);
        m.fonts = StringList(*meta, "fonts", table.problems);
        m.boldFonts = StringList(*meta, "boldFonts", table.problems);
        if (m.fonts.empty()) table.problems.push_back("no fonts");
    }
    const auto texts = json.find("texts");
    if (texts == json.end() || !texts->is_object()) {
        table.problems.push_back("no \"texts\" object");
        return table;
    }
    // The parsed object goes through its keys in sorted order, not file order, so past the limit
    // the texts left out are those last in the alphabet.
    for (const auto& [key, value] : texts->items()) {
        if (table.keys.size() == kMaxTableTexts) {
            table.problems.push_back("more than " + std::to_string(kMaxTableTexts) +
                                     " texts; the rest are left out");
            break;
        }
        LocalPhrase phrase;
        if (value.is_string()) {
            phrase = ParsePhrase(value.get<std::string>());
        } else if (value.is_object() && value.contains("text") && value["text"].is_string()) {
            phrase = ParsePhrase(value["text"].get<std::string>());
            // Only a whole number is taken: a size of 40.5 is passed over without a problem being
            // noted, and so is an offset that is not exactly two numbers.
            if (const auto size = value.find("size"); size != value.end() && size->is_number_integer())
                phrase.fontSize = size->get<int32_t>();
            if (const auto offset = value.find("offset"); offset != value.end() && offset->is_array() &&
                                                          offset->size() == 2 && (*offset)[0].is_number() &&
                                                          (*offset)[1].is_number())
                phrase.offset = {(*offset)[0].get<float>(), (*offset)[1].get<float>()};
        } else {
            table.problems.push_back("\"" + key + "\" is neither a text nor {\"text\": ...}");
            continue;
        }
        // A blank text is reported but still stored, so Find returns it and the label shows no
        // words rather than its key.
        if (phrase.words.empty()) table.problems.push_back("\"" + key + "\" is blank");
        table.keys.push_back(key);
        // A parsed object holds each key once, so `keys` and `phrases` stay the same length.
        table.phrases.emplace(key, std::move(phrase));
    }
    return table;
}

// An index out of range gives table 0. The table lives on the heap, so the reference holds while
// other languages load, until ResetTables.
const LanguageTable& Table(int languageIndex) {
    const int index = EntryFor(languageIndex, kLanguageCount);
    auto& slot = Loaded().tables[size_t(index)];
    if (!slot) slot = LoadTable(index);
    return *slot;
}

// Frees every table and font. References from Table, pointers from Find and sets from
// LanguageFonts must not be used afterwards, even where a set is still held elsewhere.
void ResetTables() { Loaded() = State{}; }

namespace {
// Minus one means that no language is waiting to be applied.
int g_runLanguage = -1;
}

// An index out of range withdraws an earlier choice that has not been applied yet.
void SetLanguageForRun(int languageIndex) {
    g_runLanguage = languageIndex >= 0 && languageIndex < kLanguageCount ? languageIndex : -1;
}

// The choice is used up once written, so the next scene's broadcaster does not overwrite a
// language the player has picked since. Without a data manager it stays waiting.
bool ApplyLanguageForRun() {
    DataManager* data = DataManager::Instance();
    if (g_runLanguage < 0 || !data) return false;
    data->CurrentGlobalData.LanguageIndex = g_runLanguage;
    g_runLanguage = -1;
    return true;
}

// The record's index is returned unchecked, so pass it through EntryFor before indexing with it.
int CurrentLanguageIndex() {
    const DataManager* data = DataManager::Instance();
    return data ? data->CurrentGlobalData.LanguageIndex : 0;
}

// Index 3 stays 3 with four entries but becomes 0 with three; with no entries at all the result is
// still 0, so check for that first.
int EntryFor(int languageIndex, size_t entryCount) {
    return languageIndex >= 0 && size_t(languageIndex) < entryCount ? languageIndex : 0;
}

// The words BEST and POINTS with value 7 give "BEST 7 POINTS" for insertAt 1 and "BEST POINTS 7"
// for insertAt 2. An insertAt below 0 or above the word count drops the value.
std::string JoinWords(const std::vector<std::string>& words, int insertAt, std::string_view value,
                      int languageIndex) {
    std::string s;
    const int n = int(words.size());
    for (int i = 0; i < n; ++i) {
        if (!value.empty() && i == insertAt) {
            s += value;
            s += ' ';
        }
        s += words[size_t(i)];
        if (i < n - 1) s += ' ';
    }
    // A trailing Farsi value is left out here because BuildLocalText puts it in front after
    // shaping.
    if (!value.empty() && insertAt == n && languageIndex != kFarsi) {
        s += ' ';
        s += value;
    }
    return s;
}

// Each script's ten digits stand in a row in Unicode, so adding the distance from '0' is enough: 4
// becomes U+0664 in Arabic-Indic.
std::string LocalDigits(std::string_view text, Digits digits) {
    char32_t zero = U'0';
    switch (digits) {
        case Digits::Western:
            return std::string(text);
        case Digits::ArabicIndic:
            zero = U'\u0660';
            break;
        case Digits::Persian:
            zero = U'\u06F0';
            break;
        case Digits::Devanagari:
            zero = U'\u0966';
            break;
    }
    // The new digits take more than one byte in UTF-8, so they are swapped as whole characters,
    // not in place.
    std::u32string wide = engine::text::DecodeUtf8(text);
    for (char32_t& c : wide)
        if (c >= U'0' && c <= U'9') c = zero + (c - U'0');
    return engine::text::EncodeUtf8(wide);
}

ShapedText BuildLocalText(int languageIndex, const std::vector<std::string>& words, int insertAt,
                          std::string_view value) {
    const Digits digits = Table(languageIndex).meta.digits;
    // Digits in the phrase's own words are swapped along with those of the value.
    std::string s = LocalDigits(JoinWords(words, insertAt, value, languageIndex), digits);
    ShapedText out;
    if (languageIndex == kFarsi) {
        // Must match the case JoinWords leaves out, or the value would appear twice or not at all.
        const bool valueFirst = !value.empty() && insertAt == int(words.size());
        out.text = engine::text::ToVisual(s);
        // The value reads last, so it is drawn first; one space keeps it off the last word.
        if (valueFirst) {
            std::string front = LocalDigits(value, digits);
            // valueFirst guarantees a value that is not empty, which back() needs; a value already
            // ending in a space gets no second one.
            if (front.back() != ' ') front += ' ';
            out.text = front + out.text;
        }
        out.lineSpacing = -1;
    } else if (languageIndex == kArabic) {
        // A trailing value was already joined to the words, so unlike Farsi it is shaped together
        // with them.
        out.text = engine::text::ToVisual(s);
        out.lineSpacing = -1;
    } else {
        out.text = std::move(s);
        out.lineSpacing = 1;
    }
    return out;
}

// Returns null when the chain cannot be used, and the caller then keeps its present font.
std::shared_ptr<const engine::text::FontSet> LanguageFonts(int languageIndex) {
    const int index = EntryFor(languageIndex, kLanguageCount);
    LoadedFonts& fonts = Loaded().fonts[size_t(index)];
    if (fonts.tried) return fonts.set;
    // Set before loading, so a failure is remembered too and its error is logged once, not at
    // every label.
    fonts.tried = true;
    const LanguageMeta& meta = Table(index).meta;
    // Through the file layer, as every resource is read (a phone reads them from its package).
    engine::files::ResourceBackend& resources = engine::Resources::Backend();
    auto set = std::make_shared<engine::text::FontSet>();
    for (const std::string& name : meta.fonts) {
        std::string error;
        auto font = engine::text::Font::Load(resources, "fonts/" + name, &error);
        // One regular font that fails to load gives up the whole chain, whereas a bold one that is
        // absent or fails is just left out.
        if (!font) {
            engine::log::Error("Fonts of language ", meta.code, ": ", error);
            return nullptr;
        }
        // The pointer is taken before the move; moving the unique_ptr hands over ownership but
        // leaves the font at the same address.
        set->regular.push_back(font.get());
        fonts.owned.push_back(std::move(font));
    }
    for (const std::string& name : meta.boldFonts) {
        if (!resources.IsFile("fonts/" + name)) continue;  // the regular face stands in
        if (auto font = engine::text::Font::Load(resources, "fonts/" + name)) {
            set->bold.push_back(font.get());
            fonts.owned.push_back(std::move(font));
        }
    }
    // Reached with an empty list when the table names no fonts, for example because its file could
    // not be read.
    if (set->regular.empty()) return nullptr;
    fonts.set = std::move(set);
    return fonts.set;
}

}  // namespace tapway::localisation
