// The game binary: options, engine start, first scene, main loop, shutdown.
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "app/Composition.h"
#include "app/Options.h"
#include "engine/BackendFactory.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"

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
    if (options.dev || options.tableLevel >= 0) {
        std::fprintf(stderr, "tidemoor: --dev and --table exist only in developer builds\n");
        return 2;
    }
#endif
    // The data folder and the environment variables are the game's own, known before the engine starts.
    engine::GameIdentity::Install(options.engine.identity);
    engine::Paths::SetDataDir(options.engine.dataDir.empty() ? engine::Paths::DefaultDataDir()
                                                             : options.engine.dataDir);
    options.engine.dataDir = engine::Paths::DataDir();
    if (!options.engine.assetsDir.empty()) engine::Paths::SetAssetsDir(options.engine.assetsDir);
    engine::Log::SetFile(engine::Paths::DataDir() + "/tidemoor.log");
    // Opening the store locks the data folder for this run: a second copy stops here.
    engine::PlayerPrefs::Open();
    if (engine::PlayerPrefs::OpenedByAnotherCopy()) {
        std::fprintf(stderr, "tidemoor: another copy of the game is using %s; close it first\n",
                     engine::Paths::DataDir().c_str());
        return 1;
    }
    engine::Random::InitState(options.engine.seedGiven ? options.engine.seed
                                                       : static_cast<int32_t>(std::time(nullptr)));
    if (options.engine.headless && options.engine.fixedDeltaTime <= 0)
        options.engine.fixedDeltaTime = 1.0 / 60.0;

    engine::Engine& engine = engine::Engine::Get();
    if (!engine.Init(options.engine, engine::CreateBackend(options.engine))) return 1;
    app::BuildFirstScene(options);
    const int code = engine.Run();
    engine.Shutdown();
    return code;
}
