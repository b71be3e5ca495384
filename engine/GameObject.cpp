/*
 * Builds, finds, moves, switches and destroys the objects of the scene tree. Each object is owned
 * either by its parent's child list or by the scene's roots, so a move hands a unique_ptr from one
 * list to the other. Activation takes two passes: RefreshActiveInHierarchy updates the kept flags
 * of a subtree, then PropagateActivation runs the component hooks. Hooks may change the tree
 * during the walk, so the loops that run them on components go by index and test conditions again.
 * Destroy only queues with the scene, while DestroyImmediate runs the hooks, ends linked work and
 * frees.
 */
#include "engine/GameObject.h"

#include <algorithm>
#include <exception>

#include "engine/GuardedCall.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Task.h"
#include "engine/Tween.h"

namespace engine {

namespace {
int gNextInstanceId = 1;

// The liveness tokens of objects and their components, held so no address is reused
// while work is matched against them.
std::vector<std::shared_ptr<bool>> TokensOf(const std::vector<GameObject*>& objects) {
    std::vector<std::shared_ptr<bool>> tokens;
    for (GameObject* go : objects) {
        tokens.push_back(go->AliveToken().lock());
        for (const auto& c : go->components()) tokens.push_back(c->AliveToken().lock());
    }
    return tokens;
}

void EndWorkOf(const std::vector<std::shared_ptr<bool>>& tokens) {
    std::vector<const bool*> keys;
    keys.reserve(tokens.size());
    for (const auto& t : tokens)
        if (t) keys.push_back(t.get());
    std::sort(keys.begin(), keys.end());
    Tweens::KillLinkedTo(keys);
    Flows::StopBoundTo(keys);
}

}  // namespace

GameObject::GameObject(std::string name)
    : mName(std::move(name)), mInstanceId(gNextInstanceId++), mTransform(this) {}

GameObject::~GameObject() {
    MarkDead();
    // Children first, then components, so a component's destructor still sees its object.
    mChildren.clear();
    mComponents.clear();
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    // The constructor is private, so make_unique cannot reach it.
    auto object = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* raw = object.get();
    if (parent) {
        raw->mParent = parent;
        // A new object's own flag is true, so the parent's answer is its answer as well.
        raw->mActiveInHierarchy = parent->mActiveInHierarchy;
        parent->mChildren.push_back(std::move(object));
    } else {
        Scene::Current().AddRoot(std::move(object));
    }
    return raw;
}

// Walks depth first, a parent before its children. Roots and children are pushed in reverse so the
// first one is popped first, and an inactive object hides its whole subtree from the search.
GameObject* GameObject::Find(std::string_view name) {
    Scene& scene = Scene::Current();
    std::vector<GameObject*> stack;
    for (size_t i = scene.rootCount(); i-- > 0;) stack.push_back(scene.root(i));
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        if (!go->mActiveSelf) continue;
        if (go->mName == name) return go;
        for (auto it = go->mChildren.rbegin(); it != go->mChildren.rend(); ++it) stack.push_back(it->get());
    }
    return nullptr;
}

void GameObject::Destroy(GameObject* object) {
    if (object) Scene::Current().QueueDestroy(object);
}

void GameObject::Destroy(Component* component) {
    if (component) Scene::Current().QueueDestroy(component);
}

void GameObject::DestroyImmediate(GameObject* object) {
    if (!object) return;
    std::vector<GameObject*> subtree;
    object->CollectSubtree(subtree);
    // Taken before any hook runs, so the tokens cover the subtree as it stood at the start.
    const auto tokens = TokensOf(subtree);
    for (GameObject* go : subtree) {
        go->mDestroyRequested = true;
        // By index with the size read each round: a hook that adds a component may reallocate the
        // vector, and the newcomer gets its turn too.
        for (size_t i = 0; i < go->mComponents.size(); ++i) {
            Component* c = go->mComponents[i].get();
            go->RunDisableHooks(c);
            // OnDestroy goes just to components that had their Awake, and the flag set before the
            // call keeps it from running twice.
            if (c->mAwoken && !c->mDestroyed) {
                c->mDestroyed = true;
                Scene::Current().NoteState(c);
                detail::GuardedHook(c, "OnDestroy", [&] { c->OnDestroy(); });
            }
        }
    }
    // Nothing tied to them runs once they are freed (work the hooks started included).
    EndWorkOf(tokens);
    // The hooks above may have moved or destroyed the object already.
    if (!object->IsAlive()) return;
    if (GameObject* parent = object->mParent) {
        auto& siblings = parent->mChildren;
        auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& p) { return p.get() == object; });
        if (it != siblings.end()) {
            // Moved out first, so the object is freed at the end of this block, after the list is
            // whole again, and not in the middle of erase.
            auto owned = std::move(*it);
            siblings.erase(it);
        }
    } else {
        // The returned owner is dropped here, which frees the object.
        Scene::Current().TakeRoot(object);
    }
}

