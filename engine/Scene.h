#pragma once
// The one live scene: its root objects, the list of components the frame updates,
// and the objects waiting for their deferred destroy.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/GameObject.h"

namespace engine {

class Scene {
public:
    static Scene& Current();

    // Destroys every object, persistent ones too; tests call it between cases.
    void Clear();
    // Destroys every root object that is not persistent, as loading a new scene would.
    void UnloadNonPersistent();

    size_t rootCount() const { return mRoots.size(); }
    GameObject* root(size_t i) const { return i < mRoots.size() ? mRoots[i].get() : nullptr; }

    // One frame's component hooks: Start where due, then Update, then LateUpdate.
    void Update();
    void LateUpdate();
    // Runs the deferred destroys requested during the frame.
    void FlushDestroys();
    void BroadcastApplicationPause(bool paused);
    void BroadcastApplicationQuit();

    // The first live component of type T (active and enabled unless includeInactive).
    template <class T>
    T* FindComponent(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindComponents(bool includeInactive = false) const;

    size_t componentCount() const { return mLiveComponents; }
    // Counts the moments a component may have become findable (added, enabled, its object
    // turned active in the hierarchy): a search that found none stays right while it holds.
    uint64_t arrivals() const { return mArrivals; }

private:
    friend class GameObject;
    friend class Component;
    Scene() = default;

    void AddRoot(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> TakeRoot(GameObject* object);
    void Register(Component* c);
    void Unregister(Component* c);
    void QueueDestroy(GameObject* object);
    void QueueDestroy(Component* component);
    void Compact();
    void NoteArrival() { ++mArrivals; }
    // Brings the walk's flag for c up to date after its isActiveAndEnabled may have changed.
    void NoteState(Component* c) {
        if (c->mSceneIndex < mComponents.size() && mComponents[c->mSceneIndex] == c)
            mLive[c->mSceneIndex] = c->isActiveAndEnabled();
    }

    std::vector<std::unique_ptr<GameObject>> mRoots;
    std::vector<Component*> mComponents;  // in creation order; null where removed
    // Beside each slot, whether its component is active and enabled: the walks skip the
    // others without reading them, which with many objects are out of the cache.
    std::vector<uint8_t> mLive;
    size_t mLiveComponents = 0;
    size_t mHoles = 0;
    uint64_t mArrivals = 1;
    int mIterating = 0;
    std::vector<Handle<GameObject>> mDestroyObjects;
    std::vector<Handle<Component>> mDestroyComponents;
};

template <class T>
T* Scene::FindComponent(bool includeInactive) const {
    for (size_t i = 0; i < mComponents.size(); ++i)
        if (Component* c = mComponents[i]; c && (includeInactive || mLive[i]))
            if (auto* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> Scene::FindComponents(bool includeInactive) const {
    std::vector<T*> out;
    for (size_t i = 0; i < mComponents.size(); ++i)
        if (Component* c = mComponents[i]; c && (includeInactive || mLive[i]))
            if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    return out;
}

}  // namespace engine
