// The SDK downloader's throughput: 100 small pictures fetched one after another over https
// from a local server, each written to the cache, as the cross-promotion's icons are.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/Engine.h"
#include "engine/Paths.h"
#include "engine/Scene.h"
#include "engine/Singleton.h"
#include "sdk/core/AssetDownloader.h"
#include "tests/common/TestServer.h"

namespace {

void BM_DownloaderHundredFiles(benchmark::State& state) {
    std::string folder = (std::filesystem::temp_directory_path() / "tidemoor-bench-XXXXXX").string();
    // mkdtemp overwrites the trailing XXXXXX in place, so folder holds the real directory name
    // from here on.
    if (!mkdtemp(folder.data())) {
        state.SkipWithError("no data folder");
        return;
    }
    engine::Paths::SetDataDir(folder);
    testserver::TestServer server;
    // The PNG signature's eight bytes, then filler, make each body 2008 bytes long.
    const std::string picture = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(2000, 'p');
    for (int i = 0; i < 100; ++i) server.Serve("/icon/" + std::to_string(i) + ".png", picture);
    KelvaraSDK::AssetDownloader::SetNetworkAllowed(true);
    auto* downloader = KelvaraSDK::AssetDownloader::Instance();
    if (!downloader) {
        state.SkipWithError("no downloader");
        return;
    }
    int answered = 0;
    for (auto _ : state) {
        // All hundred requests are handed over before a frame is stepped; the callbacks hold
        // answered by reference.
        for (int i = 0; i < 100; ++i)
            downloader->DownloadFile(server.url("/icon/" + std::to_string(i) + ".png"), 0.2f, 1,
                                     [&](const std::string&) { ++answered; });
        // Both checks are needed to drain the work: an empty list alone would not cover a download
        // still running.
        while (downloader->isRunning() || !downloader->taskList().empty())
            engine::Engine::Get().StepFrame(1.0 / 60);
    }
    // Counts callbacks whatever string they carry, summed over the iterations: three iterations
    // need 300.
    if (answered != 100 * static_cast<int>(state.iterations()))
        state.SkipWithError("a file was not answered");
    state.SetItemsProcessed(state.iterations() * 100);
    KelvaraSDK::AssetDownloader::SetNetworkAllowed(false);
    // The next run (a repetition) starts with a new downloader.
    engine::Scene::Current().Clear();
    engine::singleton_core::ResetAll();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}
// Wall time sets the rate, since time spent waiting on the server would not show as this thread's
// CPU time.
BENCHMARK(BM_DownloaderHundredFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
