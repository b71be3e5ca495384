#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/Application.h"
#include "engine/PlayerPrefs.h"
#include "tests/engine/TestSupport.h"

using namespace engine;
using enginetest::LogCapture;
using enginetest::TempDir;

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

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
    void TearDown() override {
        PlayerPrefs::SimulateKill();
        PlayerPrefs::Close();
        Application::ResetStateForTest();
    }
    TempDir dir;
};

TEST_F(PlayerPrefsTest, ValuesKeepTheirTypeAndAWrongTypeAnswersTheDefault) {
    PlayerPrefs::SetString("name", "Reef \"one\"");
    PlayerPrefs::SetInt("coins", -2147483647 - 1);
    PlayerPrefs::SetFloat("volume", 0.1f);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "Reef \"one\"");
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), -2147483647 - 1);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("volume"), 0.1f);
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
    PlayerPrefs::SetInt("gone", 1);
    PlayerPrefs::DeleteKey("gone");
    PlayerPrefs::SetFloat("f", 1.25f);
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_FALSE(PlayerPrefs::HasPendingChanges());

    PlayerPrefs::SetString("unsaved", "lost");
    PlayerPrefs::SetString("saved", "overwritten but not saved");
    PlayerPrefs::DeleteKey("f");
    PlayerPrefs::SimulateKill();
    EXPECT_TRUE(std::filesystem::exists(dir.file(std::string(PlayerPrefs::kFileName) + "-wal")))
        << "the saved changes are still only in the write-ahead log, as after a real kill";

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

    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt("after wipe", 5);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::SimulateKill();
    EXPECT_FALSE(PlayerPrefs::HasKey("saved"));
    EXPECT_EQ(PlayerPrefs::GetInt("after wipe"), 5);
}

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
    Application::RaiseQuit();
    PlayerPrefs::SimulateKill();
    EXPECT_EQ(PlayerPrefs::GetInt("on pause"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("on quit"), 2);
}

TEST_F(PlayerPrefsTest, ACorruptStoreIsSetAsideUntouchedAndTheGameStartsEmpty) {
    PlayerPrefs::Close();
    const std::string path = dir.file(PlayerPrefs::kFileName);
    const std::string damaged =
        "this is not a database, but it might be someone's saves\n" + std::string(5000, '\x7f');
    {
        std::ofstream out(path, std::ios::binary);
        out << damaged;
    }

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
    EXPECT_EQ(ReadAll(aside[0]), damaged);
}

TEST_F(PlayerPrefsTest, AStoreWithDamagedPagesIsSetAsideToo) {
    for (int i = 0; i < 200; ++i) PlayerPrefs::SetString("key" + std::to_string(i), std::string(100, 'v'));
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Close();  // checkpoints: every page is in the main file now
    const std::string path = dir.file(PlayerPrefs::kFileName);
    {
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(4096 + 16);  // inside the table's pages, past the file header
        f << std::string(3000, '\x5a');
    }
    const std::string damaged = ReadAll(path);

    LogCapture log;
    PlayerPrefs::Open(dir.path());
    EXPECT_FALSE(PlayerPrefs::HasKey("key1"));
    const auto aside = AsideFiles(dir);
    ASSERT_EQ(aside.size(), 1u) << aside[0] << " " << aside.back();
    EXPECT_EQ(ReadAll(aside[0]), damaged);
    EXPECT_TRUE(log.Contains("unreadable"));
}

TEST_F(PlayerPrefsTest, AStoreThatCannotBeWrittenKeepsValuesInMemoryAndSaysSo) {
    PlayerPrefs::Close();
    const std::string blocked = dir.file("not-a-folder");
    std::ofstream(blocked) << "a file where the folder should be";
    LogCapture log;
    PlayerPrefs::Open(blocked);
    EXPECT_TRUE(PlayerPrefs::IsMemoryOnly());
    PlayerPrefs::SetInt("a", 1);
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_TRUE(log.Contains("memory only"));
    EXPECT_EQ(ReadAll(blocked), "a file where the folder should be");
}

}  // namespace
