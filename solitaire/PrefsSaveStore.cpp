/*
 * Passes the game's saved texts on to the engine's preferences, telling an absent key (nullopt)
 * from a stored empty text; the one store that Install plugs in lives until the program ends.
 */
#include "solitaire/PrefsSaveStore.h"

#include "engine/PlayerPrefs.h"

namespace SolitaireReefholm {

std::optional<std::string> PrefsSaveStore::Load(const std::string& key) {
    if (!engine::PlayerPrefs::HasKey(key)) return std::nullopt;
    return engine::PlayerPrefs::GetString(key);
}

void PrefsSaveStore::Save(const std::string& key, const std::string& text) {
    engine::PlayerPrefs::SetString(key, text);
    engine::PlayerPrefs::Save();
}

void PrefsSaveStore::Install() {
    static PrefsSaveStore store;
    GameHooks::SetStore(&store);
}

}  // namespace SolitaireReefholm
