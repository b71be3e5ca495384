/*
 * Runs the PlayerPrefs store against real files in a temporary folder and checks what reaches
 * disk, what is lost in a kill, and what happens when the file is damaged, locked or unwritable.
 * The store is reached through static calls, so its state belongs to the process, and both
 * fixtures end by killing, closing and resetting it before the next case. The usual path is set,
 * Save, SimulateKill, then read: the kill drops what is in memory, so the later reads show what is
 * on disk. The fault suite drives one body from a table of cases, with small helpers that supply a
 * tiny disk, count sqlite sleeps and collect error lines.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "engine/Application.h"
#include "engine/PlayerPrefs.h"
#include "tests/engine/TestSupport.h"

using namespace engine;
using enginetest::LogCapture;
using enginetest::TempDir;

namespace {

// Gives an empty string for a file that cannot be opened, the same as for an empty file.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Directory order is unspecified, so index the result only when it holds a single path, or keep a
// path found earlier.
std::vector<std::string> AsideFiles(const TempDir& dir) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        if (e.path().filename().string().find(".corrupt-") != std::string::npos)
            out.push_back(e.path().string());
    return out;
}

class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override { PlayerPrefs::Open(dir.path()); }
    // The kill comes first so that unsaved changes are dropped and not carried into Close. The
    // folder is a member, so it outlives this call and the store is shut before the folder object
    // is destroyed.
    void TearDown() override {
        PlayerPrefs::SimulateKill();
        PlayerPrefs::Close();
        Application::ResetStateForTest();
    }
    TempDir dir;
};

TEST_F(PlayerPrefsTest, ValuesKeepTheirTypeAndAWrongTypeAnswersTheDefault) {
    PlayerPrefs::SetString("name", "Reef \"one\"");
    // The smallest int is written as a subtraction because 2147483648 does not fit an int, so its
    // negation would not be an int literal.
    PlayerPrefs::SetInt("coins", -2147483647 - 1);
    PlayerPrefs::SetFloat("volume", 0.1f);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "Reef \"one\"");
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), -2147483647 - 1);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("volume"), 0.1f);
    // The key exists but holds a string, so the caller's 7 comes back, not a converted value or an
    // error.
    EXPECT_EQ(PlayerPrefs::GetInt("name", 7), 7);
    EXPECT_EQ(PlayerPrefs::GetString("coins", "none"), "none");
    EXPECT_EQ(PlayerPrefs::GetFloat("missing", 2.5f), 2.5f);

    EXPECT_TRUE(PlayerPrefs::HasKey("coins"));
    PlayerPrefs::DeleteKey("coins");
    EXPECT_FALSE(PlayerPrefs::HasKey("coins"));
    PlayerPrefs::SetInt("name", 3);  // a key may change its type
    EXPECT_EQ(PlayerPrefs::GetInt("name"), 3);
    EXPECT_EQ(PlayerPrefs::GetString("name", "x"), "x");
}

TEST_F(PlayerPrefsTest, OnlySavedChangesSurviveAKill) {
    PlayerPrefs::SetString("saved", "yes");
    // Set and deleted before the same save, so the key must not turn up on disk.
    PlayerPrefs::SetInt("gone", 1);
    PlayerPrefs::DeleteKey("gone");
    PlayerPrefs::SetFloat("f", 1.25f);
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_FALSE(PlayerPrefs::HasPendingChanges());

    // From here a new key, an overwrite and a delete are all pending, and the kill must undo all
    // three.
    PlayerPrefs::SetString("unsaved", "lost");
    PlayerPrefs::SetString("saved", "overwritten but not saved");
    PlayerPrefs::DeleteKey("f");
    PlayerPrefs::SimulateKill();
    // When its last connection closes cleanly, sqlite folds the log into the main file and deletes
    // it. Finding the log here shows that the kill skipped that clean close.
    EXPECT_TRUE(std::filesystem::exists(dir.file(std::string(PlayerPrefs::kFileName) + "-wal")))
        << "the saved changes are still only in the write-ahead log, as after a real kill";

    // No Open follows the kill: the first read brings the store back from disk by itself.
    EXPECT_EQ(PlayerPrefs::GetString("saved"), "yes");
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("f"), 1.25f);
    EXPECT_FALSE(PlayerPrefs::HasKey("unsaved"));
    EXPECT_FALSE(PlayerPrefs::HasKey("gone"));

    // A saved delete and a saved wipe are durable too.
    PlayerPrefs::DeleteKey("f");
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::SimulateKill();
    EXPECT_FALSE(PlayerPrefs::HasKey("f"));
    EXPECT_TRUE(PlayerPrefs::HasKey("saved"));

    // The wipe and the set go into one save, so their order must be kept. Applied the other way
    // round, the wipe would take "after wipe" with it.
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt("after wipe", 5);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::SimulateKill();
    EXPECT_FALSE(PlayerPrefs::HasKey("saved"));
    EXPECT_EQ(PlayerPrefs::GetInt("after wipe"), 5);
}

// Fifty small keys and one 2048-byte value wait for a single Save. Reading the last key and the
// long value's size after a kill shows that the batch was written whole.
TEST_F(PlayerPrefsTest, OneSaveWritesTheChangesOfEveryWriter) {
    for (int i = 0; i < 50; ++i) PlayerPrefs::SetInt("k" + std::to_string(i), i);
    PlayerPrefs::SetString("record", std::string(2048, 'x'));
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::SimulateKill();
    EXPECT_EQ(PlayerPrefs::GetInt("k49"), 49);
    EXPECT_EQ(PlayerPrefs::GetString("record").size(), 2048u);
}

TEST_F(PlayerPrefsTest, PauseAndQuitNoticesSave) {
    PlayerPrefs::SetInt("on pause", 1);
    Application::RaisePause(false);  // coming back saves nothing
    EXPECT_TRUE(PlayerPrefs::HasPendingChanges());
    Application::RaisePause(true);
    EXPECT_FALSE(PlayerPrefs::HasPendingChanges());

    PlayerPrefs::SetInt("on quit", 2);
    // No Save is called in this case, so both values found after the kill were written by the
    // notices alone.
    Application::RaiseQuit();
    PlayerPrefs::SimulateKill();
    EXPECT_EQ(PlayerPrefs::GetInt("on pause"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("on quit"), 2);
}

TEST_F(PlayerPrefsTest, ACorruptStoreIsSetAsideUntouchedAndTheGameStartsEmpty) {
    // The store must let go of the file before the test writes over it.
    PlayerPrefs::Close();
    const std::string path = dir.file(PlayerPrefs::kFileName);
    const std::string damaged =
        "this is not a database, but it might be someone's saves\n" + std::string(5000, '\x7f');
    {
        // The inner scope closes the stream, so the bytes are on disk before the store opens the
        // file.
        std::ofstream out(path, std::ios::binary);
        out << damaged;
    }

    // Must exist before Open, which is where the damage is found and logged.
    LogCapture log;
    PlayerPrefs::Open(dir.path());
    EXPECT_FALSE(PlayerPrefs::HasKey("anything"));
    EXPECT_FALSE(PlayerPrefs::IsMemoryOnly());

    const auto aside = AsideFiles(dir);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadAll(aside[0]), damaged);
    EXPECT_TRUE(log.Contains(aside[0])) << "the log line names where the damaged file went";

    // The fresh store works, and a second damaged file gets its own name.
    PlayerPrefs::SetString("fresh", "start");
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::SimulateKill();
    EXPECT_EQ(PlayerPrefs::GetString("fresh"), "start");

    PlayerPrefs::Close();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << "second damage";
    }
    PlayerPrefs::Open(dir.path());
    EXPECT_EQ(AsideFiles(dir).size(), 2u);
    // The first path was kept from before the second damage. Its bytes are unchanged, so the
    // second file was not moved over it.
    EXPECT_EQ(ReadAll(aside[0]), damaged);
}

TEST_F(PlayerPrefsTest, AStoreWithDamagedPagesIsSetAsideToo) {
    // At least 200 x 100 = 20000 bytes of values, enough to spread over several 4096-byte pages.
    for (int i = 0; i < 200; ++i) PlayerPrefs::SetString("key" + std::to_string(i), std::string(100, 'v'));
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Close();  // checkpoints: every page is in the main file now
    const std::string path = dir.file(PlayerPrefs::kFileName);
    {
        // Opening for both input and output keeps the existing content, so the write below patches
        // the file in place and does not truncate it.
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(4096 + 16);  // inside the table's pages, past the file header
        // Covers bytes 4112 to 7111, inside the second page. The first page stays intact, so the
        // file still looks like a database and the damage shows only once its pages are read.
        f << std::string(3000, '\x5a');
    }
    const std::string damaged = ReadAll(path);

    LogCapture log;
    PlayerPrefs::Open(dir.path());
    EXPECT_FALSE(PlayerPrefs::HasKey("key1"));
    const auto aside = AsideFiles(dir);
    ASSERT_EQ(aside.size(), 1u) << aside[0] << " " << aside.back();
    EXPECT_EQ(ReadAll(aside[0]), damaged);
    EXPECT_TRUE(log.Contains("damaged"));
}

TEST_F(PlayerPrefsTest, AStoreThatCannotBeWrittenKeepsValuesInMemoryAndSaysSo) {
    PlayerPrefs::Close();
    const std::string blocked = dir.file("not-a-folder");
    // The temporary stream closes at the end of the statement, so the file is complete before Open
    // tries to use it as a folder.
    std::ofstream(blocked) << "a file where the folder should be";
    LogCapture log;
    PlayerPrefs::Open(blocked);
    EXPECT_TRUE(PlayerPrefs::IsMemoryOnly());
    PlayerPrefs::SetInt("a", 1);
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
    // Values can still be set and read, but Save must report that nothing reached the disk.
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_TRUE(log.Contains("memory only"));
    EXPECT_EQ(ReadAll(blocked), "a file where the folder should be");
}

// The write-ahead log's index file cut short and made unwritable under a running game (as a
// full disk or another program can) ends no run: saving goes on and every save is on disk.
// A child process plays the run, so a store that dies of it fails the case, not the program.
TEST_F(PlayerPrefsTest, AnIndexFileCutShortWhileTheGameRunsEndsNothing) {
    PlayerPrefs::SetInt("before", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    const std::string shm = dir.file(std::string(PlayerPrefs::kFileName) + "-shm");
    // The child inherits the open store and carries on as the running game. The parent leaves the
    // store alone until the child has ended.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::error_code ec;
        // With no index file on disk there is nothing to cut short, and the child only checks that
        // its saves work.
        if (std::filesystem::exists(shm, ec)) {
            // Touching a mapped page past the end of its file raises SIGBUS. A store that maps
            // this index would die here, which the parent sees as a signal and not as an exit
            // code.
            std::filesystem::resize_file(shm, 0, ec);
            chmod(shm.c_str(), 0);
        }
        bool saved = true;
        for (int i = 0; i < 50; ++i) {
            PlayerPrefs::SetString("k" + std::to_string(i), std::string(3000, 'x'));
            // Save stands on the left of the && so that it runs on each pass, even after an
            // earlier one has failed.
            saved = PlayerPrefs::Save() && saved;
        }
        // Skips destructors and exit handlers, so the child does not tear down the folder and test
        // state the parent still needs.
        _exit(saved ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_FALSE(WIFSIGNALED(status)) << "the run died of signal " << WTERMSIG(status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save failed or the run died";
    PlayerPrefs::SimulateKill();  // read again what the run left on disk
    EXPECT_EQ(PlayerPrefs::GetInt("before"), 1);
    EXPECT_EQ(PlayerPrefs::GetString("k49").size(), 3000u);
}

// Every sqlite sleep counts: a connection waiting on a busy lock sleeps through its VFS.
class CountingVfs {
public:
    // Copies the default VFS and swaps only its name and sleep function, so file access stays
    // real. Registering it as the default makes connections opened without a named VFS use it.
    CountingVfs() {
        sReal = sqlite3_vfs_find(nullptr);
        mVfs = *sReal;
        mVfs.zName = "tidemoor-counting";
        // A C callback cannot capture, so the real VFS and the counter are static. The real sleep
        // gets its own VFS pointer, not this copy.
        mVfs.xSleep = [](sqlite3_vfs*, int micros) {
            ++sSleeps;
            return sReal->xSleep(sReal, micros);
        };
        sqlite3_vfs_register(&mVfs, 1);
    }
    // Connections opened through this VFS must be closed first, since they point into this object.
    // The fixture's TearDown closes the store before its members are destroyed.
    ~CountingVfs() { sqlite3_vfs_unregister(&mVfs); }
    // The count is not reset between cases, so compare two readings and not the value itself.
    static int sleeps() { return sSleeps; }

private:
    sqlite3_vfs mVfs{};
    static inline sqlite3_vfs* sReal = nullptr;
    static inline int sSleeps = 0;
};

// Error lines only: the ones the start-up log keeps.
class ErrorLines {
public:
    // The sink receives this object as its user pointer, so the object must stay in place until
    // the destructor clears the sink.
    ErrorLines() {
        Log::SetTestSink(
            [](LogLevel level, std::string_view line, void* user) {
                if (level == LogLevel::Error) static_cast<ErrorLines*>(user)->lines.emplace_back(line);
            },
            this);
    }
    ~ErrorLines() { Log::SetTestSink(nullptr, nullptr); }
    std::vector<std::string> lines;
};

// A tmpfs of a few hundred KB over a folder, mounted in this process's own mount namespace
// so nothing stays mounted if the test dies. Needs root; without it a read-only folder is
// made with chmod and a full disk cannot be made.
class SmallDisk {
public:
    // Tried once and remembered. Unsharing moves the process into its own mount namespace, and
    // marking the mounts private keeps later ones from spreading back to the system's namespace.
    // Without root the first test fails and nothing is changed.
    static bool CanMount() {
        static const bool can = geteuid() == 0 && unshare(CLONE_NEWNS) == 0 &&
                                mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        return can;
    }
    // Mounting hides what the folder already holds, so this has to happen before the store creates
    // its files.
    explicit SmallDisk(std::string folder) : mFolder(std::move(folder)) {
        mMounted = CanMount() && mount("tmpfs", mFolder.c_str(), "tmpfs", 0, kOptions) == 0;
    }
    ~SmallDisk() {
        // The detaching unmount works while files are still open. That matters because the disk
        // goes at the end of the test body, before TearDown closes the store.
        if (mMounted) umount2(mFolder.c_str(), MNT_DETACH);
    }
    bool mounted() const { return mMounted; }

    // Writes 4096-byte blocks until one fails. 384 KB is 96 such blocks, less what the store
    // already takes up.
    void Fill() {
        std::ofstream out(mFolder + "/filler", std::ios::binary);
        const std::string block(4096, 'f');
        while (out.write(block.data(), block.size())) {
        }
    }
    void Free() { std::filesystem::remove(mFolder + "/filler"); }

    // Call it with the store closed or killed: a remount to read-only is refused while a file
    // there is open for writing.
    void SetReadOnly(bool readOnly) {
        if (mMounted) {
            const unsigned long flags = MS_REMOUNT | (readOnly ? MS_RDONLY : 0);
            ASSERT_EQ(mount("tmpfs", mFolder.c_str(), "tmpfs", flags, kOptions), 0) << std::strerror(errno);
            return;
        }
        ASSERT_NE(geteuid(), 0u) << "chmod does not stop root";
        for (const auto& e : std::filesystem::directory_iterator(mFolder))
            chmod(e.path().c_str(), readOnly ? 0444 : 0644);
        // File modes alone would still let new files be created, such as a log beside the store,
        // so the folder loses its write permission too.
        chmod(mFolder.c_str(), readOnly ? 0555 : 0755);
    }

private:
    static constexpr const char* kOptions = "size=384k";
    std::string mFolder;
    bool mMounted = false;
};

// Each fault meets a healthy store of 30 keys, saved and then closed, or left as a
// killed run leaves it (its write-ahead log beside it).
enum class Fault {
    DiskFull,
    ReadOnlyFolder,
    NoPermission,
    WriteLocked,
    AnotherCopy,
    GarbageBytes,
    TruncatedFile
};

struct FaultCase {
    // Becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    Fault fault;
    bool afterKill;
    bool movedAside;  // only damage is set aside
    int keysRead;     // of the 30 the file holds
    // Whether this run saves once the fault is gone: a file it could not read, or another
    // copy's, is not written over.
    bool savesLater;
};

// Found by GoogleTest through the argument's namespace. Without it a failing case would be printed
// as raw bytes.
void PrintTo(const FaultCase& c, std::ostream* out) {
    *out << c.name;
}

class StoreFaultTest : public ::testing::TestWithParam<FaultCase> {
protected:
    void TearDown() override {
        PlayerPrefs::SimulateKill();
        PlayerPrefs::Close();
        Application::ResetStateForTest();
    }

    static constexpr int kKeys = 30;

    // Missing keys answer -1, which matches no expected value. A default of 0 would count a
    // missing "key0" as read, since its true value is 0.
    static int KeysRead() {
        int n = 0;
        for (int i = 0; i < kKeys; ++i) n += PlayerPrefs::GetInt("key" + std::to_string(i), -1) == i;
        return n;
    }

    CountingVfs vfs;  // before the store opens, so its connections sleep through it
    TempDir dir;
};

TEST_P(StoreFaultTest, OnlyDamageIsSetAsideAndALaterSaveWritesEverythingPending) {
    const FaultCase& c = GetParam();
    const bool needsDisk = c.fault == Fault::DiskFull || c.fault == Fault::ReadOnlyFolder;
    // Declared at the top of the body so the mount lasts until the final checks are done.
    std::optional<SmallDisk> disk;
    if (needsDisk) {
        disk.emplace(dir.path());
        // A read-only folder can also be made with chmod, but not for root, whom modes do not
        // stop. A full disk has no such substitute.
        if (!disk->mounted() && (c.fault == Fault::DiskFull || geteuid() == 0))
            GTEST_SKIP() << "needs a tmpfs of its own (root and a mount namespace)";
    }
    if (c.fault == Fault::NoPermission && geteuid() == 0) GTEST_SKIP() << "chmod does not stop root";
    const std::string path = dir.file(PlayerPrefs::kFileName);

    PlayerPrefs::Open(dir.path());
    for (int i = 0; i < kKeys; ++i) PlayerPrefs::SetInt("key" + std::to_string(i), i);
    ASSERT_TRUE(PlayerPrefs::Save());
    if (c.afterKill)
        PlayerPrefs::SimulateKill();
    else
        PlayerPrefs::Close();

    sqlite3* other = nullptr;
    int otherCopy = -1;
    switch (c.fault) {
        case Fault::DiskFull:
            disk->Fill();
            break;
        case Fault::ReadOnlyFolder:
            disk->SetReadOnly(true);
            break;
        case Fault::NoPermission:
            chmod(path.c_str(), 0);
            break;
        case Fault::WriteLocked:
            ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
            // IMMEDIATE takes the write lock at once; a plain BEGIN would hold no lock until its
            // first statement. Readers still get through, so these cases expect all 30 keys.
            ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
            break;
        case Fault::AnotherCopy:
            // An flock belongs to the open file description, so this second open conflicts with
            // the store's own, just as another process would. Getting the lock here also shows
            // that Close released it.
            otherCopy = open(dir.file(PlayerPrefs::kLockFileName).c_str(), O_RDWR | O_CREAT, 0644);
            ASSERT_EQ(flock(otherCopy, LOCK_EX | LOCK_NB), 0);
            break;
        case Fault::GarbageBytes: {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << std::string(9000, '\x9c');
            break;
        }
        case Fault::TruncatedFile:
            std::filesystem::resize_file(path, 4096);  // the schema page only
            break;
    }
    // Read after the fault is in place, so in the damage cases it holds the damaged bytes that the
    // file set aside must match.
    const std::string before = ReadAll(path);

    {
        // Watches Open and the failing saves, and ends before the fault is lifted so that later
        // lines do not count.
        ErrorLines errors;
        PlayerPrefs::Open(dir.path());
        EXPECT_EQ(AsideFiles(dir).size(), c.movedAside ? 1u : 0u);
        EXPECT_EQ(KeysRead(), c.keysRead);
        EXPECT_EQ(PlayerPrefs::OpenedByAnotherCopy(), c.fault == Fault::AnotherCopy);

        PlayerPrefs::SetInt("new", 1);
        if (c.movedAside) {
            EXPECT_TRUE(ReadAll(AsideFiles(dir)[0]) == before) << "the damaged file is kept as it was";
            EXPECT_TRUE(PlayerPrefs::Save()) << "a damaged file makes way for a fresh store";
        } else {
            EXPECT_FALSE(PlayerPrefs::Save());
            // The first failed Save may wait for a lock, so the count is read after it. The next
            // two must add no sleeps, or a game that saves often would stall each time.
            const int sleeps = CountingVfs::sleeps();
            EXPECT_FALSE(PlayerPrefs::Save());
            EXPECT_FALSE(PlayerPrefs::Save());
            EXPECT_EQ(CountingVfs::sleeps(), sleeps) << "a store found locked is not waited for again";
            EXPECT_TRUE(PlayerPrefs::HasPendingChanges());
            // A write-locked file can still be read, so that store need not have fallen back to
            // memory.
            EXPECT_TRUE(PlayerPrefs::IsMemoryOnly() || c.fault == Fault::WriteLocked);
            EXPECT_TRUE(ReadAll(path) == before) << "the file is left as it was";
        }
        // Covers Open and up to three failed saves together, so a repeated failure must not log
        // again.
        ASSERT_EQ(errors.lines.size(), 1u) << "one error line says what happened";
        EXPECT_NE(errors.lines[0].find(c.movedAside ? AsideFiles(dir)[0] : path), std::string::npos)
            << errors.lines[0];
    }
    // Lifts the fault without reopening the store, so the next Save has to recover within the same
    // run.
    switch (c.fault) {
        case Fault::DiskFull:
            disk->Free();
            break;
        case Fault::ReadOnlyFolder:
            disk->SetReadOnly(false);
            break;
        case Fault::NoPermission:
            chmod(path.c_str(), 0644);
            break;
        case Fault::WriteLocked:
            sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(other);
            break;
        case Fault::AnotherCopy:
            // Closing the only descriptor of this open also drops its lock.
            close(otherCopy);
            break;
        case Fault::GarbageBytes:
        case Fault::TruncatedFile:
            break;
    }
    EXPECT_EQ(PlayerPrefs::Save(), c.savesLater);

    PlayerPrefs::SimulateKill();
    // The read reopens the store from disk. A damaged file was replaced by a fresh store, so none
    // of its keys are there; in the other cases all 30 must be, even where this run could not read
    // them.
    EXPECT_EQ(KeysRead(), c.movedAside ? 0 : kKeys) << "nothing the file held is lost";
    EXPECT_EQ(PlayerPrefs::HasKey("new"), c.savesLater);
    EXPECT_FALSE(PlayerPrefs::IsMemoryOnly());
}

// name, fault, after a kill, moved aside, keys read, saves later
const FaultCase kFaults[] = {
    {"DiskFull", Fault::DiskFull, false, false, 30, true},
    {"DiskFullAfterAKill", Fault::DiskFull, true, false, 30, true},
    {"ReadOnlyFolder", Fault::ReadOnlyFolder, false, false, 30, true},
    {"ReadOnlyFolderAfterAKill", Fault::ReadOnlyFolder, true, false, 30, true},
    {"NoPermission", Fault::NoPermission, false, false, 0, false},
    {"WriteLocked", Fault::WriteLocked, false, false, 30, true},
    {"WriteLockedAfterAKill", Fault::WriteLocked, true, false, 30, true},
    {"AnotherCopy", Fault::AnotherCopy, false, false, 0, false},
    {"GarbageBytes", Fault::GarbageBytes, false, true, 0, true},
    {"TruncatedFile", Fault::TruncatedFile, false, true, 0, true},
};
INSTANTIATE_TEST_SUITE_P(Faults, StoreFaultTest, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerPrefsTest, ASecondProcessFindsTheFolderTaken) {
    PlayerPrefs::SetInt("a", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    const std::string lockFile = dir.file(PlayerPrefs::kLockFileName);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Raw calls only: the child must not touch the store state it inherited.
        const int fd = open(lockFile.c_str(), O_RDWR);
        // Exits 0 only if the lock file opens and the lock is refused because it is held. The file
        // is opened anew because an inherited descriptor would share the parent's lock and
        // succeed.
        _exit(fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other process got the lock";

    // This process may open the same folder again: the lock goes with the open store.
    PlayerPrefs::Open(dir.path());
    EXPECT_FALSE(PlayerPrefs::OpenedByAnotherCopy());
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
    PlayerPrefs::SetInt("a", 2);
    // A store that took itself for a second copy would refuse this save.
    EXPECT_TRUE(PlayerPrefs::Save());
}

}  // namespace
