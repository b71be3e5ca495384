/*
 * Keeps a table from message name to its listeners and their shared signature. Adding returns a
 * token that removes the listener by id, and a broadcast works on a snapshot, so listeners may
 * come and go while it runs.
 */
#include "engine/MessageBus.h"

#include <algorithm>

#include "engine/Singleton.h"

namespace engine {

ListenerToken MessageBus::AddErased(const std::string& name, const std::type_info& type,
                                    std::shared_ptr<void> fn) {
    const std::type_index signature(type);
    auto it = mTable.find(name);
    // The signature binds only while the name has listeners; afterwards the name can take another.
    if (it != mTable.end() && !it->second.listeners.empty() && it->second.signature != signature)
        throw BusListenerError("Attempting to add listener with inconsistent signature for event type " +
                               name + ". Current listeners have type " + it->second.signatureText +
                               " and listener being added has type " + DottedTypeName(type));
    Channel& channel = mTable[name];
    if (channel.listeners.empty()) {
        channel.signature = signature;
        channel.signatureText = DottedTypeName(type);
    }
    const uint64_t id = mNextId++;
    channel.listeners.push_back({id, std::move(fn)});
    // Erasing the entry drops the bus's hold on the function, so the weak pointer in a running
    // broadcast finds it gone.
    return ListenerToken([this, name, id] {
        auto found = mTable.find(name);
        if (found == mTable.end()) return;
        std::erase_if(found->second.listeners, [id](const Entry& e) { return e.id == id; });
        if (found->second.listeners.empty()) mTable.erase(found);
    });
}

std::vector<std::weak_ptr<void>> MessageBus::Snapshot(const std::string& name,
                                                      std::type_index signature) const {
    auto it = mTable.find(name);
    if (it == mTable.end() || it->second.listeners.empty()) return {};
    if (it->second.signature != signature)
        throw BusBroadcastError("Broadcasting message \"" + name +
                                "\" but listeners have a different signature than the broadcaster.");
    // Weak pointers let removed listeners be skipped; ones added during the broadcast wait for the
    // next.
    std::vector<std::weak_ptr<void>> out;
    out.reserve(it->second.listeners.size());
    for (const auto& e : it->second.listeners) out.push_back(e.fn);
    return out;
}

size_t MessageBus::ListenerCount(const std::string& name) const {
    auto it = mTable.find(name);
    return it == mTable.end() ? 0 : it->second.listeners.size();
}

void MessageBus::Clear() {
    // The id counter is not reset, so a token from before cannot remove a listener added later.
    mTable.clear();
}

}  // namespace engine
