/*
 * Keeps one save store and one broadcast function for the whole program, with a memory store
 * standing in while gStore is null.
 */
#include "solitaire/GameHooks.h"

namespace SolitaireReefholm {

namespace {
MemorySaveStore& DefaultStore() {
    static MemorySaveStore store;
    return store;
}
ISaveStore* gStore = nullptr;
std::function<void(std::string_view)>& BroadcastFn() {
    static std::function<void(std::string_view)> fn;
    return fn;
}
}  // namespace

ISaveStore& GameHooks::Store() {
    return gStore ? *gStore : DefaultStore();
}
void GameHooks::SetStore(ISaveStore* store) {
    gStore = store;
}

void GameHooks::Broadcast(std::string_view message) {
    // Calling an empty std::function throws std::bad_function_call, so an unset one is skipped.
    if (BroadcastFn()) BroadcastFn()(message);
}
void GameHooks::SetBroadcast(std::function<void(std::string_view)> broadcast) {
    BroadcastFn() = std::move(broadcast);
}

}  // namespace SolitaireReefholm
