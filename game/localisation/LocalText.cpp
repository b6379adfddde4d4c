#include "game/localisation/LocalText.h"

#include <array>
#include <map>
#include <set>

#include "engine/core/Log.h"
#include "game/localisation/LocalTables.h"

namespace tapway {

namespace {

struct Cache {
    // Built texts by language and key; std::map keeps the references handed out valid.
    std::array<std::map<std::string, std::string, std::less<>>, localisation::kLanguageCount> built;
    std::set<std::string, std::less<>> reported;
};

Cache& State() {
    static Cache cache;
    return cache;
}

// The phrase for a key in a language, else in English; null when neither has it (logged once).
const localisation::LocalPhrase* Lookup(std::string_view key, int& language) {
    if (const auto* phrase = localisation::Table(language).Find(key)) return phrase;
    if (language != 0) {
        if (const auto* phrase = localisation::Table(0).Find(key)) {
            engine::log::Warning("No ", localisation::kLanguageCodes[size_t(language)], " text for key \"",
                                 key, "\"; showing English");
            language = 0;
            return phrase;
        }
    }
    auto [it, fresh] = State().reported.emplace(key);
    if (fresh) engine::log::Warning("No text for key \"", *it, "\"");
    return nullptr;
}

}  // namespace

const std::string& Tr(std::string_view key) {
    const int current =
        localisation::EntryFor(localisation::CurrentLanguageIndex(), localisation::kLanguageCount);
    auto& built = State().built[size_t(current)];
    if (auto it = built.find(key); it != built.end()) return it->second;
    int language = current;
    const localisation::LocalPhrase* phrase = Lookup(key, language);
    std::string text;
    if (!phrase) {
        text = std::string(key);
    } else if (!phrase->marked) {
        text = localisation::BuildLocalText(language, phrase->words, phrase->insertAt, {}).text;
    } else {
        // The mark stays where the value goes, in drawing order, for labels that insert it themselves.
        // A private-use stand-in takes its place through the shaping: it has no digits to localise and
        // no brackets to mirror.
        constexpr std::string_view standIn = "\xEE\x80\x80";  // U+E000
        text = localisation::BuildLocalText(language, phrase->words, phrase->insertAt, standIn).text;
        if (const size_t at = text.find(standIn); at != std::string::npos)
            text.replace(at, standIn.size(), "{0}");
    }
    return built.emplace(std::string(key), std::move(text)).first->second;
}

std::string Tr(std::string_view key, std::string_view value) {
    int language = localisation::EntryFor(localisation::CurrentLanguageIndex(), localisation::kLanguageCount);
    const localisation::LocalPhrase* phrase = Lookup(key, language);
    if (!phrase) return std::string(key) + " " + std::string(value);
    return localisation::BuildLocalText(language, phrase->words, phrase->insertAt, value).text;
}

void ResetLocalTexts() {
    State() = Cache{};
    localisation::ResetTables();
}

}  // namespace tapway
