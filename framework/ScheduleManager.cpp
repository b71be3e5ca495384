/*
 * Runs the start-up chain and then fires timed entries from Update. On puts an entry in the list
 * and indexes it by handler key; Off only marks it, and Walk later unlinks marked entries and
 * keeps their nodes for reuse. That split lets handlers call On and Off while the walk is running.
 * After each walk Update asks the engine to wake when the next entry is due, so a change that
 * could bring that moment forward must request a frame itself. Quit handlers and the low-memory
 * clean-up run apart from the schedule.
 */
#include "framework/ScheduleManager.h"

#include <exception>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "framework/DeviceLevel.h"
#include "framework/PoolManager.h"
#include "framework/ViewManager.h"

void ScheduleManager::RunOnStart() {
    // The static token keeps the subscription alive and makes a second call do nothing.
    static engine::ListenerToken quitting;
    if (quitting.active()) return;
    quitting = engine::Application::quittingNotice().Add([] { ApplicationIsQuitting = true; });
}

void ScheduleManager::Awake() {
    (void)mSpeedUp;
    (void)mSpeedUpScale;
    RunOnStart();
    mUICanvas = engine::GameObject::Find("UICanvas");
    DeviceLevel::GetDeviceLevel();
    engine::Log::SetFilter(engine::LogLevel::Error);
}

void ScheduleManager::Start() {
    mBoot = std::move(RunStartupChain().BindTo(this));
}

engine::Task<bool> ScheduleManager::RunStartupChain() {
    mLowMemoryToken = engine::Application::lowMemoryNotice().Add([this] { OnLowMemory(); });
    for (const BootStep& step : mBootSteps) {
        bool ok = false;
        std::string failure;
        try {
            // Steps run strictly one after another, so a later step may rely on what an earlier
            // one has set up.
            ok = co_await step.run();
        } catch (const engine::TaskCancelled&) {
            // Cancellation is not a failed step: it must pass through, or it would be logged and
            // reported to the failure handler.
            throw;
        } catch (const std::exception& e) {
            failure = e.what();
        } catch (...) {
            failure = "unknown error";
        }
        if (!ok) {
            // The chain stops here for good; say which step, since nothing on screen will.
            const std::string why = failure.empty() ? "boot: step " + step.name + " answered false"
                                                    : "boot: step " + step.name + " failed: " + failure;
            engine::Log::Error(why);
            mBootFailed = true;
            if (mBootFailedHandler) mBootFailedHandler(why);
            co_return false;
        }
    }
    mInited = true;
    co_return true;
}

void ScheduleManager::OnApplicationQuit() {
    mLowMemoryToken.Reset();
    // The handlers are moved out before they run, so one that adds or removes a quit handler
    // cannot upset the loop.
    auto handlers = std::move(mApplicationQuitHandler);
    mApplicationQuitHandler.clear();
    for (auto& [id, handler] : handlers)
        if (handler) handler();
}

int ScheduleManager::AddApplicationQuitHandler(ApplicatiQuitHandler handler) {
    mApplicationQuitHandler.emplace_back(mNextQuitHandlerId, std::move(handler));
    return mNextQuitHandlerId++;
}

void ScheduleManager::RemoveApplicationQuitHandler(int id) {
    std::erase_if(mApplicationQuitHandler, [id](const auto& h) { return h.first == id; });
}

void ScheduleManager::OnLowMemory() {
    const int64_t usedBefore = engine::Application::ProcessMemoryBytes();
    const int64_t sizeBefore = usedBefore;
    if (auto* pools = PoolManager::Peek()) {
        // The flag stays up until the free views are destroyed as well, so CanPool refuses
        // whatever that releases. Assets are unloaded last, once the pools and caches have let go
        // of their objects.
        pools->SetClean(true);
        pools->CleanAllPools();
    }
    if (auto* views = ViewManager::Peek()) views->DestroyFreeCaches();
    if (auto* pools = PoolManager::Peek()) pools->SetClean(false);
    engine::Resources::UnloadUnusedAssets();
    const int64_t usedAfter = engine::Application::ProcessMemoryBytes();
    const int64_t sizeAfter = usedAfter;
    engine::Log::Warning("Size Now: " + std::to_string(sizeBefore) + " after: " + std::to_string(sizeAfter));
    engine::Log::Warning("UsedSize Now: " + std::to_string(usedBefore) +
                         " after: " + std::to_string(usedAfter));
}

// Adds an entry, revives one that is off or whose owner has died, or logs an error and leaves a
// running one as it is. To change the interval of a running entry, call Off first.
void ScheduleManager::On(float deltaTime, ScheduleUpdateHandler handler, int loopNum) {
    auto it = mScheduleUpdateItemDic.find(handler.key());
    if (it == mScheduleUpdateItemDic.end()) {
        if (mFreeScheduleUpdateItemNodeQueue.empty()) mFreeScheduleUpdateItemNodeQueue.emplace_back();
        // Splicing moves the node without copying it, and list iterators stay valid, which the
        // index relies on.
        mScheduleUpdateItemList.splice(mScheduleUpdateItemList.end(), mFreeScheduleUpdateItemNodeQueue,
                                       mFreeScheduleUpdateItemNodeQueue.begin());
        Node node = std::prev(mScheduleUpdateItemList.end());
        *node = sScheduleUpdateItem{deltaTime, 0, loopNum, std::move(handler), false};
        mScheduleUpdateItemDic.emplace(node->handler.key(), node);
        engine::Engine::Get().RequestFrame();  // the next Update schedules its wake
        return;
    }
    sScheduleUpdateItem& item = *it->second;
    // An entry whose object died at the same address is as good as off.
    if (item.off || item.handler.expired()) {
        // Reviving in place keeps the node and its index entry. If the node is already queued for
        // removal, Walk sees that off is false again and leaves it alone.
        item = sScheduleUpdateItem{deltaTime, 0, loopNum, std::move(handler), false};
        engine::Engine::Get().RequestFrame();
        return;
    }
    engine::Log::Error("ScheduleUpdate, 同一个函数不能同时注册多个更新器");
}

