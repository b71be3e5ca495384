// Loading all fifteen tables through the table manager's start-up step (target: under
// 20 ms), and one player-record save with its flush (target: under 1 ms median).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "data/ClientManager.h"
#include "data/DataManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "engine/Scene.h"

namespace {

void UseTempDataDir() {
    static const std::string dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "tidemoor-bench-XXXXXX").string();
        return std::string(mkdtemp(pattern.data()) ? pattern.c_str() : ".");
    }();
    engine::Paths::SetDataDir(dir);
    engine::Log::SetFilter(engine::LogLevel::Error);
}

template <class T>
void RunToEnd(engine::Task<T>& task) {
    while (!task.IsDone()) engine::Engine::Get().StepFrames(1);
    task.Result();
}

void BM_LoadAllTables(benchmark::State& state) {
    UseTempDataDir();
    auto client = ClientManager::Instance()->Init();
    RunToEnd(client);
    for (auto _ : state) {
        engine::Resources::ClearCache();  // read the files every time, as at start-up
        auto init = DataManager::Instance()->Init();
        RunToEnd(init);
    }
}
BENCHMARK(BM_LoadAllTables)->Unit(benchmark::kMillisecond);

void BM_SaveUserRecord(benchmark::State& state) {
    UseTempDataDir();
    auto client = ClientManager::Instance()->Init();
    RunToEnd(client);
    for (auto _ : state) ClientManager::Instance()->AddCoin(1);
}
BENCHMARK(BM_SaveUserRecord)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
