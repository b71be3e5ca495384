#pragma once
// The game's message bus: notices keyed by message name, with zero to three typed
// arguments. All listeners of one name share one signature; adding or broadcasting
// with another signature throws at once, so a mismatch shows up at its source.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/Application.h"

// Thrown for a listener or a broadcast whose signature differs from the name's listeners.
class MessengerSignatureError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class Messenger {
public:
    // Adds a listener; it stays until the token is reset or destroyed.
    template <class... Args>
    [[nodiscard]] static engine::ListenerToken AddListener(
        const std::string& name, std::type_identity_t<std::function<void(Args...)>> fn);

    // Calls every listener of the name in the order added; a name without listeners does nothing.
    template <class... Args>
    static void Broadcast(const std::string& name, Args... args);

    static size_t ListenerCount(const std::string& name);
    // Drops every listener (the bus's table at shutdown; tests between cases).
    static void Cleanup();

private:
    struct Entry {
        uint64_t id;
        std::shared_ptr<void> fn;  // a std::function<void(Args...)>
    };
    struct Channel {
        std::type_index signature = typeid(void);
        std::string signatureText;
        std::vector<Entry> listeners;
    };
    static std::unordered_map<std::string, Channel>& Table();
    static std::string SignatureText(const std::type_info& type);
    static engine::ListenerToken Add(const std::string& name, std::type_index signature,
                                     const std::type_info& type, std::shared_ptr<void> fn);
    static std::vector<std::weak_ptr<void>> Snapshot(const std::string& name, std::type_index signature);
};

template <class... Args>
engine::ListenerToken Messenger::AddListener(const std::string& name,
                                             std::type_identity_t<std::function<void(Args...)>> fn) {
    static_assert(sizeof...(Args) <= 3, "bus listeners take at most three arguments");
    using Fn = std::function<void(Args...)>;
    return Add(name, typeid(Fn), typeid(Fn), std::make_shared<Fn>(std::move(fn)));
}

template <class... Args>
void Messenger::Broadcast(const std::string& name, Args... args) {
    static_assert(sizeof...(Args) <= 3, "bus messages carry at most three arguments");
    using Fn = std::function<void(Args...)>;
    // A listener removed by an earlier one in the same broadcast does not run.
    for (auto& weak : Snapshot(name, typeid(Fn)))
        if (auto fn = weak.lock()) (*std::static_pointer_cast<Fn>(fn))(args...);
}
