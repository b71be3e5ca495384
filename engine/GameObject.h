#pragma once
// Scene objects: a tree of named objects, each with a transform and components.
// A parent owns its children and an object owns its components.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Transform.h"

namespace engine {

class Scene;

class GameObject : public Object {
public:
    // Creates an object under parent (or at the scene root), active, at the local origin.
    static GameObject* Create(std::string name, GameObject* parent = nullptr);
    // Finds an active object by name anywhere in the scene; null when none.
    static GameObject* Find(std::string_view name);
    // Destroys at the end of the frame (deferred, like an engine's Destroy).
    static void Destroy(GameObject* object);
    static void Destroy(Component* component);
    // Destroys now; for teardown and tests.
    static void DestroyImmediate(GameObject* object);
    // Ends now what is tied to this object, its children and their components: their tweens
    // are killed (OnKill runs), their coroutines and timed steps stopped. A destroy does this
    // before it frees them; an owner whose own memory goes first calls it itself.
    void EndWork();
    // Keeps a root object alive when the scene is unloaded.
    static void DontDestroyOnLoad(GameObject* object);

    ~GameObject() override;

    const std::string& name() const { return mName; }
    void setName(std::string name) { mName = std::move(name); }
    int instanceId() const { return mInstanceId; }
    int layer() const { return mLayer; }
    void setLayer(int layer) { mLayer = layer; }
    const std::string& tag() const { return mTag; }
    void setTag(std::string tag) { mTag = std::move(tag); }

    bool activeSelf() const { return mActiveSelf; }
    // Kept, not climbed: every frame asks it of every component's object.
    bool activeInHierarchy() const { return mActiveInHierarchy; }
    void SetActive(bool active);
    bool isPersistent() const { return mPersistent; }
    bool isDestroyRequested() const { return mDestroyRequested; }

    Transform* transform() { return &mTransform; }
    const Transform* transform() const { return &mTransform; }

    GameObject* parent() const { return mParent; }
    // Moves this object under another parent (null: the scene root). With worldPositionStays
    // the world position and scale are kept; otherwise the local values are.
    void SetParent(GameObject* parent, bool worldPositionStays = false);
    size_t childCount() const { return mChildren.size(); }
    GameObject* child(size_t index) const {
        return index < mChildren.size() ? mChildren[index].get() : nullptr;
    }
    int siblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // A descendant by slash-separated path of names ("Top/Panel/BtnOk"), inactive included.
    GameObject* FindChild(std::string_view path) const;
    bool IsChildOf(const GameObject* ancestor) const;

    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return mComponents; }

private:
    friend class Scene;
    friend class Component;
    GameObject(std::string name);

    Component* AttachComponent(std::unique_ptr<Component> component);
    void RemoveComponentNow(Component* component);
    // Runs enable/disable hooks after this subtree's active-in-hierarchy changed.
    void PropagateActivation(bool nowActive);
    // Brings the kept active-in-hierarchy answer of this subtree up to date after its own flag
    // or its parent changed, before any hook runs, so every hook sees the tree as it now is.
    void RefreshActiveInHierarchy();
    void RunEnableHooks(Component* c);
    void RunDisableHooks(Component* c);
    void CollectSubtree(std::vector<GameObject*>& out);

    std::string mName;
    std::string mTag;
    int mInstanceId;
    int mLayer = 0;
    bool mActiveSelf = true;
    bool mActiveInHierarchy = true;  // mActiveSelf here and in every parent
    bool mPersistent = false;
    bool mDestroyRequested = false;
    GameObject* mParent = nullptr;
    Transform mTransform;
    std::vector<std::unique_ptr<GameObject>> mChildren;
    std::vector<std::unique_ptr<Component>> mComponents;
};

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    return static_cast<T*>(AttachComponent(std::move(component)));
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : mComponents)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (const auto& child : mChildren) {
        if (!includeInactive && !child->mActiveSelf) continue;
        if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy()) return out;
    std::vector<const GameObject*> stack{this};
    while (!stack.empty()) {
        const GameObject* go = stack.back();
        stack.pop_back();
        for (const auto& c : go->mComponents)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto it = go->mChildren.rbegin(); it != go->mChildren.rend(); ++it)
            if (includeInactive || (*it)->mActiveSelf) stack.push_back(it->get());
    }
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* go = this; go; go = go->mParent)
        if (auto* t = go->GetComponent<T>()) return t;
    return nullptr;
}

}  // namespace engine
