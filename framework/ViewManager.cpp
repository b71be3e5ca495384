/*
 * Hands out template visuals and takes them back. CreateView reuses a parked view or builds one,
 * whose Init loads the template and runs the completion handler before CreateView returns;
 * ReleaseView parks the view again or destroys it. The queues hold handles, so a view that died
 * while parked is skipped or swept out when next met. On the view, mParked means it sits in a
 * queue, and mDestroyed turns most later calls into no-ops. Following runs on the ScheduleManager
 * and delayed release on TimedTasks; destruction cancels both.
 */
#include "framework/ViewManager.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Template.h"
#include "engine/Tween.h"
#include "framework/ScheduleManager.h"

engine::Task<bool> ViewManager::Init() {
    mViewCache.clear();
    mTrans = transform();
    engine::Log::Info("ViewManager Init Succeed");
    co_return true;
}

ViewNormal* ViewManager::CreateView(const std::string& id, CompleteHandler completeHandler,
                                    std::any extParam) {
    if (!mTrans) mTrans = transform();
    auto found = mViewCache.find(id);
    if (found != mViewCache.end()) {
        auto& queue = found->second;
        while (!queue.empty()) {
            // The view parked longest is taken first, since ReleaseView adds at the back.
            ViewNormal* view = queue.front().get();
            queue.pop_front();
            if (!view || view->mDestroyed) continue;  // died while parked
            view->mParked = false;
            // A reused view leaves the manager and has no parent, just as a new one; placing it is
            // up to the caller.
            view->gameObject()->SetParent(nullptr, false);
            view->mExtParam = std::move(extParam);
            if (!view->mIsLoaded) {
                view->mCompleteHandler = std::move(completeHandler);
                return view;
            }
            // Activation and the transform reset come before the handler, so a position the
            // handler sets is kept.
            view->OnGetFromCache();
            if (completeHandler) completeHandler(view);
            return view;
        }
    }
    engine::GameObject* go = engine::GameObject::Create("View");
    auto* view = go->AddComponent<ViewNormal>();
    if (!view) {
        engine::Log::Error("view创建失败， id : " + id);
        engine::GameObject::DestroyImmediate(go);
        if (completeHandler) completeHandler(nullptr);
        return nullptr;
    }
    // The result is not checked: a view whose template is missing is still returned, without a
    // visual and without its handler having been called.
    view->Init(id, std::move(completeHandler), std::move(extParam));
    return view;
}

ViewNormal* ViewManager::CreateViewInPool(const std::string& id, CompleteHandler completeHandler,
                                          std::any extParam) {
    // With a template that loads, the handler has already run by the time the view is hidden
    // below. mParked stays false, so CreateView will not hand this view out and ReleaseView still
    // accepts it.
    ViewNormal* view = CreateView(id, std::move(completeHandler), std::move(extParam));
    if (view) {
        view->gameObject()->SetParent(gameObject(), false);
        view->gameObject()->SetActive(false);
    }
    return view;
}

void ViewManager::ReleaseView(ViewNormal* view, bool forceCache) {
    if (!view || view->mDestroyed) return;
    if (view->mParked) return;  // a second release of a parked view changes nothing
    if (!mTrans) mTrans = transform();
    // A delayed release still waiting would otherwise fire after the view has been handed out
    // again and take it from its new user.
    view->CancelPendingRelease();
    if (view->mCacheNum > 0 || forceCache) {
        auto& queue = mViewCache[view->mID];
        // Dead handles would use up room: with a cache size of 50, a queue of 50 entries of which
        // 3 are dead has 47 left and can take this view.
        std::erase_if(queue, [](const engine::Handle<ViewNormal>& h) { return !h; });
        if (static_cast<int>(queue.size()) < view->mCacheNum || forceCache) {
            // A tween left running on the transform would keep moving the parked view and disturb
            // its next use.
            engine::Tweens::Kill(view->transform());
            view->gameObject()->SetParent(gameObject(), false);
            view->gameObject()->SetActive(false);
            view->mParked = true;
            queue.emplace_back(view);
            return;
        }
    }
    view->DestroyView();
}

void ViewManager::DestroyFreeCaches() {
    // The map is moved out first, so the loop walks a local copy that nothing called during
    // destruction can change through the manager.
    auto cache = std::move(mViewCache);
    // A moved-from map has no guaranteed content, so it is emptied explicitly.
    mViewCache.clear();
    for (auto& [id, queue] : cache)
        for (auto& handle : queue)
            if (ViewNormal* view = handle.get()) view->DestroyView();
}

size_t ViewManager::ParkedCount(const std::string& id) const {
    auto it = mViewCache.find(id);
    if (it == mViewCache.end()) return 0;
    size_t n = 0;
    // Dead handles stay queued until the next sweep, so only live ones are counted; the queue's
    // size could be too high.
    for (auto& h : it->second)
        if (h) ++n;
    return n;
}

bool ViewNormal::Init(const std::string& id, ViewManager::CompleteHandler completeHandler,
                      std::any extParam) {
    mID = id;
    mGo = gameObject();
    mTrans = transform();
    mDestroyed = false;
    mIsLoaded = false;
    mCompleteHandler = std::move(completeHandler);
    mExtParam = std::move(extParam);
    ResetPosScaleRotToConfig();
    auto asset = engine::Resources::Load<engine::JsonAsset>(id);
    if (!asset) engine::Log::Error("view template missing: " + id);
    if (mDestroyed) return false;
    OnAssetLoaded(asset.get());
    return true;
}

