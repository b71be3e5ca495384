#include "framework/Messenger.h"

#include "framework/Singleton.h"

namespace {
uint64_t gNextId = 1;
}

std::unordered_map<std::string, Messenger::Channel>& Messenger::Table() {
    static std::unordered_map<std::string, Channel> table;
    return table;
}

std::string Messenger::SignatureText(const std::type_info& type) {
    return singleton_detail::DottedTypeName(type);
}

engine::ListenerToken Messenger::Add(const std::string& name, std::type_index signature,
                                     const std::type_info& type, std::shared_ptr<void> fn) {
    auto& table = Table();
    auto it = table.find(name);
    if (it != table.end() && !it->second.listeners.empty() && it->second.signature != signature)
        throw MessengerSignatureError(
            "Attempting to add listener with inconsistent signature for event type " + name +
            ". Current listeners have type " + it->second.signatureText +
            " and listener being added has type " + SignatureText(type));
    Channel& channel = table[name];
    if (channel.listeners.empty()) {
        channel.signature = signature;
        channel.signatureText = SignatureText(type);
    }
    const uint64_t id = gNextId++;
    channel.listeners.push_back({id, std::move(fn)});
    return engine::ListenerToken([name, id] {
        auto& t = Table();
        auto found = t.find(name);
        if (found == t.end()) return;
        std::erase_if(found->second.listeners, [id](const Entry& e) { return e.id == id; });
        if (found->second.listeners.empty()) t.erase(found);
    });
}

std::vector<std::weak_ptr<void>> Messenger::Snapshot(const std::string& name, std::type_index signature) {
    auto& table = Table();
    auto it = table.find(name);
    if (it == table.end() || it->second.listeners.empty()) return {};
    if (it->second.signature != signature)
        throw MessengerSignatureError("Broadcasting message \"" + name +
                                      "\" but listeners have a different signature than the broadcaster.");
    std::vector<std::weak_ptr<void>> out;
    out.reserve(it->second.listeners.size());
    for (const auto& e : it->second.listeners) out.push_back(e.fn);
    return out;
}

size_t Messenger::ListenerCount(const std::string& name) {
    auto it = Table().find(name);
    return it == Table().end() ? 0 : it->second.listeners.size();
}

void Messenger::Cleanup() {
    Table().clear();
}
