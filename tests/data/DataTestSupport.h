#pragma once
// Small helpers shared by the data tests.
#include <string>
#include <string_view>
#include <vector>

#include "engine/Log.h"

// Collects log lines while alive.
class LogCapture {
public:
    LogCapture() {
        mOldFilter = engine::Log::Filter();
        engine::Log::SetFilter(engine::LogLevel::Debug);
        engine::Log::SetTestSink(&LogCapture::Sink, this);
    }
    ~LogCapture() {
        engine::Log::SetTestSink(nullptr, nullptr);
        engine::Log::SetFilter(mOldFilter);
    }
    int Count(std::string_view part) const {
        int n = 0;
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) ++n;
        return n;
    }
    bool Has(std::string_view part) const { return Count(part) > 0; }

    std::vector<std::string> lines;

private:
    static void Sink(engine::LogLevel, std::string_view line, void* user) {
        static_cast<LogCapture*>(user)->lines.emplace_back(line);
    }
    engine::LogLevel mOldFilter;
};

#include <gtest/gtest.h>

#include "data/ClientManager.h"
#include "data/DataManager.h"
#include "data/DataStatistics.h"
#include "engine/Engine.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Task.h"
#include "framework/Messenger.h"

// Each case starts from an empty preference store and no managers; Restart() plays a new
// process on the same store (what was flushed survives, what was not is lost).
class DataTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetFilter(engine::LogLevel::Warning);
        engine::PlayerPrefs::DeleteAll();
        engine::PlayerPrefs::Save();
        ResetManagers();
        InstallQuietSeams();
    }
    void TearDown() override {
        ResetManagers();
        ClientManagerSeam::Uninstall();
        DataStatistics::HooksSeam::Uninstall();
        engine::WallClock::ClearTestClock();
    }

    // What app/ installs above the data layer, doing nothing; a case that watches a call
    // installs a copy with that member replaced.
    static void InstallQuietSeams() {
        ClientManagerHooks client;
        client.CreateFishByID = [](int, FishData&, std::optional<bool>) -> engine::Task<void> { co_return; };
        client.CreateArchitectureByID = [](int, ArchitectureData&) -> engine::Task<void> { co_return; };
        client.OnFishFeed = [] {};
        ClientManagerSeam::Install(client);
        DataStatistics::Hooks stats;
        stats.SendUserPropsSet = [](const std::string&, int, const std::string&) {};
        stats.IsGaming = [] { return false; };
        stats.RestartRunningGame = [] {};
        DataStatistics::HooksSeam::Install(stats);
    }

    static void ResetManagers() {
        engine::Flows::Reset();
        engine::Scene::Current().Clear();
        Singleton<ClientManager>::ResetAllForTest();
        Messenger::Cleanup();
        engine::Resources::ClearCache();
    }

    static void Restart() {
        engine::PlayerPrefs::SimulateKill();
        ResetManagers();
    }

    // Steps frames until the task ends, then answers its outcome (rethrowing its error).
    template <class T>
    static T Run(engine::Task<T>&& task, int maxFrames = 120) {
        for (int i = 0; i < maxFrames && !task.IsDone(); ++i) engine::Engine::Get().StepFrames(1);
        EXPECT_TRUE(task.IsDone()) << "the task did not finish in " << maxFrames << " frames";
        return task.Result();
    }

    static ClientManager& Client() { return *ClientManager::Instance(); }
    static DataManager& Data() { return *DataManager::Instance(); }

    // The boot's first and third steps with the shipped tables.
    static void Boot() {
        ASSERT_TRUE(Run(Client().Init()));
        ASSERT_TRUE(Run(Data().Init()));
    }
};
