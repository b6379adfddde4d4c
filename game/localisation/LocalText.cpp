#include "game/localisation/LocalText.h"

#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace tapway {

namespace {

using Table = std::map<std::string, std::string, std::less<>>;

struct Tables {
    bool loaded = false;
    Table english;
    std::set<std::string, std::less<>> reported;
};

Tables& State() {
    static Tables tables;
    return tables;
}

Table LoadTable(std::string_view code) {
    Table table;
    const std::string path = "texts/" + std::string(code) + ".json";
    std::string error;
    const auto text = engine::Resources::LoadText(path, &error);
    if (!text) {
        engine::log::Error("Text table ", path, " could not be read: ", error);
        return table;
    }
    try {
        const auto json = nlohmann::json::parse(*text);
        for (const auto& [key, value] : json.at("texts").items()) {
            if (value.is_string()) table.emplace(key, value.get<std::string>());
        }
    } catch (const std::exception& e) {
        engine::log::Error("Text table ", path, " is not valid: ", e.what());
    }
    return table;
}

}  // namespace

const std::string& Tr(std::string_view key) {
    Tables& tables = State();
    if (!tables.loaded) {
        tables.english = LoadTable("en");
        tables.loaded = true;
    }
    if (auto it = tables.english.find(key); it != tables.english.end()) return it->second;
    auto [it, fresh] = tables.reported.emplace(key);
    if (fresh) engine::log::Warning("No text for key \"", key, "\"");
    return *it;
}

void ResetLocalTexts() { State() = Tables{}; }

}  // namespace tapway
