#include "engine/PlayerPrefs.h"

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Time.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

enum class Kind : int { String = 0, Int = 1, Float = 2 };

struct Value {
    Kind kind = Kind::String;
    std::string text;
    int32_t i = 0;
    float f = 0;
};

struct Store {
    std::mutex mutex;
    bool opened = false;
    std::string folder;  // empty: the data folder
    std::string path;
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    bool memoryOnly = false;
    bool memoryOnlyReported = false;
    std::unordered_map<std::string, Value> values;
    std::unordered_set<std::string> dirty;
    bool clearAll = false;
    bool hooksInstalled = false;
    bool shutdownHookInstalled = false;
    NoticeToken pauseToken, quitToken;
};

Store& S() {
    static Store* store = new Store();  // outlives every static that might save at exit
    return *store;
}

std::string Errmsg(sqlite3* db) {
    return db ? sqlite3_errmsg(db) : "out of memory";
}

bool Exec(sqlite3* db, const char* sql, std::string* error) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    if (error) *error = message ? message : Errmsg(db);
    sqlite3_free(message);
    return false;
}

void CloseDb(Store& s) {
    sqlite3_finalize(s.upsert);
    sqlite3_finalize(s.remove);
    s.upsert = s.remove = nullptr;
    if (s.db) sqlite3_close_v2(s.db);
    s.db = nullptr;
}

enum class ReadResult { Ok, Busy, Unreadable };

// The first line of an integrity report that says something ("*** in database main ***" does not).
std::string FirstFinding(const std::string& report) {
    size_t at = 0;
    while (at < report.size()) {
        const size_t end = std::min(report.find('\n', at), report.size());
        if (report.compare(at, 4, "*** ") != 0) return report.substr(at, end - at);
        at = end + 1;
    }
    return report;
}

// Reads every row without writing to the file, so a damaged store is never touched.
ReadResult ReadExisting(const std::string& path, std::unordered_map<std::string, Value>& out,
                        std::string& error) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    auto fail = [&](int code) {
        error = Errmsg(db);
        const bool busy = code == SQLITE_BUSY || code == SQLITE_LOCKED;
        sqlite3_close_v2(db);
        return busy ? ReadResult::Busy : ReadResult::Unreadable;
    };
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_busy_timeout(db, 2000);

    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    rc = sqlite3_step(check);
    const unsigned char* verdict = rc == SQLITE_ROW ? sqlite3_column_text(check, 0) : nullptr;
    const bool healthy = verdict && std::string_view(reinterpret_cast<const char*>(verdict)) == "ok";
    if (!healthy && verdict) error = FirstFinding(reinterpret_cast<const char*>(verdict));
    sqlite3_finalize(check);
    if (rc != SQLITE_ROW) return fail(rc);
    if (!healthy) {
        sqlite3_close_v2(db);
        return ReadResult::Unreadable;
    }

    // A fresh database without our table is an empty store, not a damaged one.
    sqlite3_stmt* has = nullptr;
    sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type='table' AND name='prefs'", -1, &has,
                       nullptr);
    const bool hasTable = has && sqlite3_step(has) == SQLITE_ROW;
    sqlite3_finalize(has);
    if (!hasTable) {
        sqlite3_close_v2(db);
        return ReadResult::Ok;
    }

    sqlite3_stmt* rows = nullptr;
    rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &rows, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    while ((rc = sqlite3_step(rows)) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(rows, 0));
        if (!key) continue;
        Value v;
        switch (sqlite3_column_int(rows, 1)) {
            case static_cast<int>(Kind::String): {
                v.kind = Kind::String;
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(rows, 2));
                v.text.assign(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(rows, 2)));
                break;
            }
            case static_cast<int>(Kind::Int):
                v.kind = Kind::Int;
                v.i = static_cast<int32_t>(sqlite3_column_int64(rows, 2));
                break;
            case static_cast<int>(Kind::Float):
                v.kind = Kind::Float;
                v.f = static_cast<float>(sqlite3_column_double(rows, 2));
                break;
            default:
                Log::Warning(std::string("prefs: skipped key ") + key + " of an unknown kind");
                continue;
        }
        out.emplace(key, std::move(v));
    }
    sqlite3_finalize(rows);
    if (rc != SQLITE_DONE) return fail(rc);
    sqlite3_close_v2(db);
    return ReadResult::Ok;
}

// A name beside the damaged file that nothing uses yet.
std::string AsideName(const std::string& path) {
    const std::string base = path + ".corrupt-" + std::to_string(WallClock::NowUnixSeconds());
    std::string name = base;
    std::error_code ec;
    for (int n = 1; fs::exists(name, ec) || fs::exists(name + "-wal", ec); ++n)
        name = base + "-" + std::to_string(n);
    return name;
}

