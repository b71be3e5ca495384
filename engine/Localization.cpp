#include "engine/Localization.h"

#include <fstream>
#include <iterator>
#include <map>
#include <optional>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace engine {

namespace {

using Table = std::map<std::string, std::string, std::less<>>;

struct State {
    std::string language = Localization::kDefaultLanguage;
    std::optional<Table> current;
    std::optional<Table> fallback;
};

State& S() {
    static State state;
    return state;
}

// Read straight from the file, not through the resource cache: the tables are copied
// here, and a reload must see the file as it is now.
Table ReadTable(const std::string& language) {
    Table table;
    const std::string path = "texts/" + language;
    const std::string file = Resources::FindFile<JsonAsset>(path);
    if (file.empty()) return table;
    std::ifstream in(file, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    const auto json = nlohmann::ordered_json::parse(text, nullptr, false);
    if (!json.is_object()) {
        Log::Error("localisation: " + file + " is not a JSON object of texts");
        return table;
    }
    for (const auto& [key, value] : json.items()) {
        if (value.is_string())
            table.emplace(key, value.get<std::string>());
        else
            Log::Error("localisation: " + file + ": \"" + key + "\" is not a text");
    }
    return table;
}

void EnsureLoaded() {
    State& s = S();
    if (!s.fallback) s.fallback = ReadTable(Localization::kDefaultLanguage);
    if (!s.current)
        s.current = s.language == Localization::kDefaultLanguage ? Table{} : ReadTable(s.language);
}

const std::string* Lookup(std::string_view key) {
    EnsureLoaded();
    State& s = S();
    if (auto it = s.current->find(key); it != s.current->end()) return &it->second;
    if (auto it = s.fallback->find(key); it != s.fallback->end()) return &it->second;
    return nullptr;
}

}  // namespace

std::string Localization::Get(std::string_view key) {
    const std::string* text = Lookup(key);
    return text ? *text : std::string(key);
}

bool Localization::Has(std::string_view key) {
    return Lookup(key) != nullptr;
}

void Localization::SetLanguage(std::string language) {
    State& s = S();
    if (language.empty()) language = kDefaultLanguage;
    if (language == s.language) return;
    if (language.find('/') != std::string::npos || language.find('.') != std::string::npos) {
        Log::Error("localisation: refused the language name \"" + language + "\"");
        return;
    }
    s.language = std::move(language);
    s.current.reset();
    EnsureLoaded();
    if (s.language != kDefaultLanguage && s.current->empty())
        Log::Warning("localisation: no texts for \"" + s.language + "\", showing English");
    changedNotice().Raise();
}

const std::string& Localization::Language() {
    return S().language;
}

Event<>& Localization::changedNotice() {
    static Event<> notice;
    return notice;
}

void Localization::Reload() {
    State& s = S();
    s.current.reset();
    s.fallback.reset();
    changedNotice().Raise();
}

}  // namespace engine
