#pragma once
// The preference store: string, int and float values by key. A set changes memory at
// once; Save writes every pending change in one SQLite transaction, so a crash loses
// at most the unsaved sets and never what was saved. The store also saves when the
// app pauses and when it quits. Main thread only.
#include <cstdint>
#include <string>

namespace engine {

class PlayerPrefs {
public:
    static constexpr const char* kFileName = "prefs.sqlite";

    static void SetString(const std::string& key, const std::string& value);
    static void SetInt(const std::string& key, int32_t value);
    static void SetFloat(const std::string& key, float value);
    // A missing key, or one that holds another type, answers the default.
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static int32_t GetInt(const std::string& key, int32_t defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Makes every pending change durable; false (and a log line) when it could not.
    static bool Save();

    // Opens the store in folder (the data folder when empty), saving and closing any
    // store already open. A file that cannot be read is moved aside and the store starts empty.
    static void Open(const std::string& folder = "");
    // Saves and closes; the next use opens the data folder's store again.
    static void Close();
    // Drops memory and pending changes without saving, as a killed process would; the next
    // use reads the file again.
    static void SimulateKill();

    // The store file in use; empty while none is open.
    static std::string FilePath();
    // Whether unsaved changes are waiting.
    static bool HasPendingChanges();
    // Whether the store lives in memory only (its file could neither be read nor set aside).
    static bool IsMemoryOnly();
};

}  // namespace engine
