/*
 * Parks objects for reuse and hands them out again by kind and id. PoolManager finds the pool for
 * an object's own type and passes the call on; the pool keeps one list per id, together with a
 * liveness token for each entry. Dead entries are pruned before a list is counted or drawn from,
 * so they neither fill the cap nor get handed out. Callers must allow for a refused drop and for a
 * null answer when nothing is parked.
 */
#include "framework/PoolManager.h"

#include "engine/Log.h"
#include "framework/ScheduleManager.h"

PoolMaxTimeMaxNum::PoolMaxTimeMaxNum(int maxNum_, float maxTime_, engine::Transform* parent,
                                     const std::string& name)
    : maxNum(maxNum_), maxTime(maxTime_) {
    engine::GameObject* go = engine::GameObject::Create(name, parent ? parent->gameObject() : nullptr);
    poolTrans = go->transform();
}

// Two endings count as dead: a token that has expired, and one that still exists but reads false.
bool PoolMaxTimeMaxNum::Parked::live() const {
    auto token = alive.lock();
    return token && *token;
}

void PoolMaxTimeMaxNum::Prune(std::vector<Parked>& list) {
    std::erase_if(list, [](const Parked& p) { return !p.live(); });
}

bool PoolMaxTimeMaxNum::CanPool(int id) {
    auto it = dicPoolObj.find(id);
    if (it == dicPoolObj.end()) return true;
    Prune(it->second);
    return static_cast<int>(it->second.size()) < maxNum;
}

// A true answer means the object is parked, a false one that it stays with the caller. With a cap
// of 3, a fourth object of the same id is refused until one is taken out or dies.
bool PoolMaxTimeMaxNum::Drop(IPoolable* poolable) {
    const int id = poolable->GetID();
    auto& list = dicPoolObj[id];
    Prune(list);
    if (static_cast<int>(list.size()) >= maxNum) return false;
    for (const auto& p : list)
        if (p.object == poolable) return true;  // already parked: once is enough
    // Plain objects have no liveness token; they count as alive while parked.
    static const auto alwaysAlive = std::make_shared<bool>(true);
    auto* object = dynamic_cast<engine::Object*>(poolable);
    std::weak_ptr<bool> token = poolable->PoolAliveToken();
    // The object's own token comes first, then the engine's; the static flag serves only objects
    // with neither.
    if (token.expired()) token = object ? object->AliveToken() : std::weak_ptr<bool>(alwaysAlive);
    list.push_back({poolable, token});
    poolable->OnDropPool(this);
    return true;
}

IPoolable* PoolMaxTimeMaxNum::Get(int id) {
    auto it = dicPoolObj.find(id);
    if (it == dicPoolObj.end()) return nullptr;
    Prune(it->second);
    if (it->second.empty()) return nullptr;
    IPoolable* object = it->second.back().object;
    it->second.pop_back();
    object->OnGetPool();
    return object;
}

void PoolMaxTimeMaxNum::CleanAll() {
    // The map is moved out first, so an OnClean that calls back into the pool cannot disturb this
    // loop. Liveness is checked just before each call, since cleaning one object may destroy
    // another.
    auto all = std::move(dicPoolObj);
    dicPoolObj.clear();
    for (auto& [id, list] : all)
        for (auto& p : list)
            if (p.live()) p.object->OnClean();
}

void PoolMaxTimeMaxNum::OnUpdate(float delta) {
    for (auto& [id, list] : dicPoolObj) {
        Prune(list);
        std::vector<IPoolable*> aged;
        // Aged objects leave the list before their OnClean runs, because a callback that changed
        // the list during erase_if would break the pass.
        std::erase_if(list, [&](const Parked& p) {
            p.object->AddPoolTime(delta);
            if (p.object->GetPoolTimeAcc() < maxTime) return false;
            aged.push_back(p.object);
            return true;
        });
        for (auto* object : aged) object->OnClean();
    }
}

engine::Transform* PoolMaxTimeMaxNum::GetPoolTrans() {
    return poolTrans;
}

engine::Task<bool> PoolManager::Init() {
    CreatePool(PoolType::behavior, 3, 180, "BehaviorPool");
    CreatePool(PoolType::food, 2, 180, "FoodPool");
    if (auto* schedule = ScheduleManager::Instance())
        schedule->On(10, ScheduleManager::ScheduleUpdateHandler(this, &PoolManager::OnUpdate), 2147483647);
    co_return true;
}

void PoolManager::CreatePool(PoolType type, int maxNum, float maxTime, const std::string& name) {
    if (mPool.count(type)) {
        engine::Log::Error("无法创建同类型的换冲池");
        return;
    }
    // Other types get no pool and no log line; GetPool then answers null for them, and CanPool,
    // Get and Drop turn that into false or null.
    if (type == PoolType::coin || type == PoolType::behavior || type == PoolType::food)
        mPool[type] = std::make_unique<PoolMaxTimeMaxNum>(maxNum, maxTime, transform(), name);
}

IPool* PoolManager::GetPool(PoolType type) {
    auto it = mPool.find(type);
    return it == mPool.end() ? nullptr : it->second.get();
}

bool PoolManager::CanPool(IPoolable* poolable) {
    // While the cleaning flag is set every object is refused here, so a clean-up does not invite
    // objects back in.
    if (mIsCleaning || !poolable) return false;
    IPool* pool = GetPool(poolable->GetType());
    return pool && pool->CanPool(poolable->GetID());
}

IPoolable* PoolManager::Get(PoolType type, int id) {
    IPool* pool = GetPool(type);
    return pool ? pool->Get(id) : nullptr;
}

bool PoolManager::Drop(IPoolable* poolable) {
    if (!poolable) return false;
    IPool* pool = GetPool(poolable->GetType());
    return pool && pool->Drop(poolable);
}

void PoolManager::CleanAllPools() {
    for (auto& [type, pool] : mPool) pool->CleanAll();
}

void PoolManager::OnUpdate(float /*delta*/) {}
