/*
 * Reads and writes named text records in PlayerPrefs; StoreText leaves the saving to Flush, while
 * KeepCorrupt saves its copy at once.
 */
#include "sdk/core/GameSaveData.h"

#include "engine/PlayerPrefs.h"
#include "sdk/core/KelvaraUtils.h"

namespace KelvaraSDK {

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

void GameSaveData::KeepCorrupt(const std::string& name, const std::string& text, const std::string& why) {
    KelvaraUtils::Log("saved record '" + name + "' cannot be read (" + why + "); kept as '" +
                      CorruptKey(name) + "', starting it anew");
    const std::string key = CorruptKey(name);
    // The same unreadable text met again costs no second write; a different one replaces the copy
    // kept before, so only the latest survives.
    if (engine::PlayerPrefs::GetString(key, "") == text) return;
    engine::PlayerPrefs::SetString(key, text);
    engine::PlayerPrefs::Save();
}

}  // namespace KelvaraSDK
