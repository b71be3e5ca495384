#pragma once
// The base of every aquarium scene object that is more than a component (fish, food,
// decorations, behaviours): a plain object owning one scene object, known to a process-wide
// registry under the scene object's instance id, and torn down exactly once. Things are made
// with Thing::Create, which keeps them; a destroyed Thing is freed later, at a safe moment
// (never while one of its own calls runs), and its routines, tweens and scheduler entries
// are bound to its scene object, so nothing of it runs after it is gone.
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class AlphaFlag;

enum class ThingType { thing = 0, fish = 1, architecture = 2, behavior = 3, fishFood = 4, resultAnim = 5 };

class Thing {
public:
    using OnDestroyHandler = std::function<void(Thing*)>;

    Thing() = default;
    Thing(const Thing&) = delete;
    Thing& operator=(const Thing&) = delete;
    virtual ~Thing();

    // Makes a Thing of type T and keeps it until it is destroyed and freed.
    template <class T, class... Args>
    static T* Create(Args&&... args) {
        auto made = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = made.get();
        Keep(std::move(made));
        return raw;
    }

    virtual ThingType type() const = 0;
    // Makes the scene object when there is none yet, registers it and places it at pos.
    virtual bool Init(engine::Vec3 pos);
    // The per-tick hook that subclasses put on the frame scheduler.
    virtual void Update(float /*deltaTime*/) {}
    // Once only: the destroy handler, the scene object, the registry entry and the scheduled Update go.
    virtual void OnDestroy();
    virtual void Pause() { mIsPaused = true; }
    virtual void Resume() { mIsPaused = false; }

    int uid() const { return mUID; }
    engine::GameObject* go() const { return mGO; }
    engine::GameObject* visualGo() const { return mVisualGo; }
    engine::Transform* trans() const { return mTrans; }
    engine::Transform* visualTrans() const { return mVisualTrans; }
    bool isDestroyed() const { return mIsDestroy; }
    bool isPause() const { return mIsPaused; }
    bool isInit() const { return mIsInit; }
    const OnDestroyHandler& onDestroyHandler() const { return mOnDestroyHandler; }
    void setOnDestroyHandler(OnDestroyHandler h) { mOnDestroyHandler = std::move(h); }

    static const std::map<int, Thing*>& CreatedThings();
    static Thing* GetThingByUID(int uid);
    // Destroys every registered Thing (in uid order) and empties the registry.
    static void DestroyAllThing();
    // Frees the Things destroyed so far. Safe only outside their own calls: the game controller
    // does it once a frame; tests may call it.
    static void FreeDestroyed();
    // Destroys and frees everything (tests and scene changes).
    static void ResetAll();

protected:
    // Puts Update on the frame scheduler every interval seconds, until OnDestroy takes it off.
    void ScheduleUpdate(float interval);
    // Pooled Things: parked hidden under the pool's object; taken out to the scene root, shown.
    void ParkUnder(engine::Transform* poolTrans);
    void LeavePool();

    int mUID = 0;
    bool mIsDestroy = false;
    engine::GameObject* mGO = nullptr;
    engine::Transform* mTrans = nullptr;
    engine::GameObject* mVisualGo = nullptr;
    engine::Transform* mVisualTrans = nullptr;
    bool mIsPaused = false;
    engine::Vec3 mVisualInitScale{1, 1, 1};
    bool mIsInit = false;
    OnDestroyHandler mOnDestroyHandler;
    AlphaFlag* mAlphaFlag = nullptr;
    // The scene object may go first (a scene torn down): then there is nothing left to destroy.
    bool sceneObjectAlive() const;

private:
    static void Keep(std::unique_ptr<Thing> thing);
    std::weak_ptr<bool> mGOAlive;
};
