/*
 * Keeps the guide step in the client's user data and guide events as saved strings, caching each
 * event on first use.
 */
#include "data/GuideManager.h"

#include "data/ClientManager.h"

engine::Task<bool> GuideManager::Init() {
    auto* client = ClientManager::Instance();
    mCurStep = client ? client->UserData().GuideStep : 0;
    guideEventDict.clear();
    co_return true;
}

int GuideManager::GetCurStep() const {
    auto* client = ClientManager::Instance();
    return client ? client->UserData().GuideStep : 0;
}

void GuideManager::SetGuideStep(int step) {
    if (auto* client = ClientManager::Instance()) {
        client->UserData().GuideStep = step;
        client->SaveUserData();
    }
    // Raised after the write, so listeners calling GetCurStep read the new step; without a client
    // nothing is stored, yet they still hear it.
    guideChangeEvent.Raise(step);
}

bool GuideManager::GetGuideEvent(const std::string& key) {
    auto it = guideEventDict.find(key);
    // Only the first query reads the store; later ones see changes made through SetGuideEvent, or
    // after Init empties the cache.
    if (it == guideEventDict.end())
        it = guideEventDict.emplace(key, ClientManager::GetString(key, "0")).first;
    return it->second == "1";
}

void GuideManager::SetGuideEvent(const std::string& key, const std::string& value) {
    ClientManager::SaveString(key, value);
    guideEventDict[key] = value;
}