void ViewNormal::OnAssetLoaded(const engine::JsonAsset* asset) {
    // Set before the null check, so that WaitCompleted also ends for a view whose template is
    // missing.
    mIsLoaded = true;
    if (!asset) return;  // a view without a visual; its handler is not called
    engine::GameObject* visual = engine::Template::Instantiate(*asset, mGo);
    mVisualGo = visual;
    if (!visual) return;
    if (mCompleteHandler) {
        // Moving the handler out first makes it run once and lets it release the view or set
        // another handler without destroying the function being executed.
        auto handler = std::move(mCompleteHandler);
        mCompleteHandler = nullptr;
        handler(this);
    }
}

void ViewNormal::ResetPosScaleRotToConfig() {
    if (mDestroyed) return;
    transform()->setLocalScale(engine::Vec3::One());
    transform()->setLocalEulerAngles({});
    transform()->setLocalPosition({});
}

void ViewNormal::OnGetFromCache() {
    if (mDestroyed) return;
    gameObject()->SetActive(true);
    ResetPosScaleRotToConfig();
}

void ViewNormal::Restart() {
    if (mIsLoaded && mVisualGo)
        if (auto* schedule = ScheduleManager::Peek())
            schedule->Off(ScheduleManager::ScheduleUpdateHandler(this, &ViewNormal::OnUpdate));
}

void ViewNormal::SetFollowerThing(engine::GameObject* thing, engine::Vec3 offset) {
    mFollowerThing = thing;
    mFollowOffset = offset;
    // Places the view at once instead of leaving it at its old position until the first tick.
    OnUpdate(0);
    if (auto* schedule = ScheduleManager::Peek()) {
        ScheduleManager::ScheduleUpdateHandler handler(this, &ViewNormal::OnUpdate);
        // Removing the same object and method first keeps a second call from registering the
        // update twice.
        schedule->Off(handler);
        schedule->On(0.016f, handler, ScheduleManager::kForever);
    }
}

void ViewNormal::OnUpdate(float /*delta*/) {
    engine::GameObject* follower = mFollowerThing.get();
    // Following ends by itself: the first tick after the followed object has gone unregisters the
    // update and leaves the view where it was.
    if (!follower || !mTrans || mDestroyed) {
        if (auto* schedule = ScheduleManager::Peek())
            schedule->Off(ScheduleManager::ScheduleUpdateHandler(this, &ViewNormal::OnUpdate));
        return;
    }
    mTrans->setPosition(follower->transform()->position() + mFollowOffset);
}

// Drops the handler and stops following, but neither parks nor destroys the view;
// ViewManager::ReleaseView does that.
void ViewNormal::Release(bool /*force*/) {
    if (mDestroyed) return;
    mCompleteHandler = nullptr;
    if (auto* schedule = ScheduleManager::Peek())
        schedule->Off(ScheduleManager::ScheduleUpdateHandler(this, &ViewNormal::OnUpdate));
}

void ViewNormal::ReleaseLater(float sec) {
    // A new request replaces the earlier one: ReleaseLater(5) followed at once by ReleaseLater(2)
    // releases the view once, after 2 s.
    CancelPendingRelease();
    // Bound to the view: a view that dies first (with its parent, say) is never touched.
    mPendingRelease = engine::TimedTasks::Delay(
        sec,
        [this] {
            // Cleared before ReleaseView, which calls CancelPendingRelease and would otherwise try
            // to stop the task that is running now.
            mPendingRelease = 0;
            if (auto* views = ViewManager::Instance()) views->ReleaseView(this, false);
        },
        {}, this);
}

void ViewNormal::CancelPendingRelease() {
    if (mPendingRelease) engine::TimedTasks::Stop(mPendingRelease);
    mPendingRelease = 0;
}

engine::Task<bool> ViewNormal::WaitCompleted() {
    co_await engine::WaitUntil([this] { return mIsLoaded; });
    co_return true;
}

void ViewNormal::DestroyView() {
    if (mDestroyed) return;
    // Called directly so that mDestroyed is set and the callbacks are gone before the object is
    // destroyed; a further OnDestroy call returns at the flag. mGo is left set there because the
    // next line needs it.
    OnDestroy();
    if (mGo) engine::GameObject::Destroy(mGo);
}

void ViewNormal::OnDestroy() {
    if (mDestroyed) return;
    mFollowerThing = engine::Handle<engine::GameObject>();
    mDestroyed = true;
    CancelPendingRelease();
    if (!ScheduleManager::ApplicationIsQuitting)
        if (auto* schedule = ScheduleManager::Peek())
            schedule->Off(ScheduleManager::ScheduleUpdateHandler(this, &ViewNormal::OnUpdate));
    if (engine::GameObject* visual = mVisualGo.get()) engine::GameObject::Destroy(visual);
    mVisualGo = engine::Handle<engine::GameObject>();
    mIsLoaded = false;
    mTrans = nullptr;
    mCompleteHandler = nullptr;
    mExtParam.reset();
}
