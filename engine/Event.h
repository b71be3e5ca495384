#pragma once
// A list of listeners a control raises (a button's click, a toggle's change). Listeners
// may add or remove listeners while it is being raised.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;
    using Id = uint64_t;

    Id AddListener(Listener fn) {
        const Id id = mNext++;
        mListeners.push_back({id, std::move(fn)});
        return id;
    }
    void RemoveListener(Id id) {
        for (auto& l : mListeners)
            if (l.id == id) l.fn = nullptr;
        Compact();
    }
    void RemoveAllListeners() {
        for (auto& l : mListeners) l.fn = nullptr;
        Compact();
    }
    size_t listenerCount() const {
        size_t n = 0;
        for (const auto& l : mListeners) n += l.fn ? 1 : 0;
        return n;
    }
    // Calls the listeners present when the call began, skipping any removed meanwhile.
    void Invoke(Args... args) {
        ++mRaising;
        const size_t count = mListeners.size();
        for (size_t i = 0; i < count && i < mListeners.size(); ++i) {
            if (!mListeners[i].fn) continue;
            auto fn = mListeners[i].fn;
            fn(args...);
        }
        --mRaising;
        Compact();
    }

private:
    void Compact() {
        if (mRaising == 0) std::erase_if(mListeners, [](const Entry& e) { return !e.fn; });
    }
    struct Entry {
        Id id;
        Listener fn;
    };
    std::vector<Entry> mListeners;
    Id mNext = 1;
    int mRaising = 0;
};

}  // namespace engine
