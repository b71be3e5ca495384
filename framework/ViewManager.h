#pragma once
// Short-lived visuals by template path, taken back for reuse. A view is a scene object
// with a ViewNormal and the template's copy as its only child; returned views wait,
// inactive, under the manager in one queue per path, up to the view's cache size.
#include <any>
#include <deque>
#include <functional>
#include <map>
#include <string>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/TimedTasks.h"
#include "framework/Singleton.h"

namespace engine {
class JsonAsset;
}

class ViewNormal;

class ViewManager : public Singleton<ViewManager> {
public:
    using CompleteHandler = std::function<void(ViewNormal*)>;

    engine::Task<bool> Init() override;
    // A ready view of the template at id: a parked one when there is one, else a new one.
    ViewNormal* CreateView(const std::string& id, CompleteHandler completeHandler = nullptr,
                           std::any extParam = {});
    // The same, parked at once (hidden, outside the cache).
    ViewNormal* CreateViewInPool(const std::string& id, CompleteHandler completeHandler = nullptr,
                                 std::any extParam = {});
    // Takes a view back: parked while its path's queue has room (always with forceCache), else destroyed.
    void ReleaseView(ViewNormal* view, bool forceCache = false);
    // Destroys every parked view.
    void DestroyFreeCaches();
    size_t ParkedCount(const std::string& id) const;

private:
    std::map<std::string, std::deque<engine::Handle<ViewNormal>>> mViewCache;
    engine::Transform* mTrans = nullptr;
};

class ViewNormal : public engine::Component {
public:
    // Loads the template and makes the visual; false when the view died meanwhile.
    virtual bool Init(const std::string& id, ViewManager::CompleteHandler completeHandler, std::any extParam);
    virtual void Restart();
    // Follows another scene object at an offset, every 0.016 s.
    virtual void SetFollowerThing(engine::GameObject* thing, engine::Vec3 offset);
    virtual void OnUpdate(float delta);
    virtual void OnGetFromCache();
    virtual void Release(bool force);
    // Destroys the view and its visual.
    virtual void DestroyView();
    virtual void ResetPosScaleRotToConfig();
    virtual void OnAssetLoaded(const engine::JsonAsset* asset);

    // Hands the view back to the manager after sec seconds of game time.
    void ReleaseLater(float sec);
    // Completes in the first frame the view is loaded.
    engine::Task<bool> WaitCompleted();

    engine::Transform* trans() const { return mTrans; }
    engine::GameObject* go() const { return mGo; }
    engine::Transform* visualTrans() const { return mVisualGo ? mVisualGo.get()->transform() : nullptr; }
    engine::GameObject* visualGO() const { return mVisualGo.get(); }
    bool isLoaded() const { return mIsLoaded; }
    int cacheNum() const { return mCacheNum; }
    const std::string& id() const { return mID; }
    bool parked() const { return mParked; }
    void setCompleteHandler(ViewManager::CompleteHandler h) { mCompleteHandler = std::move(h); }
    void setExtParam(std::any p) { mExtParam = std::move(p); }
    const std::any& extParam() const { return mExtParam; }
    void setCacheNum(int n) { mCacheNum = n; }

protected:
    void OnDestroy() override;

private:
    friend class ViewManager;
    void CancelPendingRelease();

    std::string mID;
    engine::GameObject* mGo = nullptr;
    engine::Transform* mTrans = nullptr;
    engine::Handle<engine::GameObject> mVisualGo;
    bool mIsLoaded = false;
    ViewManager::CompleteHandler mCompleteHandler;
    std::any mExtParam;
    bool mDestroyed = false;
    bool mParked = false;
    engine::Handle<engine::GameObject> mFollowerThing;
    engine::Vec3 mFollowOffset{};
    int mCacheNum = 50;
    engine::TimedTasks::Id mPendingRelease = 0;
};
