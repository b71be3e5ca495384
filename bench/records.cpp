// Loading saved records that hold very long lists: the player record with N distinct tanks,
// the fish record with N fish (and writing its text), and the order ledger with N orders. A
// damaged or hostile save must not stall the start-up, so each grows linearly (n log n for the
// maps).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "data/ClientManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/PlayerPrefs.h"
#include "engine/Task.h"
#include "framework/GameSaveData.h"
#include "services/DataOrder.h"

namespace {

// The folder is made once per process, on the first call, so the benchmarks that call this share
// one data folder. If mkdtemp fails, the data folder is the working directory.
void Quiet() {
    static const std::string dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "tidemoor-bench-XXXXXX").string();
        return std::string(mkdtemp(pattern.data()) ? pattern.c_str() : ".");
    }();
    engine::Paths::SetDataDir(dir);
    engine::Log::SetFilter(engine::LogLevel::Error);
}

// Init hands back a task, so frames are stepped until it reports done; Result is taken only after
// that.
void InitClient() {
    auto init = ClientManager::Instance()->Init();
    while (!init.IsDone()) engine::Engine::Get().StepFrames(1);
    init.Result();
}

void BM_LoadPlayerRecordWithTanks(benchmark::State& state) {
    Quiet();
    std::string text = R"({"Coin":500.0,"Level":3,"SceneIDs":[)";
    // The ids start at 1 and no comma precedes the first, so N = 3 gives [1,2,3].
    for (int64_t i = 0; i < state.range(0); ++i) text += (i ? "," : "") + std::to_string(i + 1);
    text += "]}";
    engine::PlayerPrefs::SetString(SaveDataDefine::UserData, text);
    engine::PlayerPrefs::Save();  // the loads are measured, not the first write of the text
    for (auto _ : state) InitClient();
    // Checked once after the timed loop, on what the last load left. A load that dropped or merged
    // ids would give a different size and mark the run as an error.
    if (ClientManager::Instance()->UserData().SceneIDs.size() != static_cast<size_t>(state.range(0)))
        state.SkipWithError("the tanks did not load");
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LoadPlayerRecordWithTanks)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_LoadFishRecordWithFish(benchmark::State& state) {
    Quiet();
    std::string text = "{";
    for (int64_t i = 0; i < state.range(0); ++i) {
        // For both sizes run here the uids keep ten digits, 1700000000 to 1700999999, so their
        // text order is also their number order. The same text serves as the key, the uid and the
        // eatTime.
        const std::string uid = std::to_string(1700000000 + i);
        text += (i ? ",\"" : "\"") + uid + R"(":{"uid":")" + uid + R"(","id":3,"hunger":5,"eatTime":")" +
                uid + R"(","name":"f","sceneID":1})";
    }
    text += "}";
    engine::PlayerPrefs::SetString(SaveDataDefine::FishData, text);
    engine::PlayerPrefs::Save();
    for (auto _ : state) InitClient();
    if (ClientManager::Instance()->FishDataDict().size() != static_cast<size_t>(state.range(0)))
        state.SkipWithError("the fish did not load");
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LoadFishRecordWithFish)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);

// The fish record's text for N fish, as every fish change writes it.
void BM_WriteFishRecordWithFish(benchmark::State& state) {
    std::map<std::string, FishData> fish;
    for (int64_t i = 0; i < state.range(0); ++i) {
        const std::string uid = std::to_string(1700000000 + i);
        // The uids rise in text order, so each new key belongs at the end; the end() hint makes
        // each insert amortized constant time instead of a search through the map.
        fish.emplace_hint(fish.end(), uid, FishData(uid, 3, uid));
    }
    size_t size = 0;
    // The map is built before the loop, so only the writing of the text is timed. Its length is
    // kept for the bytes counter.
    for (auto _ : state) size = saved::ToText(fish).size();
    state.counters["bytes"] = static_cast<double>(size);
    state.SetComplexityN(state.range(0));
}
// Fitted to N rather than N log N, because the timed part only writes out a finished map.
BENCHMARK(BM_WriteFishRecordWithFish)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// The orders get the distinct ids r0, r1, r2 and so on, and are otherwise alike.
void BM_LoadOrderLedger(benchmark::State& state) {
    Quiet();
    std::string text = R"({"orderList":[)";
    for (int64_t i = 0; i < state.range(0); ++i)
        text += (i ? "," : "") + std::string(R"({"orderId":"r)") + std::to_string(i) +
                R"(","produceName":"coins","status":3})";
    text += "]}";
    engine::PlayerPrefs::SetString(SolitaireReefholm::DataOrder::SaveName, text);
    engine::PlayerPrefs::Save();
    size_t orders = 0;
    for (auto _ : state) {
        auto ledger = GameSaveData::Load<SolitaireReefholm::DataOrder::DataOrderSave>(
            SolitaireReefholm::DataOrder::SaveName);
        // A load that yields no ledger counts as 0 orders, so the check after the loop reports it
        // instead of a null being read.
        orders = ledger ? ledger->orderList.size() : 0;
    }
    if (orders != static_cast<size_t>(state.range(0))) state.SkipWithError("the orders did not load");
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LoadOrderLedger)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
