#pragma once
// One food drop: a handful of pellets let fall into the top of the tank. It tells every fish
// when its pellets are in the water, lives at most 10 s (ending at once when the last pellet
// is eaten), fades, tells the fish it ended, sets the director to prepare and parks itself in
// the food pool, from which the next feeding takes it back.
#include <memory>
#include <optional>

#include "aquarium/Thing.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Task.h"
#include "framework/PoolManager.h"

class FishFoodBase : public Thing, public IPoolable {
public:
    // Every drop parks under this one key, so a feeding reuses the drop the last one parked.
    static constexpr int kPoolKey = 0;
    static constexpr const char* kFoodPrefab = "Fish/Common/FoodPrefab";

    // Pellets are in the water at the drop point.
    static inline engine::Event<engine::Vec3> feetFishEvent;
    // A drop has ended.
    static inline engine::Event<> feetFishFinishEvent;

    // Starts one drop: a parked one when the food pool has one, else a new one. dropX: where
    // across the tank it falls (random in [-1, 1] when unset).
    static engine::Task<void> CreateInstance(std::optional<float> dropX = {});

    ThingType type() const override { return ThingType::fishFood; }
    engine::Task<bool> Init(std::optional<float> dropX);
    void Update(float deltaTime) override;
    engine::Task<> FadeFeed();
    void Realse();
    void OnDestroy() override;

    // IPoolable.
    int GetID() override { return kPoolKey; }
    PoolType GetType() override { return PoolType::food; }
    float GetPoolTimeAcc() override { return mPoolTimeAcc; }
    void AddPoolTime(float time) override { mPoolTimeAcc += time; }
    void ResetPoolTime() override { mPoolTimeAcc = 0; }
    void OnDropPool(IPool* pool) override;
    void OnGetPool() override;
    void OnClean() override { OnDestroy(); }
    std::weak_ptr<bool> PoolAliveToken() override { return mPoolAlive; }

    float timer() const { return mTimer; }
    engine::Vec3 initPos() const { return mInitPos; }
    // Pellets not eaten yet.
    int PelletCount() const;
    // Drops made and drops alive (pooled ones included), for tests and the bench.
    static int madeCount() { return sMade; }

private:
    void SetUpPellets();

    float mPoolTimeAcc = 0;
    float mTimer = 0;
    float mRealseTime = 10;
    bool mEnded = false;
    engine::Vec3 mInitPos{};
    std::shared_ptr<bool> mPoolAlive = std::make_shared<bool>(true);
    static inline int sMade = 0;
};
