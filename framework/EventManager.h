#pragma once
// A typed event channel keyed by an enumeration: the aquarium's triggers. Listeners
// take the event's arguments as a list of values and run in the order added.
#include <algorithm>
#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/Application.h"

// The aquarium's trigger kinds.
enum class eEventType : int { behavior = 0, newEvent = 1 };

template <class T>
class EventManager {
public:
    using Listener = std::function<void(const std::vector<std::any>&)>;

    static EventManager& instance() {
        static EventManager channel;
        return channel;
    }

    // Appends a listener to the id's chain; the token removes this one occurrence.
    [[nodiscard]] engine::ListenerToken AddListener(T eventName, Listener listener) {
        const uint64_t id = mNextId++;
        eventDict[eventName].push_back({id, std::make_shared<Listener>(std::move(listener))});
        return engine::ListenerToken([this, eventName, id] { RemoveListener(eventName, id); });
    }

    // Calls every listener of the id in order; an id without listeners does nothing.
    void TriggerEvent(T eventName, const std::vector<std::any>& param) {
        auto it = eventDict.find(eventName);
        if (it == eventDict.end()) return;
        std::vector<std::weak_ptr<Listener>> snapshot;
        for (const auto& e : it->second) snapshot.push_back(e.fn);
        for (auto& weak : snapshot)
            if (auto fn = weak.lock()) (*fn)(param);
    }

    size_t ListenerCount(T eventName) const {
        auto it = eventDict.find(eventName);
        return it == eventDict.end() ? 0 : it->second.size();
    }

private:
    struct Entry {
        uint64_t id;
        std::shared_ptr<Listener> fn;
    };
    void RemoveListener(T eventName, uint64_t id) {
        auto it = eventDict.find(eventName);
        if (it != eventDict.end()) std::erase_if(it->second, [id](const Entry& e) { return e.id == id; });
    }
    std::map<T, std::vector<Entry>> eventDict;
    uint64_t mNextId = 1;
};
