#include "engine/PlayerPrefs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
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
    int lockFd = -1;
    bool lockUnsupported = false;  // the file system takes no locks: write without one
    bool otherCopy = false;        // another running copy holds the folder
    bool fileRead = true;          // the file was read in full or did not exist
    bool faultReported = false;    // the current write fault has had its log line
    bool failFast = false;         // the last save found the file locked: do not wait again
    std::unordered_map<std::string, Value> values;
    std::unordered_set<std::string> dirty;
    bool clearAll = false;
    int64_t commits = 0;  // transactions saved since the process started
    bool hooksInstalled = false;
    bool shutdownHookInstalled = false;
    ListenerToken pauseToken, quitToken;
};

Store& S() {
    static Store* store = new Store();  // outlives every static that might save at exit
    return *store;
}

// A save waits this long once for a lock another connection holds; after it found the
// file locked, the next saves fail at once until one succeeds.
constexpr int kLockWaitMs = 200;
// Reading at start waits longer: it happens once.
constexpr int kReadWaitMs = 2000;

std::string Errmsg(sqlite3* db) {
    return db ? sqlite3_errmsg(db) : "out of memory";
}

int Code(sqlite3* db) {
    return db ? sqlite3_extended_errcode(db) & 0xff : SQLITE_NOMEM;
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

// Closing is the only release: a forked child shares the lock and must not drop it.
void ReleaseFolder(Store& s) {
    if (s.lockFd >= 0) ::close(s.lockFd);
    s.lockFd = -1;
    s.lockUnsupported = false;
}

enum class LockResult { Held, OtherCopy, Unavailable };

// One lock file per folder, held for the run: a second copy of the game, or a second open
// file in this process, finds it taken.
LockResult LockFolder(Store& s, std::string& error) {
    if (s.lockFd >= 0 || s.lockUnsupported) return LockResult::Held;
    const std::string lockPath = (fs::path(s.path).parent_path() / PlayerPrefs::kLockFileName).string();
    int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) fd = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC);  // a read-only folder
    if (fd < 0) {
        error = lockPath + ": " + std::strerror(errno);
        return LockResult::Unavailable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        s.lockFd = fd;
        return LockResult::Held;
    }
    const int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK) return LockResult::OtherCopy;
    if (err == ENOLCK || err == EINVAL || err == EOPNOTSUPP) {
        s.lockUnsupported = true;
        return LockResult::Held;
    }
    error = lockPath + ": " + std::strerror(err);
    return LockResult::Unavailable;
}

enum class ReadResult { Ok, Damaged, Busy, Unavailable };

// Only SQLite's own verdict on the bytes counts as damage; a full disk, a read-only folder,
// a missing permission or a lock say nothing about the file.
bool IsDamage(int code) {
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
}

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
ReadResult ReadFile(const std::string& name, int flags, std::unordered_map<std::string, Value>& out,
                    std::string& error) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READONLY | flags, nullptr);
    auto fail = [&] {
        error = Errmsg(db);
        const int code = Code(db);
        sqlite3_close_v2(db);
        if (IsDamage(code)) return ReadResult::Damaged;
        return code == SQLITE_BUSY || code == SQLITE_LOCKED ? ReadResult::Busy : ReadResult::Unavailable;
    };
    if (rc != SQLITE_OK) return fail();
    sqlite3_busy_timeout(db, kReadWaitMs);

    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc != SQLITE_OK) return fail();
    rc = sqlite3_step(check);
    const unsigned char* verdict = rc == SQLITE_ROW ? sqlite3_column_text(check, 0) : nullptr;
    const bool healthy = verdict && std::string_view(reinterpret_cast<const char*>(verdict)) == "ok";
    if (!healthy && verdict) error = FirstFinding(reinterpret_cast<const char*>(verdict));
    sqlite3_finalize(check);
    if (rc != SQLITE_ROW) return fail();
    if (!healthy) {
        sqlite3_close_v2(db);
        return ReadResult::Damaged;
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
    if (rc == SQLITE_ERROR) {
        // A prefs table of another shape: a healthy database, but no store of ours.
        error = Errmsg(db);
        sqlite3_close_v2(db);
        return ReadResult::Damaged;
    }
    if (rc != SQLITE_OK) return fail();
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
    if (rc != SQLITE_DONE) return fail();
    sqlite3_close_v2(db);
    return ReadResult::Ok;
}

