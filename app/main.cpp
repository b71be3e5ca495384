// The game binary: options, engine start, first scene, main loop, shutdown.
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Composition.h"
#include "app/Options.h"
#include "devtools/DevTank.h"
#include "engine/BackendFactory.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "platform/CallLog.h"
#include "platform/EventAnalytics.h"
#include "platform/Store.h"
#include "solitaire/SolvableData.h"

int main(int argc, char** argv) {
    app::Options options;
    if (auto error = app::ParseOptions(std::vector<std::string>(argv + 1, argv + argc), options)) {
        std::fprintf(stderr, "tidemoor: %s\n%s", error->c_str(), app::UsageText());
        return 2;
    }
    if (options.help) {
        std::fputs(app::UsageText(), stdout);
        return 0;
    }
#ifndef TIDEMOOR_DEV_TOOLS
    if (options.dev || options.tableLevel >= 0 || options.tankId >= 0 || options.fishCount >= 0 ||
        options.autoplaySeed >= 0) {
        std::fprintf(
            stderr,
            "tidemoor: --dev, --table, --tank, --fish and --autoplay exist only in developer builds\n");
        return 2;
    }
#endif
    if (auto error = app::CheckOptions(options)) {
        std::fprintf(stderr, "tidemoor: %s\n", error->c_str());
        return 2;
    }
    // The data folder and the environment variables are the game's own, known before the engine starts.
    engine::GameIdentity::Install(options.engine.identity);
    if (options.engine.dataDir.empty()) {
        const auto dir = engine::Paths::DefaultDataDir();
        if (!dir) {
            std::fprintf(stderr, "tidemoor: no data folder: %s\n", engine::Paths::kNoDataDir);
            return 1;
        }
        options.engine.dataDir = *dir;
    }
    engine::Paths::SetDataDir(options.engine.dataDir);
    options.engine.dataDir = engine::Paths::DataDir();
    if (!options.engine.assetsDir.empty()) engine::Paths::SetAssetsDir(options.engine.assetsDir);
    if (std::error_code ec; !std::filesystem::is_directory(engine::Paths::AssetsDir(), ec)) {
        std::fprintf(stderr, "tidemoor: the assets folder %s does not exist\n",
                     engine::Paths::AssetsDir().c_str());
        return 1;
    }
    engine::Log::SetFile(engine::Paths::DataDir() + "/tidemoor.log");
    // Opening the store locks the data folder for this run: a second copy stops here.
    engine::PlayerPrefs::Open();
    if (engine::PlayerPrefs::OpenedByAnotherCopy()) {
        std::fprintf(stderr, "tidemoor: another copy of the game is using %s; close it first\n",
                     engine::Paths::DataDir().c_str());
        return 1;
    }
    // What the game would have sent to the store and the analytics, readable in the data folder;
    // a purchase the game did not finish is delivered again at the next start.
    platform::CallLog::WriteFiles(true);
    platform::Store::KeepOnDisk(true);
    platform::EventAnalytics::KeepOnDisk(true);
    engine::Random::InitState(options.engine.seedGiven ? options.engine.seed
                                                       : static_cast<int32_t>(std::time(nullptr)));
    if (options.engine.headless && options.engine.fixedDeltaTime <= 0)
        options.engine.fixedDeltaTime = 1.0 / 60.0;

    // The developer table deals one catalogue level: refuse a level it does not hold now.
    if (options.tableLevel >= 0) {
        if (!app::LoadLevelCatalogue()) return 1;
        const auto& levels = SolitaireReefholm::SolvableData::Instance().levelList;
        if (!levels.contains(options.tableLevel)) {
            std::fprintf(stderr, "tidemoor: --table %d is not in the catalogue (levels %d to %d)\n",
                         options.tableLevel, levels.begin()->first, levels.rbegin()->first);
            return 2;
        }
    }

    // The developer tank fills one tank of the table: refuse a tank or a shoal it cannot hold.
    if (options.tankId >= 0)
        if (auto error = devtools::CheckDevTank(options.tankId, options.fishCount)) {
            std::fprintf(stderr, "tidemoor: %s\n", error->c_str());
            return 2;
        }

    engine::Engine& engine = engine::Engine::Get();
    if (!engine.Init(options.engine, engine::CreateBackend(options.engine))) return 1;
    app::BuildFirstScene(options);
    app::InstallStoreConfirm();
    const int code = engine.Run();
    engine.Shutdown();
    return code;
}
