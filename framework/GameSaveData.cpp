#include "framework/GameSaveData.h"

#include "engine/Log.h"
#include "engine/PlayerPrefs.h"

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
    engine::Log::Error("saved record '" + name + "' cannot be read (" + why + "); kept as '" +
                       CorruptKey(name) + "', starting it from defaults");
    engine::PlayerPrefs::SetString(CorruptKey(name), text);
    engine::PlayerPrefs::Save();
}
