#pragma once
// The two things the card game's rules need from the layers that are built around it:
// a place to keep saved texts and a way to announce messages on the game's bus. The
// framework plugs its saved-record store and message bus in here at boot; until then
// texts live in memory and broadcasts go nowhere, which is also what tests want.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace SolitaireReefholm {

// Keeps one text per key (the game's preference store in the running game).
class ISaveStore {
public:
    virtual ~ISaveStore() = default;
    // The stored text, or nothing when the key was never written.
    virtual std::optional<std::string> Load(const std::string& key) = 0;
    // Replaces the text under key and makes it durable.
    virtual void Save(const std::string& key, const std::string& text) = 0;
};

// A store in memory: the default, and the one tests use.
class MemorySaveStore : public ISaveStore {
public:
    std::optional<std::string> Load(const std::string& key) override {
        auto it = mTexts.find(key);
        if (it == mTexts.end()) return std::nullopt;
        return it->second;
    }
    void Save(const std::string& key, const std::string& text) override { mTexts[key] = text; }

private:
    std::map<std::string, std::string> mTexts;
};

class GameHooks {
public:
    // The store the card game saves through; never null.
    static ISaveStore& Store();
    // Replaces the store; nullptr returns to the memory store. The caller keeps ownership.
    static void SetStore(ISaveStore* store);

    // Sends an argument-less message such as "continue_game" on the game's bus.
    static void Broadcast(std::string_view message);
    static void SetBroadcast(std::function<void(std::string_view)> broadcast);
};

}  // namespace SolitaireReefholm
