/*
 * Carries record text to and from the preference store and words the reports about damaged
 * records. Reading code passes down a chain of Where links, which becomes a readable path only
 * when a note is made. Both ways of reporting damage log first and then end in KeepText, which
 * puts the original text under a second key before a later save can replace it.
 */
#include "framework/GameSaveData.h"

#include "engine/Log.h"
#include "engine/PlayerPrefs.h"

namespace saverecord {

// The links run from the value up to the root, so they are collected and printed in reverse:
// member list, index 3, member id gives "list"[3]."id". The root adds nothing, and alone it reads
// "the record".
std::string Where::Text() const {
    std::vector<const Where*> chain;
    for (const Where* w = this; w; w = w->parent) chain.push_back(w);
    std::string text;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const Where& w = **it;
        if (w.isIndex) {
            text += "[" + std::to_string(w.index) + "]";
        } else if (!w.member.empty()) {
            if (!text.empty()) text += ".";
            text += "\"" + std::string(w.member) + "\"";
        }
    }
    return text.empty() ? std::string("the record") : text;
}

void NoteAt(SaveDamage& damage, const Where& at, std::string_view why) {
    damage.Note(at.Text() + " " + std::string(why));
}

// Containers are only named; other values are quoted, cut to 37 characters plus dots when longer
// than 40.
std::string Shape(const SaveReadJson& v) {
    if (v.is_object()) return "an object";
    if (v.is_array()) return "a list";
    std::string text = v.dump();
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

}  // namespace saverecord

std::string GameSaveData::GetData(const std::string& name) {
    return engine::PlayerPrefs::GetString(name, "");
}

bool GameSaveData::Exist(const std::string& name) {
    return engine::PlayerPrefs::HasKey(name);
}

void GameSaveData::StoreText(const std::string& name, const std::string& text) {
    engine::PlayerPrefs::SetString(name, text);
}

void GameSaveData::Flush() {
    engine::PlayerPrefs::Save();
}

// The same damage is found again at every start until the record is saved anew; the copy
// is written once.
void GameSaveData::KeepText(const std::string& name, const std::string& text) {
    const std::string key = CorruptKey(name);
    // GetString answers "" for an absent key too, so without HasKey an empty damaged text would
    // pass for one already kept.
    if (engine::PlayerPrefs::HasKey(key) && engine::PlayerPrefs::GetString(key, "") == text) return;
    engine::PlayerPrefs::SetString(key, text);
    engine::PlayerPrefs::Save();
}

void GameSaveData::KeepCorrupt(const std::string& name, const std::string& text, const std::string& why) {
    engine::Log::Error("saved record '" + name + "' cannot be read (" + why + "); kept as '" +
                       CorruptKey(name) + "', starting it from defaults");
    KeepText(name, text);
}

void GameSaveData::KeepDamaged(const std::string& name, const std::string& text, const SaveDamage& damage) {
    for (const std::string& note : damage.notes()) engine::Log::Error("saved record '" + name + "': " + note);
    engine::Log::Error("saved record '" + name + "' loaded with " + std::to_string(damage.notes().size()) +
                       " part(s) repaired; its text is kept as '" + CorruptKey(name) + "'");
    KeepText(name, text);
}
