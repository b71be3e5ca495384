#pragma once
// The one find-or-create rule of the game's and the SDK's manager bases: the first live
// component of T in the scene, or a persistent object "(singleton) <Namespace.Type>" carrying
// a new one. Once the cached instance is gone (quit, or its object was destroyed) the type
// answers null for the rest of the run. framework/Singleton.h and sdk/core/Singleton.h put
// their names on it.
#include <cstdint>
#include <mutex>
#include <string>
#include <typeinfo>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Scene.h"

namespace engine {

// "KelvaraGame.UIActionManager" for KelvaraGame::UIActionManager.
std::string DottedTypeName(const std::type_info& type);

namespace singleton_core {
// Every singleton type puts its reset here, so tests can start each case from scratch.
void RegisterReset(void (*reset)());
void ResetAll();
}  // namespace singleton_core

template <class T>
class SingletonComponent : public Component {
public:
    static T* Instance();
    // The live instance when there is one; never makes one (for teardown paths).
    static T* Peek() {
        if (applicationIsQuitting) return nullptr;
        if (T* cached = _instance.get()) return cached;
        // Asked every frame where there is none (the developer tank has no windows), and each
        // search walks every component.
        Scene& scene = Scene::Current();
        if (sNoneSince == scene.arrivals()) return nullptr;
        T* found = scene.FindComponent<T>();
        if (!found) sNoneSince = scene.arrivals();
        return found;
    }
    // Forgets the cached instance and the destroyed mark of every singleton type.
    static void ResetAllForTest() { singleton_core::ResetAll(); }

protected:
    void OnDestroy() override {
        // A stray duplicate going away says nothing about the instance everyone uses.
        if (_instance.get() == static_cast<T*>(this)) applicationIsQuitting = true;
    }

private:
    static void Reset() {
        _instance = Handle<T>();
        applicationIsQuitting = false;
    }
    static inline Handle<T> _instance;
    static inline std::mutex _lock;
    static inline bool applicationIsQuitting = false;
    static inline bool sResetRegistered = false;
    static inline uint64_t sNoneSince = 0;  // Scene::arrivals() when a search last found none
};

template <class T>
T* SingletonComponent<T>::Instance() {
    if (applicationIsQuitting) {
        Log::Warning("[Singleton] Instance '" + DottedTypeName(typeid(T)) +
                     "' already destroyed on application quit. Won't create again - returning null.");
        return nullptr;
    }
    std::lock_guard guard(_lock);
    if (!sResetRegistered) {
        sResetRegistered = true;
        singleton_core::RegisterReset(&SingletonComponent<T>::Reset);
    }
    if (!_instance) {
        auto found = Scene::Current().FindComponents<T>();
        if (found.size() > 1) {
            _instance = found.front();
            Log::Error(
                "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
                "Reopenning the scene might fix it.");
        } else if (found.empty()) {
            const std::string typeName = DottedTypeName(typeid(T));
            GameObject* go = GameObject::Create("(singleton) " + typeName);
            GameObject::DontDestroyOnLoad(go);
            _instance = go->AddComponent<T>();
            Log::Info("[Singleton] An instance of " + typeName + " is needed in the scene, so '" +
                      go->name() + "' was created with DontDestroyOnLoad.");
        } else {
            _instance = found.front();
            Log::Info("[Singleton] Using instance already created: " + found.front()->gameObject()->name());
        }
    }
    return _instance.get();
}

}  // namespace engine