bool MoveAside(const std::string& path, std::string& target) {
    target = AsideName(path);
    std::error_code ec;
    fs::rename(path, target, ec);
    if (ec) return false;
    // The write-ahead log belongs to the damaged file; the shared-memory index is rebuilt.
    // An empty one is only what our own read-only look created.
    if (fs::exists(path + "-wal", ec)) {
        if (fs::file_size(path + "-wal", ec) == 0)
            fs::remove(path + "-wal", ec);
        else
            fs::rename(path + "-wal", target + "-wal", ec);
    }
    fs::remove(path + "-shm", ec);
    return true;
}

bool OpenForWriting(Store& s, std::string& error) {
    if (sqlite3_open_v2(s.path.c_str(), &s.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        error = Errmsg(s.db);
        CloseDb(s);
        return false;
    }
    sqlite3_busy_timeout(s.db, 2000);
    const bool ok =
        Exec(s.db, "PRAGMA journal_mode=WAL", &error) && Exec(s.db, "PRAGMA synchronous=FULL", &error) &&
        Exec(s.db,
             "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
             "value) WITHOUT ROWID",
             &error) &&
        sqlite3_prepare_v2(s.db, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?, ?, ?)", -1,
                           &s.upsert, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(s.db, "DELETE FROM prefs WHERE key = ?", -1, &s.remove, nullptr) == SQLITE_OK;
    if (!ok) {
        if (error.empty()) error = Errmsg(s.db);
        CloseDb(s);
    }
    return ok;
}

bool SaveLocked(Store& s);

void InstallHooks(Store& s) {
    if (!s.hooksInstalled) {
        s.hooksInstalled = true;
        s.pauseToken = Application::pauseNotice().Add(
            [](bool paused) {
                if (paused) PlayerPrefs::Save();
            },
            Application::kFlushOrder);
        s.quitToken = Application::quitNotice().Add([] { PlayerPrefs::Save(); }, Application::kFlushOrder);
    }
    Application::InstallShutdownHook();
    if (!s.shutdownHookInstalled) {
        s.shutdownHookInstalled = true;
        // Also saves when the quit notices were raised before other writers finished.
        Engine::Get().AddShutdownHook([] {
            S().shutdownHookInstalled = false;
            PlayerPrefs::Save();
        });
    }
}

void OpenLocked(Store& s) {
    CloseDb(s);
    s.values.clear();
    s.dirty.clear();
    s.clearAll = false;
    s.memoryOnly = false;
    s.memoryOnlyReported = false;
    const std::string folder = s.folder.empty() ? Paths::DataDir() : s.folder;
    std::error_code ec;
    fs::create_directories(folder, ec);
    s.path = (fs::path(folder) / PlayerPrefs::kFileName).string();
    s.opened = true;
    InstallHooks(s);

    std::string error;
    if (fs::exists(s.path, ec)) {
        switch (ReadExisting(s.path, s.values, error)) {
            case ReadResult::Ok:
                break;
            case ReadResult::Busy:
                // Another copy of the game holds it: that is no damage, so leave the file alone.
                Log::Error("prefs: the store file " + s.path + " is in use (" + error +
                           "); this run keeps its preferences in memory only");
                s.values.clear();
                s.memoryOnly = true;
                return;
            case ReadResult::Unreadable: {
                s.values.clear();
                std::string target;
                if (!MoveAside(s.path, target)) {
                    Log::Error("prefs: the store file " + s.path + " is unreadable (" + error +
                               ") and cannot be moved aside; this run keeps its preferences in memory only");
                    s.memoryOnly = true;
                    return;
                }
                Log::Error("prefs: the store file " + s.path + " is unreadable (" + error +
                           "); moved it to " + target + " and started an empty store");
                break;
            }
        }
    }
    error.clear();
    if (!OpenForWriting(s, error)) {
        Log::Error("prefs: the store file " + s.path + " cannot be opened for writing (" + error +
                   "); this run keeps its preferences in memory only");
        s.memoryOnly = true;
    }
}

Store& Ready() {
    Store& s = S();
    if (!s.opened) OpenLocked(s);
    return s;
}

bool Bind(sqlite3_stmt* st, const std::string& key, const Value& v) {
    sqlite3_reset(st);
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(st, 2, static_cast<int>(v.kind));
    switch (v.kind) {
        case Kind::String:
            sqlite3_bind_text(st, 3, v.text.data(), static_cast<int>(v.text.size()), SQLITE_STATIC);
            break;
        case Kind::Int:
            sqlite3_bind_int(st, 3, v.i);
            break;
        case Kind::Float:
            sqlite3_bind_double(st, 3, v.f);
            break;
    }
    return sqlite3_step(st) == SQLITE_DONE;
}

bool SaveLocked(Store& s) {
    if (s.dirty.empty() && !s.clearAll) return true;
    if (s.memoryOnly || !s.db) {
        if (!s.memoryOnlyReported) {
            s.memoryOnlyReported = true;
            Log::Error("prefs: nothing is saved this run, the store file " + s.path + " is not open");
        }
        return false;
    }
    std::string error;
    bool ok = Exec(s.db, "BEGIN IMMEDIATE", &error);
    if (ok && s.clearAll) ok = Exec(s.db, "DELETE FROM prefs", &error);
    for (auto it = s.dirty.begin(); ok && it != s.dirty.end(); ++it) {
        auto found = s.values.find(*it);
        if (found != s.values.end()) {
            ok = Bind(s.upsert, *it, found->second);
        } else {
            sqlite3_reset(s.remove);
            sqlite3_bind_text(s.remove, 1, it->data(), static_cast<int>(it->size()), SQLITE_STATIC);
            ok = sqlite3_step(s.remove) == SQLITE_DONE;
        }
        if (!ok) error = Errmsg(s.db);
    }
    sqlite3_reset(s.upsert);
    sqlite3_reset(s.remove);
    if (ok) ok = Exec(s.db, "COMMIT", &error);
    if (!ok) {
        Exec(s.db, "ROLLBACK", nullptr);
        // The changes stay pending, so the next save tries again.
        Log::Error("prefs: saving to " + s.path + " failed: " + error);
        return false;
    }
    s.dirty.clear();
    s.clearAll = false;
    return true;
}

void Put(const std::string& key, Value v) {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    Ready();
    s.values[key] = std::move(v);
    s.dirty.insert(key);
}

const Value* Find(Store& s, const std::string& key, Kind kind) {
    auto it = s.values.find(key);
    return it != s.values.end() && it->second.kind == kind ? &it->second : nullptr;
}

}  // namespace

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    Value v;
    v.kind = Kind::String;
    v.text = value;
    Put(key, std::move(v));
}

