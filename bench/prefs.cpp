// The cost of saving a player record: one 2 KB text set, then a save (one transaction).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/PlayerPrefs.h"

namespace {

class PrefsFolder {
public:
    PrefsFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tidemoor-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) mPath = pattern;
    }
    ~PrefsFolder() {
        std::error_code ec;
        std::filesystem::remove_all(mPath, ec);
    }
    const std::string& path() const { return mPath; }

private:
    std::string mPath;
};

void BM_SetRecordAndSave(benchmark::State& state) {
    PrefsFolder folder;
    engine::PlayerPrefs::Open(folder.path());
    // A store as a played game holds it: the six player records and a few dozen flags.
    for (int i = 0; i < 40; ++i) engine::PlayerPrefs::SetString("flag" + std::to_string(i), "1");
    engine::PlayerPrefs::Save();
    std::string record(2048, 'x');
    int64_t n = 0;
    for (auto _ : state) {
        record[static_cast<size_t>(n++ % 2048)] = static_cast<char>('a' + n % 26);
        engine::PlayerPrefs::SetString("UserData", record);
        if (!engine::PlayerPrefs::Save()) state.SkipWithError("the save failed");
    }
    engine::PlayerPrefs::Close();
}
BENCHMARK(BM_SetRecordAndSave)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
