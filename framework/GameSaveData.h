#pragma once
// Saved records as one compact JSON text per key in the preference store. Every Save
// flushes the store, so a record is durable the moment it is saved. A text that cannot
// be read back is logged, kept aside under key + ".corrupt", and answered as absent,
// so its owner starts that record from defaults and the start-up goes on.
//
// Records describe their members with SAVE_RECORD_FIELDS(Type, member, ...) next to the
// type: members are written in that order and missing ones keep their defaults on load.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "framework/Singleton.h"

using SaveJson = nlohmann::ordered_json;

#define SAVE_RECORD_FIELDS(Type, ...)                                                             \
    inline void to_json(nlohmann::ordered_json& nlohmann_json_j, const Type& nlohmann_json_t) {   \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_TO, __VA_ARGS__))                  \
    }                                                                                             \
    inline void from_json(const nlohmann::ordered_json& nlohmann_json_j, Type& nlohmann_json_t) { \
        const Type nlohmann_json_default_obj{};                                                   \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_FROM_WITH_DEFAULT, __VA_ARGS__))   \
    }

// The preference keys under which the player-state hub keeps the player's records.
struct SaveDataDefine {
    static constexpr const char* FishData = "FishData";
    static constexpr const char* ArchitectureData = "ArchitectureData";
    static constexpr const char* UserData = "UserData";
    static constexpr const char* SettingData = "SettingData";
    static constexpr const char* AdsMethodsData = "AdsMethodsData";
    static constexpr const char* StarBoxLimitData = "StarBoxLimitData";
};

class GameSaveData : public Singleton<GameSaveData> {
public:
    // Stores the JSON text of data under name and flushes the store.
    // The operations are static so a save still works while the scene is torn down,
    // when Instance() already answers null.
    template <class T>
    static void Save(const std::string& name, const T& data) {
        DefaultSave(name, data);
        Flush();
    }
    // Stores without a flush.
    template <class T>
    static void DefaultSave(const std::string& name, const T& data) {
        StoreText(name, ToText(data));
    }

    // The record under name; none for an absent key, an empty text, "null", or a text
    // that cannot be read as T (that one is also logged and kept aside).
    template <class T>
    static std::optional<T> Load(const std::string& name) {
        const std::string text = GetData(name);
        if (text.empty()) return std::nullopt;
        try {
            SaveJson json = SaveJson::parse(text);
            if (json.is_null()) return std::nullopt;
            return json.get<T>();
        } catch (const std::exception& e) {
            KeepCorrupt(name, text, e.what());
            return std::nullopt;
        }
    }

    // The raw stored text, "" for an absent key.
    static std::string GetData(const std::string& name);
    static bool Exist(const std::string& name);

    // Logs the unreadable text of name and keeps it under name + ".corrupt". Owners that
    // read their records with their own rules call it too.
    static void KeepCorrupt(const std::string& name, const std::string& text, const std::string& why);
    static std::string CorruptKey(const std::string& name) { return name + ".corrupt"; }

private:
    template <class T>
    static std::string ToText(const T& data) {
        return SaveJson(data).dump();
    }
    template <class T>
    static std::string ToText(const std::optional<T>& data) {
        return data ? SaveJson(*data).dump() : std::string("null");
    }
    static void StoreText(const std::string& name, const std::string& text);
    static void Flush();
};
