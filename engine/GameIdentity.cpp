/*
 * Keeps the running game's identity in one function-local static that Install overwrites and
 * Current reads, and looks up environment variables under its prefix.
 */
#include "engine/GameIdentity.h"

#include <cstdlib>

namespace engine {

namespace {
GameIdentity& Slot() {
    static GameIdentity identity;
    return identity;
}
}  // namespace

std::optional<std::string> GameIdentity::Environment(std::string_view name) const {
    if (envPrefix.empty()) return std::nullopt;
    const std::string variable = envPrefix + "_" + std::string(name);
    const char* value = std::getenv(variable.c_str());
    if (!value || !*value) return std::nullopt;
    return std::string(value);
}

const GameIdentity& GameIdentity::Current() {
    return Slot();
}

void GameIdentity::Install(GameIdentity identity) {
    // Assigns in place, so references handed out by Current now show the new values.
    Slot() = std::move(identity);
}

}  // namespace engine