void ScheduleManager::Off(const ScheduleUpdateHandler& handler) {
    auto it = mScheduleUpdateItemDic.find(handler.key());
    if (it != mScheduleUpdateItemDic.end()) {
        // During a walk the turned-off entry may be the one that set the next wake time, so Update
        // has to work that time out again.
        mChangedInWalk |= mWalking;
        it->second->off = true;
    }
}

bool ScheduleManager::IsOn(const ScheduleUpdateHandler& handler) const {
    auto it = mScheduleUpdateItemDic.find(handler.key());
    return it != mScheduleUpdateItemDic.end() && !it->second->off && !it->second->handler.expired();
}

void ScheduleManager::Update() {
    // Nothing accumulates while paused, so entries resume with the time they had left.
    if (!mInited || mPaused || ApplicationIsQuitting) return;
    const float dt = engine::Time::deltaTime();
    mTimePassedInGame += dt;
    float next = Walk(dt);
    // The engine rests between frames: wake when the next entry is due. The walk's answer holds
    // unless a handler turned off an entry it had passed (one turned on asks for a frame).
    if (mChangedInWalk) {
        next = -1;
        for (const sScheduleUpdateItem& item : mScheduleUpdateItemList)
            if (!item.off && (next < 0 || item.deltaTime - item.accTime < next))
                next = item.deltaTime - item.accTime;
    }
    // Entries count game time but the wake is in real time: 3 seconds left at a time scale of 1.5
    // means waking after 2. At scale 0 nothing would become due, so no wake is set.
    if (next >= 0 && engine::Time::timeScale() > 0)
        engine::Engine::Get().WakeAfter(next / engine::Time::timeScale());
}

float ScheduleManager::Walk(float dt) {
    float next = -1;  // the time until the soonest entry left on is due
    mWalking = true;
    mChangedInWalk = false;
    for (Node node = mScheduleUpdateItemList.begin(); node != mScheduleUpdateItemList.end();) {
        // Nodes are not unlinked during this loop, so the saved successor stays valid whatever the
        // handler does. An entry added by the last node's handler waits for the next walk, since
        // the successor is already the end.
        Node following = std::next(node);
        sScheduleUpdateItem& item = *node;
        if (!item.off && item.handler.expired()) item.off = true;  // never outlive the owner
        if (item.off) {
            mOffItemList.push_back(node);
        } else {
            item.accTime += dt;
            if (item.accTime >= item.deltaTime) {
                // A handler that throws still uses up one loop and starts a new interval, and the
                // entries after it still run.
                try {
                    item.handler(item.accTime);
                } catch (const std::exception& e) {
                    engine::Log::Error(std::string("ScheduleUpdate: a handler failed: ") + e.what());
                } catch (...) {
                    engine::Log::Error("ScheduleUpdate: a handler failed");
                }
                // The overshoot is dropped, not carried over. With an interval of 1 and frames of
                // 0.4, the handler fires on the third frame, receives 1.2 and starts again from 0.
                item.accTime = 0;
                item.loopNum -= 1;
                // A count of 1 or less fires once. The finished entry stays indexed until the next
                // walk collects it, and On can revive it until then.
                if (item.loopNum <= 0) item.off = true;
            }
            if (!item.off && (next < 0 || item.deltaTime - item.accTime < next))
                next = item.deltaTime - item.accTime;
        }
        node = following;
    }
    mWalking = false;
    while (!mOffItemList.empty()) {
        Node node = mOffItemList.front();
        mOffItemList.pop_front();
        // A later handler in the same walk may have revived the entry after it was queued.
        if (!node->off) continue;
        auto it = mScheduleUpdateItemDic.find(node->handler.key());
        if (it == mScheduleUpdateItemDic.end() || it->second != node) continue;
        // The index entry goes first, because its key is read from the handler that the next line
        // clears. Clearing frees what the handler captured, which a node kept for reuse would
        // otherwise hold on to.
        mScheduleUpdateItemDic.erase(it);
        node->handler = ScheduleUpdateHandler();
        ReleaseNode(node);
    }
    return next;
}

// Keeps up to mMaxFreeNodeNum spare nodes and frees the rest. The node must already be out of the
// index, since its iterator is about to be reused or become invalid.
void ScheduleManager::ReleaseNode(Node node) {
    if (static_cast<int>(mFreeScheduleUpdateItemNodeQueue.size()) < mMaxFreeNodeNum)
        mFreeScheduleUpdateItemNodeQueue.splice(mFreeScheduleUpdateItemNodeQueue.end(),
                                                mScheduleUpdateItemList, node);
    else
        mScheduleUpdateItemList.erase(node);
}
