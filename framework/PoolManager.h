#pragma once
// Parked scene objects kept for reuse, one pool per kind. Inside a pool, objects are
// grouped by an id their class chooses; each id keeps at most maxNum, and the one
// parked last is handed out first.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/Singleton.h"

namespace engine {
class Transform;
}

enum class PoolType : int { coin = 0, behavior = 1, food = 2, ripperEffect = 3, max = 4 };

class IPool;

// What a pooled object does when parked, taken out or discarded.
class IPoolable {
public:
    virtual ~IPoolable() = default;
    virtual int GetID() = 0;
    virtual PoolType GetType() = 0;
    virtual float GetPoolTimeAcc() = 0;
    virtual void AddPoolTime(float time) = 0;
    virtual void ResetPoolTime() = 0;
    virtual void OnDropPool(IPool* pool) = 0;
    virtual void OnGetPool() = 0;
    // The pool discards the object; the object destroys itself.
    virtual void OnClean() = 0;
    // For objects that are not engine objects: a flag that reads false (or expires) once the
    // object is gone, so a parked one destroyed elsewhere is skipped, never touched.
    virtual std::weak_ptr<bool> PoolAliveToken() { return {}; }
};

class IPool {
public:
    virtual ~IPool() = default;
    virtual bool CanPool(int id) = 0;
    virtual void CleanAll() = 0;
    virtual void OnUpdate(float delta) = 0;
    virtual IPoolable* Get(int id) = 0;
    virtual bool Drop(IPoolable* poolable) = 0;
    virtual engine::Transform* GetPoolTrans() = 0;
};

// A pool with a cap per id and an age limit (the age limit runs only when OnUpdate is called).
class PoolMaxTimeMaxNum : public IPool {
public:
    PoolMaxTimeMaxNum(int maxNum, float maxTime, engine::Transform* parent, const std::string& name);

    bool CanPool(int id) override;
    void CleanAll() override;
    void OnUpdate(float delta) override;
    IPoolable* Get(int id) override;
    bool Drop(IPoolable* poolable) override;
    engine::Transform* GetPoolTrans() override;

    int maxNum;
    float maxTime;

private:
    struct Parked {
        IPoolable* object;
        std::weak_ptr<bool> alive;  // an object destroyed while parked is skipped, never touched
        bool live() const;
    };
    void Prune(std::vector<Parked>& list);
    engine::Transform* poolTrans = nullptr;
    std::map<int, std::vector<Parked>> dicPoolObj;  // oldest first
};

class PoolManager : public Singleton<PoolManager> {
public:
    // Makes the behaviour and food pools and the 10-second tick.
    engine::Task<bool> Init() override;
    void CreatePool(PoolType type, int maxNum, float maxTime, const std::string& name);
    bool CanPool(IPoolable* poolable);
    IPoolable* Get(PoolType type, int id);
    bool Drop(IPoolable* poolable);
    void CleanAllPools();
    void SetClean(bool clean) { mIsCleaning = clean; }
    // The manager's tick; it has nothing to do.
    void OnUpdate(float delta);
    IPool* GetPool(PoolType type);

private:
    std::map<PoolType, std::unique_ptr<IPool>> mPool;
    bool mIsCleaning = false;
};
