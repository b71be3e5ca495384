#pragma once
// Who the engine is running: the game's title, the name of its data folder and the prefix
// of the environment variables it reads. The engine knows no game of its own; app/ fills
// this in and hands it over in the start-up settings.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct GameIdentity {
    std::string title = "Game";       // the window's title
    std::string dataFolder = "game";  // under $XDG_DATA_HOME, or ~/.local/share
    std::string envPrefix;            // PREFIX_ASSETS, PREFIX_GPU_VENDOR, ...; empty reads none

    // The value of PREFIX_name; nothing when the game has no prefix or the variable is unset or empty.
    std::optional<std::string> Environment(std::string_view name) const;

    // The identity of the running game: the last one installed (Engine::Init, Paths::Configure).
    static const GameIdentity& Current();
    static void Install(GameIdentity identity);
};

}  // namespace engine
