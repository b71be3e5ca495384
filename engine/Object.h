#pragma once
// Liveness for scene objects and components: a Handle knows when its target died,
// so callbacks and routines owned by an object can check before they run.
#include <memory>

namespace engine {

class Object {
public:
    Object() : mAlive(std::make_shared<bool>(true)) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { *mAlive = false; }

    // A token that turns false when this object is destroyed (or its destroy is requested).
    std::weak_ptr<bool> AliveToken() const { return mAlive; }
    bool IsAlive() const { return *mAlive; }

protected:
    void MarkDead() { *mAlive = false; }

private:
    std::shared_ptr<bool> mAlive;
};

// A non-owning pointer that answers null once its target is destroyed.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(T* target) : mTarget(target) {
        if (target) mAlive = target->AliveToken();
    }
    T* get() const {
        auto alive = mAlive.lock();
        return alive && *alive ? mTarget : nullptr;
    }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Handle& o) const { return get() == o.get(); }

private:
    T* mTarget = nullptr;
    std::weak_ptr<bool> mAlive;
};

}  // namespace engine
