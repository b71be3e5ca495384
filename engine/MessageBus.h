#pragma once
// A message bus: notices keyed by message name, with zero to three typed arguments. All
// listeners of one name share one signature; adding or broadcasting with another signature
// throws at once, so a mismatch shows up at its source. The game's Messenger and the SDK's
// PubSub are each one of these.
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

#include "engine/Event.h"

namespace engine {

class BusSignatureError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};
// A listener whose signature differs from the name's listeners.
class BusListenerError : public BusSignatureError {
public:
    using BusSignatureError::BusSignatureError;
};
// A broadcast whose arguments differ from the name's listeners.
class BusBroadcastError : public BusSignatureError {
public:
    using BusSignatureError::BusSignatureError;
};

class MessageBus {
public:
    MessageBus() = default;
    MessageBus(const MessageBus&) = delete;
    MessageBus& operator=(const MessageBus&) = delete;

    // Adds a listener; it stays until the token is reset or destroyed. The token must not
    // outlive the bus (buses live for the whole run).
    template <class... Args>
    [[nodiscard]] ListenerToken Add(const std::string& name,
                                    std::type_identity_t<std::function<void(Args...)>> fn) {
        static_assert(sizeof...(Args) <= 3, "bus listeners take at most three arguments");
        using Fn = std::function<void(Args...)>;
        return AddErased(name, typeid(Fn), std::make_shared<Fn>(std::move(fn)));
    }

    // Calls every listener of the name in the order added; a name without listeners does
    // nothing. A listener removed by an earlier one in the same broadcast does not run.
    template <class... Args>
    void Broadcast(const std::string& name, Args... args) {
        static_assert(sizeof...(Args) <= 3, "bus messages carry at most three arguments");
        using Fn = std::function<void(Args...)>;
        for (auto& weak : Snapshot(name, typeid(Fn)))
            if (auto fn = weak.lock()) (*std::static_pointer_cast<Fn>(fn))(args...);
    }

    size_t ListenerCount(const std::string& name) const;
    // Drops every listener (tests between cases).
    void Clear();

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
    ListenerToken AddErased(const std::string& name, const std::type_info& type, std::shared_ptr<void> fn);
    std::vector<std::weak_ptr<void>> Snapshot(const std::string& name, std::type_index signature) const;

    std::unordered_map<std::string, Channel> mTable;
    uint64_t mNextId = 1;
};

}  // namespace engine
