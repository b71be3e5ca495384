#pragma once
// Command-line options of the game binary.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"

namespace app {

// The game as the engine knows it: window title "Tidemoor", saves under
// $XDG_DATA_HOME/tidemoor, environment variables TIDEMOOR_ASSETS, TIDEMOOR_GPU_VENDOR and
// TIDEMOOR_GPU_MEMORY_MB.
engine::GameIdentity Identity();

struct Options {
    engine::EngineConfig engine{.identity = Identity()};
    bool dev = false;     // developer tools (only in builds with them)
    int tableLevel = -1;  // --table LEVEL: open the card table on its own (developer builds)
    int tankId = -1;      // --tank ID: open a tank on its own (developer builds)
    int fishCount = -1;   // --fish N: that many fish of different kinds in it, instead of the saved ones
    int64_t autoplaySeed = -1;  // --autoplay SEED: play by random pointer actions (developer builds)
    bool help = false;
};

// The largest window side: the frame is drawn into one texture of the window's size.
constexpr int kMaxWindowSide = 16384;

// Parses argv; answers an error text on a bad option.
std::optional<std::string> ParseOptions(const std::vector<std::string>& args, Options& out);
// What parsing cannot see: the assets folder exists and the screenshot file can be written.
std::optional<std::string> CheckOptions(const Options& options);
const char* UsageText();

}  // namespace app