void GameObject::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // Persistence is for roots, so a child is first detached, keeping its place in the world.
    if (object->mParent) object->SetParent(nullptr, true);
    object->mPersistent = true;
}

// Changes flags and notifies the scene, but runs no component hook. A child switched off by itself
// stays false when its parent turns on, so the walk ends there.
void GameObject::RefreshActiveInHierarchy() {
    const bool now = mActiveSelf && (!mParent || mParent->mActiveInHierarchy);
    if (now == mActiveInHierarchy) return;  // and so is every answer below it
    mActiveInHierarchy = now;
    if (!mComponents.empty()) {
        Scene& scene = Scene::Current();
        for (auto& c : mComponents) scene.NoteState(c.get());
        if (now) scene.NoteArrival();
    }
    for (auto& child : mChildren) child->RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool active) {
    if (active == mActiveSelf) return;
    const bool was = activeInHierarchy();
    mActiveSelf = active;
    RefreshActiveInHierarchy();
    const bool now = activeInHierarchy();
    // Under an inactive parent the object's own flag changes but the answer stays false, so no
    // hooks run.
    if (was != now) PropagateActivation(now);
}

void GameObject::PropagateActivation(bool nowActive) {
    if (!IsAlive()) return;
    for (size_t i = 0; i < mComponents.size(); ++i) {
        Component* c = mComponents[i].get();
        if (nowActive)
            RunEnableHooks(c);
        else
            RunDisableHooks(c);
        if (activeInHierarchy() != nowActive) return;  // a hook flipped us again; it already propagated
    }
    for (size_t i = 0; i < mChildren.size(); ++i) {
        // A child's hook may have flipped us too: the children left heard nothing of it.
        if (activeInHierarchy() != nowActive) return;
        // A child that is itself switched off was inactive before and still is, so its subtree has
        // no change to hear of.
        if (mChildren[i]->mActiveSelf) mChildren[i]->PropagateActivation(nowActive);
    }
}

// Awake runs once, the first time the object is active, even for a disabled component. Each flag
// is set before its hook so that a nested call does not repeat it, and the hierarchy is asked
// after Awake because Awake may have switched the object off.
void GameObject::RunEnableHooks(Component* c) {
    if (c->mDestroyed) return;
    if (!c->mAwoken) {
        c->mAwoken = true;
        detail::GuardedHook(c, "Awake", [&] { c->Awake(); });
    }
    if (c->mEnabled && !c->mEnabledCalled && activeInHierarchy()) {
        c->mEnabledCalled = true;
        detail::GuardedHook(c, "OnEnable", [&] { c->OnEnable(); });
    }
}

// Runs OnDisable only to match an earlier OnEnable; clearing the flag first stops a nested
// deactivation from calling it again.
void GameObject::RunDisableHooks(Component* c) {
    if (c->mEnabledCalled) {
        c->mEnabledCalled = false;
        detail::GuardedHook(c, "OnDisable", [&] { c->OnDisable(); });
    }
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->mGameObject = this;
    mComponents.push_back(std::move(component));
    Scene::Current().Register(raw);
    // The component already knows its object and is registered when its hooks run. On an inactive
    // object Awake waits until PropagateActivation reaches it.
    if (activeInHierarchy()) RunEnableHooks(raw);
    return raw;
}

void GameObject::RemoveComponentNow(Component* component) {
    auto it =
        std::find_if(mComponents.begin(), mComponents.end(), [&](auto& p) { return p.get() == component; });
    if (it == mComponents.end()) return;
    RunDisableHooks(component);
    if (component->mAwoken && !component->mDestroyed) {
        component->mDestroyed = true;
        Scene::Current().NoteState(component);
        detail::GuardedHook(component, "OnDestroy", [&] { component->OnDestroy(); });
    }
    // Searched again, because the hooks may have added or removed components and left the iterator
    // invalid.
    it = std::find_if(mComponents.begin(), mComponents.end(), [&](auto& p) { return p.get() == component; });
    if (it != mComponents.end()) {
        auto owned = std::move(*it);
        mComponents.erase(it);
    }
}

