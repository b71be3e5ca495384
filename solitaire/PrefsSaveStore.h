#pragma once
// The card game's saved texts in the engine's preference store, each write flushed at once.
#include "solitaire/GameHooks.h"

namespace SolitaireReefholm {

class PrefsSaveStore : public ISaveStore {
public:
    std::optional<std::string> Load(const std::string& key) override;
    void Save(const std::string& key, const std::string& text) override;

    // Makes the card game save through the preference store from now on.
    static void Install();
};

}  // namespace SolitaireReefholm
