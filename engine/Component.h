#pragma once
// Base of everything attached to a scene object. The hooks follow the usual engine
// order: Awake once, OnEnable, Start before the first Update, then Update and
// LateUpdate every frame while active and enabled; OnDisable and OnDestroy at the end.
#include <string>

#include "engine/Object.h"

namespace engine {

class GameObject;
class Transform;

class Component : public Object {
public:
    ~Component() override;

    GameObject* gameObject() const { return mGameObject; }
    Transform* transform() const;

    bool enabled() const { return mEnabled; }
    void setEnabled(bool enabled);
    // Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    // The registered type name (templates and the inspector use it); empty when unregistered.
    virtual const char* TypeName() const { return ""; }

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class GameObject;
    friend class Scene;
    GameObject* mGameObject = nullptr;
    bool mEnabled = true;
    bool mAwoken = false;
    bool mStarted = false;
    bool mEnabledCalled = false;  // OnEnable ran without a matching OnDisable
    bool mDestroyed = false;
    size_t mSceneIndex = 0;  // slot in the scene's update list
};

}  // namespace engine
