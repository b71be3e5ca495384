#pragma once
// The SDK's save store: one compact JSON text per key in the engine's preference store.
// Save flushes the store, so a record is durable the moment it is saved. A text that cannot
// be read as the record is logged, kept under key + ".corrupt" and loads as absent, so its
// owner starts that record anew and nothing saved is thrown away.
//
// Records give nlohmann's to_json / from_json (NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT:
// members by their names, a missing one keeps its default). The operations are static so
// they still work while the scene is torn down, when Instance() answers null.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "sdk/core/Singleton.h"

namespace KelvaraSDK {

class GameSaveData : public Singleton<GameSaveData> {
public:
    template <class T>
    static void Save(const std::string& name, const T& data) {
        DefaultSave(name, data);
        Flush();
    }
    // The same without the flush.
    template <class T>
    static void DefaultSave(const std::string& name, const T& data) {
        StoreText(name, nlohmann::json(data).dump());
    }
    // The record under name; nothing when the key is absent, empty or null, or its text is
    // not JSON or not a T (those two are logged and kept aside).
    template <class T>
    static std::optional<T> Load(const std::string& name) {
        const std::string text = GetData(name);
        if (text.empty()) return std::nullopt;
        const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
        if (json.is_discarded()) {
            KeepCorrupt(name, text, "not JSON");
            return std::nullopt;
        }
        if (json.is_null()) return std::nullopt;
        try {
            return json.get<T>();
        } catch (const nlohmann::json::exception& e) {
            KeepCorrupt(name, text, e.what());
            return std::nullopt;
        }
    }
    // The raw text under name; "" when absent.
    static std::string GetData(const std::string& name);
    static bool Exist(const std::string& name);
    static std::string CorruptKey(const std::string& name) { return name + ".corrupt"; }

private:
    static void StoreText(const std::string& name, const std::string& text);
    static void Flush();
    static void KeepCorrupt(const std::string& name, const std::string& text, const std::string& why);
};

}  // namespace KelvaraSDK
