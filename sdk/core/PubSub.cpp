#include "sdk/core/PubSub.h"

#include <map>

namespace KelvaraSDK {

namespace {
struct Registrations {
    std::map<PubSub::ListenerId, engine::ListenerToken> tokens;
    PubSub::ListenerId next = 1;
};
// Never destroyed, like the bus: a token may remove itself from it at any time.
Registrations& Kept() {
    static Registrations* kept = new Registrations;
    return *kept;
}
}  // namespace

engine::MessageBus& PubSub::Bus() {
    static engine::MessageBus* bus = new engine::MessageBus;
    return *bus;
}

PubSub::ListenerId PubSub::Keep(engine::ListenerToken token) {
    const ListenerId id = Kept().next++;
    Kept().tokens.emplace(id, std::move(token));
    return id;
}

void PubSub::RemoveListener(const std::string&, ListenerId id) {
    // Erase first: the token's removal may run a listener's destructor that adds again.
    auto node = Kept().tokens.extract(id);
}

void PubSub::Cleanup() {
    auto tokens = std::move(Kept().tokens);
    Kept().tokens.clear();
    tokens.clear();
    Bus().Clear();
}

}  // namespace KelvaraSDK
