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
    // Held locked beside the store for the whole run, so two copies never share a folder.
    static constexpr const char* kLockFileName = "prefs.lock";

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
    // Makes every pending change durable; false (and a log line) when it could not. The
    // changes then stay pending, and a later save that can write writes them all. A save
    // waits for a lock held elsewhere only until one save found it held.
    static bool Save();

    // While one is alive, Save only notes that it was asked; the last one to end saves
    // once. Changes made through several writers (a reward's coins, experience and star,
    // and the end of its claim) then land in one transaction: a kill keeps all or none.
    class SaveTogether {
    public:
        SaveTogether();
        ~SaveTogether();
        SaveTogether(const SaveTogether&) = delete;
        SaveTogether& operator=(const SaveTogether&) = delete;
    };

    // Opens the store in folder (the data folder when empty), saving and closing any
    // store already open, and locks the folder for this run. A file SQLite finds damaged is
    // renamed aside and the store starts empty. A file that is only out of reach (a full disk,
    // a read-only folder, no permission, a lock) is left as it is and the run goes on in
    // memory; when the file could be read in full, a later save that can write writes every
    // pending change, and otherwise this run writes nothing over it.
    static void Open(const std::string& folder = "");
    // Saves and closes; the next use opens the data folder's store again.
    static void Close();
    // Drops memory and pending changes without saving, as a killed process would; the next
    // use reads the file again.
    static void SimulateKill();

    // The store file in use; empty while none is open.
    static std::string FilePath();
    // Transactions written to the file by this process so far.
    static int64_t SavedTransactions();
    // Whether unsaved changes are waiting.
    static bool HasPendingChanges();
    // Whether the store lives in memory only for now (its file is not open for writing).
    static bool IsMemoryOnly();
    // Whether another running copy of the game holds the store's folder. Such a store
    // neither reads nor writes its file; the game tells the player and stops.
    static bool OpenedByAnotherCopy();
};

}  // namespace engine
