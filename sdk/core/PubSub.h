#pragma once
// The SDK's message bus, apart from the game's: messages by name with zero to three typed
// arguments, listeners called at once in the order added. It is the engine's bus
// (engine/MessageBus.h); a listener or a broadcast of another signature than the name's
// listeners throws ListenerException or BroadcastException at the call that caused it.
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

#include "engine/MessageBus.h"

namespace KelvaraSDK {

class PubSub {
public:
    using ListenerException = engine::BusListenerError;
    using BroadcastException = engine::BusBroadcastError;
    // Names one registration, for RemoveListener.
    using ListenerId = uint64_t;

    // The listener stays until RemoveListener (or for the whole run).
    template <class... Args>
    static ListenerId AddListener(const std::string& name,
                                  std::type_identity_t<std::function<void(Args...)>> handler) {
        return Keep(Bus().Add<Args...>(name, std::move(handler)));
    }
    static void RemoveListener(const std::string& name, ListenerId id);

    template <class... Args>
    static void Broadcast(const std::string& name, Args... args) {
        Bus().Broadcast<Args...>(name, std::move(args)...);
    }

    static size_t ListenerCount(const std::string& name) { return Bus().ListenerCount(name); }
    // Drops every listener (tests between cases).
    static void Cleanup();

private:
    static engine::MessageBus& Bus();
    static ListenerId Keep(engine::ListenerToken token);
};

}  // namespace KelvaraSDK