void GameObject::EndWork() {
    std::vector<GameObject*> subtree;
    CollectSubtree(subtree);
    EndWorkOf(TokensOf(subtree));
}

// Lists a parent before its children, so DestroyImmediate runs a parent's hooks ahead of its
// descendants'.
void GameObject::CollectSubtree(std::vector<GameObject*>& out) {
    out.push_back(this);
    for (auto& child : mChildren) child->CollectSubtree(out);
}

// Climbs from the parent, so an object is not its own child; SetParent tests that case separately.
bool GameObject::IsChildOf(const GameObject* ancestor) const {
    for (const GameObject* go = mParent; go; go = go->mParent)
        if (go == ancestor) return true;
    return false;
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == mParent) return;
    if (parent == this || (parent && parent->IsChildOf(this))) {
        Log::Error("SetParent refused: " + mName + " cannot move under its own descendant");
        return;
    }
    const bool was = activeInHierarchy();
    // Read before the move, while the old parents still determine them.
    const Vec3 worldPos = mTransform.position();
    const Vec3 worldScale = mTransform.lossyScale();
    const Vec3 worldEuler = mTransform.eulerAngles();

    // The colliders under it leave the old parent's count for the new one's.
    const int colliders = mTransform.collidersBelow();
    if (colliders && mParent) mParent->transform()->CountColliders(-colliders);
    // Holds ownership between the two lists, so leaving the old one does not free the object.
    std::unique_ptr<GameObject> self;
    if (mParent) {
        auto& siblings = mParent->mChildren;
        auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& p) { return p.get() == this; });
        self = std::move(*it);
        siblings.erase(it);
    } else {
        self = Scene::Current().TakeRoot(this);
    }
    mParent = parent;
    if (parent)
        parent->mChildren.push_back(std::move(self));
    else
        Scene::Current().AddRoot(std::move(self));
    RefreshActiveInHierarchy();
    if (colliders && parent) parent->transform()->CountColliders(colliders);

    if (worldPositionStays) {
        mTransform.setPosition(worldPos);
        mTransform.setEulerAngles(worldEuler);
        const Vec3 parentScale = parent ? parent->transform()->lossyScale() : Vec3::One();
        // World scale 2 under a parent of scale 4 gives local 0.5. On an axis where the parent's
        // scale is 0, the world value itself becomes the local one.
        auto safeDiv = [](float a, float b) { return b != 0 ? a / b : a; };
        mTransform.setLocalScale({safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                                  safeDiv(worldScale.z, parentScale.z)});
    }
    mTransform.Moved();  // a new chain above it
    const bool now = activeInHierarchy();
    // Hooks come last, when parent, flags and transform are all settled.
    if (was != now) PropagateActivation(now);
}

// Counts among the parent's children, or among the scene's roots; 0 is also the answer when the
// object is not found there.
int GameObject::siblingIndex() const {
    if (!mParent) {
        Scene& scene = Scene::Current();
        for (size_t i = 0; i < scene.rootCount(); ++i)
            if (scene.root(i) == this) return static_cast<int>(i);
        return 0;
    }
    for (size_t i = 0; i < mParent->mChildren.size(); ++i)
        if (mParent->mChildren[i].get() == this) return static_cast<int>(i);
    return 0;
}

// Does nothing for a root. The index is the final place, counted after removal: moving A to 2 in A
// B C D gives B C A D.
void GameObject::SetSiblingIndex(int index) {
    if (!mParent) return;
    auto& siblings = mParent->mChildren;
    const int from = siblingIndex();
    index = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    if (from == index) return;
    auto self = std::move(siblings[from]);
    siblings.erase(siblings.begin() + from);
    siblings.insert(siblings.begin() + index, std::move(self));
}

void GameObject::SetAsLastSibling() {
    // Far beyond any real count; SetSiblingIndex clamps it to the last place.
    SetSiblingIndex(1 << 30);
}
void GameObject::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

// Takes the first child with a matching name at each step and does not go back to try a namesake.
// Empty parts are skipped, so "Top//Panel" equals "Top/Panel", and an empty path gives this
// object.
GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* current = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const GameObject* next = nullptr;
        for (const auto& child : current->mChildren)
            if (child->mName == part) {
                next = child.get();
                break;
            }
        if (!next) return nullptr;
        current = next;
    }
    return const_cast<GameObject*>(current);
}

}  // namespace engine
