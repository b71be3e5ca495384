/*
 * Keeps one shared set of service hooks and calls them if installed: a sound without a hook goes
 * to the engine's audio, an analytics event without one is dropped.
 */
#include "solitaire/TableServices.h"

#include "engine/Audio.h"

namespace SolitaireReefholm {

TableServices& TableServices::Get() {
    static TableServices services;
    return services;
}

void TableServices::Reset() {
    Get() = TableServices{};
}

void TableServices::PlaySound(const std::string& name) {
    if (auto& fn = Get().playSound)
        fn(name);
    else
        engine::Audio::Play(name);
}

void TableServices::Analytics(const std::string& operation, const std::string& a, const std::string& b) {
    if (auto& fn = Get().analytics) fn(operation, a, b);
}

}  // namespace SolitaireReefholm