void PlayerPrefs::SetInt(const std::string& key, int32_t value) {
    Value v;
    v.kind = Kind::Int;
    v.i = value;
    Put(key, std::move(v));
}

void PlayerPrefs::SetFloat(const std::string& key, float value) {
    Value v;
    v.kind = Kind::Float;
    v.f = value;
    Put(key, std::move(v));
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    const Value* v = Find(Ready(), key, Kind::String);
    return v ? v->text : defaultValue;
}

int32_t PlayerPrefs::GetInt(const std::string& key, int32_t defaultValue) {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    const Value* v = Find(Ready(), key, Kind::Int);
    return v ? v->i : defaultValue;
}

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    const Value* v = Find(Ready(), key, Kind::Float);
    return v ? v->f : defaultValue;
}

bool PlayerPrefs::HasKey(const std::string& key) {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    return Ready().values.count(key) != 0;
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    // Memory mirrors the file plus the pending changes, so an absent key needs no delete.
    if (Ready().values.erase(key) > 0) s.dirty.insert(key);
}

void PlayerPrefs::DeleteAll() {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    Ready();
    s.values.clear();
    s.dirty.clear();
    s.clearAll = true;
}

bool PlayerPrefs::Save() {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    return SaveLocked(Ready());
}

void PlayerPrefs::Open(const std::string& folder) {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    if (s.opened) SaveLocked(s);
    s.folder = folder;
    OpenLocked(s);
}

void PlayerPrefs::Close() {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    if (s.opened) SaveLocked(s);
    CloseDb(s);
    s.values.clear();
    s.dirty.clear();
    s.clearAll = false;
    s.opened = false;
    s.folder.clear();
    s.path.clear();
}

void PlayerPrefs::SimulateKill() {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    // A killed process never checkpoints: leave the write-ahead log on disk as it would.
    if (s.db) sqlite3_db_config(s.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    CloseDb(s);
    s.values.clear();
    s.dirty.clear();
    s.clearAll = false;
    s.opened = false;  // the folder is kept: the next use reads the same file
}

std::string PlayerPrefs::FilePath() {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    return s.opened ? s.path : std::string();
}

bool PlayerPrefs::HasPendingChanges() {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    return !s.dirty.empty() || s.clearAll;
}

bool PlayerPrefs::IsMemoryOnly() {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    return s.opened && s.memoryOnly;
}

}  // namespace engine
