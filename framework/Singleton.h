#pragma once
// The base of every game manager: finds the one live instance of its type, or makes a
// persistent object "(singleton) <type>" carrying it. Once the cached instance is gone
// (quit, or the object was destroyed) the type answers null for the rest of the run.
#include <functional>
#include <mutex>
#include <string>
#include <typeinfo>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/Task.h"

namespace singleton_detail {
// "KelvaraGame.UIActionManager" for KelvaraGame::UIActionManager.
std::string DottedTypeName(const std::type_info& type);
// Every singleton type puts its reset here, so tests can start each case from scratch.
void RegisterReset(void (*reset)());
void ResetAll();
}  // namespace singleton_detail

template <class T>
class Singleton : public engine::Component {
public:
    static T* Instance();
    // The live instance when there is one; never makes one (for teardown paths).
    static T* Peek() {
        if (applicationIsQuitting) return nullptr;
        if (T* cached = _instance.get()) return cached;
        return engine::Scene::Current().FindComponent<T>();
    }

    // The manager's start-up step; managers with work to do replace it.
    virtual engine::Task<bool> Init() { co_return true; }

    // Forgets the cached instance and the destroyed mark of every singleton type.
    static void ResetAllForTest() { singleton_detail::ResetAll(); }

protected:
    void OnDestroy() override;

private:
    static void Reset() {
        _instance = engine::Handle<T>();
        applicationIsQuitting = false;
    }
    static inline engine::Handle<T> _instance;
    static inline std::mutex _lock;
    static inline bool applicationIsQuitting = false;
    static inline bool sResetRegistered = false;
};

template <class T>
T* Singleton<T>::Instance() {
    const std::string typeName = singleton_detail::DottedTypeName(typeid(T));
    if (applicationIsQuitting) {
        engine::Log::Warning("[Singleton] Instance '" + typeName +
                             "' already destroyed on application quit. Won't create again - returning null.");
        return nullptr;
    }
    std::lock_guard guard(_lock);
    if (!sResetRegistered) {
        sResetRegistered = true;
        singleton_detail::RegisterReset(&Singleton<T>::Reset);
    }
    if (!_instance) {
        auto found = engine::Scene::Current().FindComponents<T>();
        if (found.size() > 1) {
            _instance = found.front();
            engine::Log::Error(
                "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
                "Reopenning the scene might fix it.");
        } else if (found.empty()) {
            engine::GameObject* go = engine::GameObject::Create("(singleton) " + typeName);
            engine::GameObject::DontDestroyOnLoad(go);
            _instance = go->AddComponent<T>();
            engine::Log::Info("[Singleton] An instance of " + typeName + " is needed in the scene, so '" +
                              go->name() + "' was created with DontDestroyOnLoad.");
        } else {
            _instance = found.front();
            engine::Log::Info("[Singleton] Using instance already created: " +
                              found.front()->gameObject()->name());
        }
    }
    return _instance.get();
}

template <class T>
void Singleton<T>::OnDestroy() {
    // A stray duplicate going away says nothing about the instance everyone uses.
    if (_instance.get() == static_cast<T*>(this)) applicationIsQuitting = true;
}

namespace Reefholm {

// A second, simpler singleton base: the first instance survives scene loads and any
// later one removes its own object at creation.
template <class T>
class Singleton : public engine::Component {
public:
    static T* Instance() {
        if (T* live = instance.get()) return live;
        if (T* found = engine::Scene::Current().FindComponent<T>()) {
            instance = found;
            return found;
        }
        std::string name = singleton_detail::DottedTypeName(typeid(T));
        name = name.substr(name.rfind('.') + 1);
        return engine::GameObject::Create(name)->AddComponent<T>();
    }
    virtual engine::Task<bool> Init() { co_return true; }

protected:
    void Awake() override {
        if (T* live = instance.get(); live && live != static_cast<T*>(this)) {
            engine::GameObject::Destroy(gameObject());
            return;
        }
        instance = static_cast<T*>(this);
        engine::GameObject::DontDestroyOnLoad(gameObject());
    }

private:
    static inline engine::Handle<T> instance;
};

}  // namespace Reefholm
