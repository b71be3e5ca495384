/*
 * Keeps process-wide track of Things in two places: a registry from id to raw pointer for lookup,
 * and an owning store split into live and dead. Keep puts a new Thing in live, Init registers it,
 * OnDestroy unregisters it and moves its ownership to dead, and FreeDestroyed deletes what lies
 * there.
 */
#include "aquarium/Thing.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "framework/ScheduleManager.h"

namespace {

std::map<int, Thing*>& Registry() {
    static std::map<int, Thing*> registry;
    return registry;
}

struct Owned {
    std::vector<std::unique_ptr<Thing>> live, dead;
};
Owned& Store() {
    static Owned owned;
    return owned;
}

}  // namespace

Thing::~Thing() = default;

void Thing::Keep(std::unique_ptr<Thing> thing) {
    Store().live.push_back(std::move(thing));
}

bool Thing::Init(engine::Vec3 pos) {
    if (!mGO) mGO = engine::GameObject::Create("Thing");
    mTrans = mGO->transform();
    // Held weakly, because the raw mGO cannot tell that its scene object has already gone.
    mGOAlive = mGO->AliveToken();
    mUID = mGO->instanceId();
    mTrans->setPosition(pos);
    mIsPaused = false;
    mIsDestroy = false;
    Registry().emplace(mUID, this);  // an existing entry stays
    return true;
}

void Thing::ScheduleUpdate(float interval) {
    if (auto* schedule = ScheduleManager::Instance())
        schedule->On(interval, ScheduleManager::ScheduleUpdateHandler(this, &Thing::Update),
                     ScheduleManager::kForever);
}

void Thing::ParkUnder(engine::Transform* poolTrans) {
    if (!mGO) return;
    mGO->SetParent(poolTrans ? poolTrans->gameObject() : nullptr, false);
    mGO->SetActive(false);
}

void Thing::LeavePool() {
    if (!mGO) return;
    mGO->SetParent(nullptr, false);
    mGO->SetActive(true);
}

void Thing::OnDestroy() {
    if (mIsDestroy) return;
    // Set before the handler runs, so a handler that calls OnDestroy again returns at once.
    mIsDestroy = true;
    if (mOnDestroyHandler) {
        // Runs a copy, so the callable survives a handler that replaces or clears
        // mOnDestroyHandler.
        auto handler = mOnDestroyHandler;
        handler(this);
    }
    mOnDestroyHandler = nullptr;
    // This object is freed before its scene object: what waits on the scene object ends now.
    if (mGO && sceneObjectAlive()) {
        mGO->EndWork();
        engine::GameObject::Destroy(mGO);
    }
    mGO = nullptr;
    mTrans = nullptr;
    mVisualGo = nullptr;
    mVisualTrans = nullptr;
    // Init leaves an earlier entry in place, so the uid may belong to another Thing, whose entry
    // must stay.
    if (auto it = Registry().find(mUID); it != Registry().end() && it->second == this) Registry().erase(it);
    if (auto* schedule = ScheduleManager::Peek())
        schedule->Off(ScheduleManager::ScheduleUpdateHandler(this, &Thing::Update));
    // Freed later: this call may come from inside one of the Thing's own calls.
    auto& owned = Store();
    auto it =
        std::find_if(owned.live.begin(), owned.live.end(), [this](const auto& p) { return p.get() == this; });
    if (it != owned.live.end()) {
        owned.dead.push_back(std::move(*it));
        owned.live.erase(it);
    }
}

bool Thing::sceneObjectAlive() const {
    auto alive = mGOAlive.lock();
    return alive && *alive;
}

const std::map<int, Thing*>& Thing::CreatedThings() {
    return Registry();
}

Thing* Thing::GetThingByUID(int uid) {
    auto it = Registry().find(uid);
    return it == Registry().end() ? nullptr : it->second;
}

void Thing::DestroyAllThing() {
    std::vector<Thing*> all;
    for (auto& [uid, thing] : Registry()) all.push_back(thing);
    // Walks a copy because OnDestroy erases from the registry, which would invalidate a map
    // iterator.
    for (Thing* t : all) t->OnDestroy();
    Registry().clear();
}

void Thing::FreeDestroyed() {
    // Moved out first: a destructor that destroys another Thing then adds to the store's list, not
    // to the one being cleared.
    auto dead = std::move(Store().dead);
    Store().dead.clear();
    dead.clear();
}

void Thing::ResetAll() {
    DestroyAllThing();
    // Catches Things that were created but not registered. With the list moved out, OnDestroy no
    // longer finds them in live, so they are freed by the clear below rather than through dead.
    auto live = std::move(Store().live);
    Store().live.clear();
    for (auto& t : live)
        if (!t->isDestroyed()) t->OnDestroy();
    live.clear();
    FreeDestroyed();
}
