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
        if (sApplicationIsQuitting) return nullptr;
        if (T* cached = sInstance.get()) return cached;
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
        sInstance = engine::Handle<T>();
        sApplicationIsQuitting = false;
    }
    static inline engine::Handle<T> sInstance;
    static inline std::mutex sLock;
    static inline bool sApplicationIsQuitting = false;
    static inline bool sResetRegistered = false;
};

template <class T>
T* Singleton<T>::Instance() {
    const std::string typeName = singleton_detail::DottedTypeName(typeid(T));
    if (sApplicationIsQuitting) {
        engine::Log::Warning("[Singleton] Instance '" + typeName +
                             "' already destroyed on application quit. Won't create again - returning null.");
        return nullptr;
    }
    std::lock_guard guard(sLock);
    if (!sResetRegistered) {
        sResetRegistered = true;
        singleton_detail::RegisterReset(&Singleton<T>::Reset);
    }
    if (!sInstance) {
        auto found = engine::Scene::Current().FindComponents<T>();
        if (found.size() > 1) {
            sInstance = found.front();
            engine::Log::Error(
                "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
                "Reopenning the scene might fix it.");
        } else if (found.empty()) {
            engine::GameObject* go = engine::GameObject::Create("(singleton) " + typeName);
            engine::GameObject::DontDestroyOnLoad(go);
            sInstance = go->AddComponent<T>();
            engine::Log::Info("[Singleton] An instance of " + typeName + " is needed in the scene, so '" +
                              go->name() + "' was created with DontDestroyOnLoad.");
        } else {
            sInstance = found.front();
            engine::Log::Info("[Singleton] Using instance already created: " + found.front()->gameObject()->name());
        }
    }
    return sInstance.get();
}

template <class T>
void Singleton<T>::OnDestroy() {
    // A stray duplicate going away says nothing about the instance everyone uses.
    if (sInstance.get() == static_cast<T*>(this)) sApplicationIsQuitting = true;
}
