/*
 * Looks up texts by key in two tables, one for the current language and one for English, which
 * answers when the first has no entry. Both sit in one static state and are read from disk on
 * demand. Switching language drops only the current table and loads the new one at once, while a
 * reload drops both and leaves the reading to the next lookup; either one then raises the change
 * notice.
 */
#include "engine/Localization.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <vector>

#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Resources.h"

namespace engine {

namespace {

using Table = std::map<std::string, std::string, std::less<>>;

struct State {
    std::string language = Localization::kDefaultLanguage;
    // An unset table means not read yet, whereas an empty one was read and held nothing, so a
    // language without texts is not searched for again on each lookup.
    std::optional<Table> current;
    std::optional<Table> fallback;
};

State& S() {
    static State state;
    return state;
}

// Read straight from the files, not through the resource cache: the tables are copied
// here, and a reload must see the files as they are now. A language is texts/<lang>.json
// plus every texts/<lang>/*.json, so each screen keeps its texts in a file of its own.
void ReadFile(const std::string& file, Table& table) {
    std::ifstream in(file, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    // With exceptions turned off, broken JSON gives a discarded value that is not an object, so a
    // bad or unreadable file is logged below and adds nothing.
    const auto json = nlohmann::ordered_json::parse(text, nullptr, false);
    if (!json.is_object()) {
        Log::Error("localisation: " + file + " is not a JSON object of texts");
        return;
    }
    for (const auto& [key, value] : json.items()) {
        // A bad entry is skipped alone; the rest of the file still loads. For a repeated key,
        // emplace keeps the text read first.
        if (!value.is_string())
            Log::Error("localisation: " + file + ": \"" + key + "\" is not a text");
        else if (!table.emplace(key, value.get<std::string>()).second)
            Log::Error("localisation: " + file + ": \"" + key + "\" is already given elsewhere");
    }
}

Table ReadTable(const std::string& language) {
    Table table;
    const std::string file = Resources::FindFile<JsonAsset>("texts/" + language);
    if (!file.empty()) ReadFile(file, table);
    const std::filesystem::path folder = Paths::ResolveAsset("texts/" + language);
    std::error_code error;
    if (folder.empty() || !std::filesystem::is_directory(folder, error)) return table;
    std::vector<std::filesystem::path> parts;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.path().extension() == ".json") parts.push_back(entry.path());
    // Directory order is unspecified, so sorting fixes which file wins a key given twice.
    // texts/<lang>.json was read earlier and wins over them all.
    std::sort(parts.begin(), parts.end());
    for (const auto& part : parts) ReadFile(part.string(), table);
    return table;
}

void EnsureLoaded() {
    State& s = S();
    if (!s.fallback) s.fallback = ReadTable(Localization::kDefaultLanguage);
    // English as the current language gets an empty table, so its lookups fall through to the
    // fallback instead of holding the same texts twice.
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
    // The name becomes part of a file path, so separators and dots are refused. The old language
    // and its tables stay and no notice is raised.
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
