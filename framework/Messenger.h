#pragma once
// The game's message bus: notices keyed by message name, with zero to three typed
// arguments. All listeners of one name share one signature; adding or broadcasting
// with another signature throws at once, so a mismatch shows up at its source.
#include <string>

#include "engine/Application.h"
#include "engine/MessageBus.h"

// Thrown for a listener or a broadcast whose signature differs from the name's listeners.
using MessengerSignatureError = engine::BusSignatureError;

class Messenger {
public:
    // Adds a listener; it stays until the token is reset or destroyed.
    template <class... Args>
    [[nodiscard]] static engine::ListenerToken AddListener(
        const std::string& name, std::type_identity_t<std::function<void(Args...)>> fn) {
        return Bus().Add<Args...>(name, std::move(fn));
    }

    // Calls every listener of the name in the order added; a name without listeners does nothing.
    template <class... Args>
    static void Broadcast(const std::string& name, Args... args) {
        Bus().Broadcast<Args...>(name, std::move(args)...);
    }

    static size_t ListenerCount(const std::string& name) { return Bus().ListenerCount(name); }
    // Drops every listener (the bus's table at shutdown; tests between cases).
    static void Cleanup() { Bus().Clear(); }

private:
    static engine::MessageBus& Bus();
};