bool HasWalContent(const std::string& path) {
    std::error_code ec;
    const auto size = fs::file_size(path + "-wal", ec);
    return !ec && size > 0;
}

std::string ImmutableUri(const std::string& path) {
    std::string uri = "file:";
    for (const char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            constexpr const char* hex = "0123456789abcdef";
            uri += '%';
            uri += hex[static_cast<unsigned char>(c) >> 4];
            uri += hex[c & 0xf];
        } else {
            uri += c;
        }
    }
    return uri + "?immutable=1";
}

ReadResult ReadExisting(const std::string& path, std::unordered_map<std::string, Value>& out,
                        std::string& error) {
    ReadResult result = ReadFile(path, 0, out, error);
    // Reading a write-ahead store needs its shared-memory index, which a full disk or a
    // read-only folder cannot hold. With no log beside it the main file holds every saved
    // row, so it is read as it lies; not while someone else holds it, who may be writing.
    if (result == ReadResult::Unavailable && !HasWalContent(path)) {
        out.clear();
        std::string second;
        result = ReadFile(ImmutableUri(path), SQLITE_OPEN_URI, out, second);
        if (result != ReadResult::Unavailable) error = second;
    }
    return result;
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
    s.failFast = false;
    // The folder lock keeps every other copy out, so the store takes the file for itself: in
    // exclusive mode the log's index lives in this process's memory, not in a -shm file mapped
    // into it, which ends the game with SIGBUS once that file is cut short under it.
    const bool ok =
        Exec(s.db, "PRAGMA locking_mode=EXCLUSIVE", &error) &&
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

// One error line per fault; the saves that fail after it say nothing more until one succeeds.
void ReportFault(Store& s, const std::string& line) {
    if (s.faultReported) {
        Log::Debug(line);
        return;
    }
    s.faultReported = true;
    Log::Error(line);
}

// Takes the folder and opens the file for writing; false while either cannot be done yet.
bool Connect(Store& s) {
    if (s.db) return true;
    if (s.otherCopy || !s.fileRead) return false;
    std::string error;
    switch (LockFolder(s, error)) {
        case LockResult::Held:
            break;
        case LockResult::OtherCopy:
            s.otherCopy = true;
            ReportFault(s, "prefs: another copy of the game took " + s.path +
                               " meanwhile; this run's changes stay in memory only");
            return false;
        case LockResult::Unavailable:
            ReportFault(s, "prefs: the store file " + s.path + " cannot be locked (" + error +
                               "); this run keeps its preferences in memory only and saves when it can");
            return false;
    }
    if (!OpenForWriting(s, error)) {
        ReportFault(s, "prefs: the store file " + s.path + " cannot be opened for writing (" + error +
                           "); this run keeps its preferences in memory only and saves when it can");
        return false;
    }
    return true;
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

void Forget(Store& s) {
    CloseDb(s);
    ReleaseFolder(s);
    s.values.clear();
    s.dirty.clear();
    s.clearAll = false;
    s.otherCopy = false;
    s.fileRead = true;
    s.faultReported = false;
    s.failFast = false;
}

void OpenLocked(Store& s) {
    Forget(s);
    const std::string folder = s.folder.empty() ? Paths::DataDir() : s.folder;
    if (folder.empty()) {
        // Never the working folder: with no data folder the run keeps its preferences in memory.
        s.opened = true;
        s.fileRead = false;
        s.faultReported = true;
        InstallHooks(s);
        Log::Error("prefs: there is no data folder; this run keeps its preferences in memory only");
        return;
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    s.path = (fs::path(folder) / PlayerPrefs::kFileName).string();
    s.opened = true;
    InstallHooks(s);

    std::string error;
    const LockResult lock = LockFolder(s, error);
    if (lock == LockResult::OtherCopy) {
        s.otherCopy = true;
        s.faultReported = true;
        Log::Error("prefs: another copy of the game is using the store file " + s.path +
                   "; this run neither reads nor writes it");
        return;
    }

    if (fs::exists(s.path, ec)) {
        std::string readError;
        switch (ReadExisting(s.path, s.values, readError)) {
            case ReadResult::Ok:
                break;
            case ReadResult::Busy:
            case ReadResult::Unavailable:
                // Not damage: the file stays as it is, and is not written over from a partial read.
                s.fileRead = false;
                s.faultReported = true;
                Log::Error("prefs: the store file " + s.path + " cannot be read (" + readError +
                           "); it is left as it is, and this run keeps its preferences in memory only");
                return;
            case ReadResult::Damaged: {
                s.values.clear();
                std::string target;
                if (!MoveAside(s.path, target)) {
                    s.fileRead = false;
                    s.faultReported = true;
                    Log::Error("prefs: the store file " + s.path + " is damaged (" + readError +
                               ") and cannot be moved aside; this run keeps its preferences in memory only");
                    return;
                }
                Log::Error("prefs: the store file " + s.path + " is damaged (" + readError +
                           "); moved it to " + target + " and started an empty store");
                break;
            }
        }
    }
    if (lock == LockResult::Unavailable) {
        s.faultReported = true;
        Log::Error("prefs: the store file " + s.path + " cannot be locked (" + error +
                   "); this run keeps its preferences in memory only and saves when it can");
        return;
    }
    Connect(s);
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
    if (!Connect(s)) {
        if (s.otherCopy || !s.fileRead)
            ReportFault(s, "prefs: nothing is saved this run, the store file " + s.path + " is not open");
        return false;
    }
    sqlite3_busy_timeout(s.db, s.failFast ? 0 : kLockWaitMs);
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
        const int code = Code(s.db);
        Exec(s.db, "ROLLBACK", nullptr);
        // The changes stay pending, so a later save writes them.
        ReportFault(s, "prefs: saving to " + s.path + " failed (" + error +
                           "); the changes are kept in memory and saved when it can");
        if (code == SQLITE_BUSY || code == SQLITE_LOCKED) {
            s.failFast = true;
        } else {
            // A connection opened while the folder was read-only stays read-only: open anew
            // at the next save, and leave the file as it is meanwhile (no checkpoint).
            sqlite3_db_config(s.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            CloseDb(s);
        }
        return false;
    }
    ++s.commits;
    // The log is emptied into the file at once, so a run killed after a save leaves a file
    // that holds every save: a folder that is full or read-only at the next start can still
    // be read without the log's index (see ReadExisting). A checkpoint that cannot run now
    // leaves the save in the log, where it is just as durable.
    sqlite3_wal_checkpoint_v2(s.db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (s.faultReported) Log::Info("prefs: saving to " + s.path + " works again");
    s.faultReported = false;
    s.failFast = false;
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

namespace {
int gSaveHolds = 0;  // main thread only, like every writer
bool gSaveAsked = false;
}  // namespace

bool PlayerPrefs::Save() {
    if (gSaveHolds > 0) {
        gSaveAsked = true;
        return true;
    }
    Store& s = S();
    std::lock_guard lock(s.mutex);
    return SaveLocked(Ready());
}

PlayerPrefs::SaveTogether::SaveTogether() {
    ++gSaveHolds;
}

PlayerPrefs::SaveTogether::~SaveTogether() {
    if (--gSaveHolds > 0 || !gSaveAsked) return;
    gSaveAsked = false;
    Save();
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
    Forget(s);
    s.opened = false;
    s.folder.clear();
    s.path.clear();
}

void PlayerPrefs::SimulateKill() {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    // A killed process never checkpoints: leave the write-ahead log on disk as it would.
    if (s.db) sqlite3_db_config(s.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    Forget(s);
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

int64_t PlayerPrefs::SavedTransactions() {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    return s.commits;
}

bool PlayerPrefs::IsMemoryOnly() {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    return s.opened && !s.db;
}

bool PlayerPrefs::OpenedByAnotherCopy() {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    return s.opened && s.otherCopy;
}

}  // namespace engine
