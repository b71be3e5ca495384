/*
 * Keeps the registered components in one creation-ordered array and runs their per-frame hooks by
 * index. A removal leaves a null slot, so a walk in progress keeps its place, and Compact closes
 * the gaps later when no walk is running. mLive runs parallel to mComponents and must be changed
 * along with it. Destroys asked for through QueueDestroy wait as handles until FlushDestroys runs
 * them.
 */
#include "engine/Scene.h"

#include <algorithm>
#include <exception>

#include "engine/Engine.h"
#include "engine/GuardedCall.h"
#include "engine/Log.h"

namespace engine {

namespace {}  // namespace

Scene& Scene::Current() {
    // Never destroyed: shutdown clears it explicitly, before statics go away.
    static Scene* scene = new Scene();
    return *scene;
}

void Scene::AddRoot(std::unique_ptr<GameObject> object) {
    mRoots.push_back(std::move(object));
}

std::unique_ptr<GameObject> Scene::TakeRoot(GameObject* object) {
    auto it = std::find_if(mRoots.begin(), mRoots.end(), [&](auto& p) { return p.get() == object; });
    if (it == mRoots.end()) return nullptr;
    // Moved out before the erase, which would otherwise delete the object along with its slot.
    auto owned = std::move(*it);
    mRoots.erase(it);
    return owned;
}

void Scene::Register(Component* c) {
    // The index is the slot about to be filled, and Unregister finds the slot by it. Appending
    // during a walk is allowed: a walk stops at the size it began with.
    c->mSceneIndex = mComponents.size();
    mComponents.push_back(c);
    mLive.push_back(c->isActiveAndEnabled());
    ++mLiveComponents;
    ++mArrivals;
    Engine::Get().RequestFrame();  // its Start is due in the next frame
}

void Scene::Unregister(Component* c) {
    // A second call, or one after Clear has emptied the array, fails this test and leaves the
    // counts alone.
    if (c->mSceneIndex < mComponents.size() && mComponents[c->mSceneIndex] == c) {
        mComponents[c->mSceneIndex] = nullptr;
        mLive[c->mSceneIndex] = false;
        --mLiveComponents;
        ++mHoles;
    }
}

void Scene::Compact() {
    // With 64 holes, an array of 128 slots is compacted and one of 200 is left, because 64 * 2 is
    // less than 200.
    if (mIterating > 0 || mHoles < 64 || mHoles * 2 < mComponents.size()) return;
    size_t out = 0;
    for (size_t i = 0; i < mComponents.size(); ++i)
        if (Component* c = mComponents[i]) {
            c->mSceneIndex = out;
            mLive[out] = mLive[i];
            mComponents[out++] = c;
        }
    mComponents.resize(out);
    mLive.resize(out);
    mHoles = 0;
}

void Scene::Update() {
    ++mIterating;
    const size_t n = mComponents.size();
    for (size_t i = 0; i < n; ++i) {
        if (!mLive[i]) continue;
        Component* c = mComponents[i];
        if (!c->mStarted) {
            // Set before the call, so nothing Start triggers can make it run twice.
            c->mStarted = true;
            detail::GuardedHook(c, "Start", [&] { c->Start(); });
            // Start may have removed or disabled its own component, and c must not be used after
            // that.
            if (mComponents[i] != c || !mLive[i]) continue;
        }
        detail::GuardedHook(c, "Update", [&] { c->Update(); });
    }
    --mIterating;
}

void Scene::LateUpdate() {
    ++mIterating;
    const size_t n = mComponents.size();
    for (size_t i = 0; i < n; ++i) {
        if (!mLive[i]) continue;
        Component* c = mComponents[i];
        // A component enabled after Update passed its slot has had no Start yet, so it waits.
        if (c->mStarted) detail::GuardedHook(c, "LateUpdate", [&] { c->LateUpdate(); });
    }
    --mIterating;
    Compact();
}

void Scene::QueueDestroy(GameObject* object) {
    if (object->mDestroyRequested) return;
    object->mDestroyRequested = true;
    mDestroyObjects.emplace_back(object);
}

void Scene::QueueDestroy(Component* component) {
    mDestroyComponents.emplace_back(component);
}

void Scene::FlushDestroys() {
    // Hooks may request more destroys; keep going until none are left.
    while (!mDestroyObjects.empty() || !mDestroyComponents.empty()) {
        auto components = std::move(mDestroyComponents);
        mDestroyComponents.clear();
        for (auto& h : components)
            if (Component* c = h.get()) c->gameObject()->RemoveComponentNow(c);
        auto objects = std::move(mDestroyObjects);
        mDestroyObjects.clear();
        for (auto& h : objects)
            if (GameObject* go = h.get()) GameObject::DestroyImmediate(go);
    }
    Compact();
}

void Scene::BroadcastApplicationPause(bool paused) {
    ++mIterating;
    const size_t n = mComponents.size();
    for (size_t i = 0; i < n; ++i)
        if (Component* c = mComponents[i]; mLive[i])
            detail::GuardedHook(c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
    --mIterating;
}

void Scene::BroadcastApplicationQuit() {
    ++mIterating;
    const size_t n = mComponents.size();
    for (size_t i = 0; i < n; ++i)
        if (Component* c = mComponents[i]; mLive[i])
            detail::GuardedHook(c, "OnApplicationQuit", [&] { c->OnApplicationQuit(); });
    --mIterating;
}

void Scene::UnloadNonPersistent() {
    // Handles are gathered first because destroying a root changes mRoots, and one root's hooks
    // may destroy another.
    std::vector<Handle<GameObject>> doomed;
    for (auto& root : mRoots)
        if (!root->mPersistent) doomed.emplace_back(root.get());
    for (auto& h : doomed)
        if (GameObject* go = h.get()) GameObject::DestroyImmediate(go);
}

void Scene::Clear() {
    while (!mRoots.empty()) GameObject::DestroyImmediate(mRoots.back().get());
    mDestroyObjects.clear();
    mDestroyComponents.clear();
    // mArrivals keeps counting: starting it again could make an empty search remembered by
    // SingletonComponent look current.
    mComponents.clear();
    mLive.clear();
    mLiveComponents = 0;
    mHoles = 0;
}

}  // namespace engine
