#pragma once
// The base of every game manager: finds the one live instance of its type, or makes a
// persistent object "(singleton) <type>" carrying it. Once the cached instance is gone
// (quit, or the object was destroyed) the type answers null for the rest of the run.
#include <string>

#include "engine/Singleton.h"
#include "engine/Task.h"

namespace singleton_detail {
using engine::DottedTypeName;
inline void ResetAll() {
    engine::singleton_core::ResetAll();
}
}  // namespace singleton_detail

// The game's managers; the find-or-create rule is the engine's (engine/Singleton.h).
template <class T>
class Singleton : public engine::SingletonComponent<T> {
public:
    // The manager's start-up step; managers with work to do replace it.
    virtual engine::Task<bool> Init() { co_return true; }
};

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
