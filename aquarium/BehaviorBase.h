#pragma once
// The fish behaviours: short scenes on the home tank that the director starts from a behaviour
// row. A fish talks to itself, a bubble pays one experience point when tapped, two fish swim
// to set places and talk in turn, one fish swims to two places and says three lines, or a fish
// swims to a newly placed decoration. Each picks free fish, shows speech bubbles that follow
// its fish on the screen, runs a fixed timeline and reports completion; the director's stop
// event ends it at any moment. Behaviours are pooled by kind and keep their bubbles.
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "aquarium/Thing.h"
#include "data/BehaviorInfo.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Task.h"
#include "framework/PoolManager.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class ArchitectureCollider;
class FishBase;

class BehaviorBase : public Thing, public IPoolable {
public:
    static constexpr const char* chatRes = "Fish/Chatprefabs/ChatFrame";

    ThingType type() const override { return ThingType::behavior; }
    // One run of a row; param is empty, or {the new decoration's ArchitectureCollider}.
    virtual void Init(const BehaviorInfo& info, const std::vector<std::any>& param);
    // The timeline's end: the director completes, which stops this behaviour.
    virtual void Complete();
    // Subscribed to the director's stop event while running: clean up, then back to the pool.
    virtual void Stop();
    virtual void Realse();
    virtual void Destory();
    void OnDestroy() override;

    // IPoolable: pooled by kind.
    int GetID() override { return mInfo.type; }
    PoolType GetType() override { return PoolType::behavior; }
    float GetPoolTimeAcc() override { return mPoolTimeAcc; }
    void AddPoolTime(float time) override { mPoolTimeAcc += time; }
    void ResetPoolTime() override { mPoolTimeAcc = 0; }
    void OnDropPool(IPool* pool) override;
    void OnGetPool() override;
    void OnClean() override { Destory(); }
    std::weak_ptr<bool> PoolAliveToken() override { return mAlive; }

    // A tank position from a screen position (0..1 from the left and bottom) and a depth offset.
    engine::Vec3 Get3DPosByScreenPos(float x, float y, float z);
    engine::Vec3 Get3DPosByScreenPos(engine::Vec3 p) { return Get3DPosByScreenPos(p.x, p.y, p.z); }

    const BehaviorInfo& info() const { return mInfo; }
    bool running() const { return static_cast<bool>(mRun); }
    float fishConfinePosZ = 0;
    float mTanX = 0, mTanY = 0;
    float fishConfinePosX = 0, fishConfinePosY = 0;

protected:
    // The common start of every run: the holder under the bubble layer, the camera's measures.
    void BaseInit(const BehaviorInfo& info);
    // Puts a bubble (or the holder) on a fish's bubble anchor.
    static void FollowFish(engine::GameObject* view, FishBase* fish);
    // A new bubble under the holder, hidden, with its text.
    engine::Task<engine::GameObject*> MakeBubble();
    static engine::Text* ContentOf(engine::GameObject* bubble);
    static void ShowBubble(engine::GameObject* bubble, const std::string& text);
    // A fish turns to face a point, and moves to it, as tweens left to finish on their own.
    static void TurnTo(FishBase* fish, engine::Vec3 point, float time, float delay);
    static void MoveTo(FishBase* fish, engine::Vec3 point, float time, float delay, bool world = false);
    // Waits engine seconds; false when the run was stopped meanwhile (or the behaviour is gone).
    static engine::Task<bool> Wait(std::weak_ptr<int> run, double seconds);
    // Starts a run: the stop subscription and a fresh run token; RemoveAll ends both.
    std::weak_ptr<int> BeginRun();
    void EndRun();
    void StartTimeline(engine::Task<> timeline);
    virtual void RemoveAll() = 0;

    BehaviorInfo mInfo;
    float mPoolTimeAcc = 0;
    float mCameraTransPosZ = 10;
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
    std::shared_ptr<int> mRun;
    engine::ListenerToken mStopToken;
    engine::Task<> task;
};

// One fish says its line for 5 s.
class BehaviorTalkMySelf : public BehaviorBase {
public:
    void Init(const BehaviorInfo& info, const std::vector<std::any>& param) override;
    void Update(float deltaTime) override;
    FishBase* fish() const { return mFish; }
    engine::GameObject* bubble() const { return mVisualGo; }

protected:
    void RemoveAll() override;
    engine::Task<> Run(std::weak_ptr<int> run);
    engine::Text* mContent = nullptr;
    FishBase* mFish = nullptr;
};

// A fish's bubble that pays one experience point when tapped, or goes after 5 s.
class BehaviorTouchBubble : public BehaviorTalkMySelf {
public:
    void Init(const BehaviorInfo& info, const std::vector<std::any>& param) override;
    // The pointer-down on the bubble.
    void OnBubbleDown();
    int taps() const { return mTaps; }

private:
    int mTaps = 0;
};

// Two fish swim to their places and talk in turn.
class BehaviorChat : public BehaviorBase {
public:
    void Init(const BehaviorInfo& info, const std::vector<std::any>& param) override;
    void Update(float deltaTime) override;
    const std::vector<engine::GameObject*>& views() const { return mViewList; }
    FishBase* fish1() const { return mFish1; }
    FishBase* fish2() const { return mFish2; }

private:
    void RemoveAll() override;
    engine::Task<> Run(std::weak_ptr<int> run);
    std::vector<engine::GameObject*> mViewList;
    FishBase* mFish1 = nullptr;
    FishBase* mFish2 = nullptr;
    int mBubblesMade = 0;
};

// One fish swims to two places and says three lines.
class BehaviorEvent1 : public BehaviorBase {
public:
    void Init(const BehaviorInfo& info, const std::vector<std::any>& param) override;
    void Update(float deltaTime) override;
    engine::GameObject* bubble() const { return mViewList.empty() ? nullptr : mViewList[0]; }
    FishBase* fish1() const { return mFish1; }

private:
    void RemoveAll() override;
    engine::Task<> Run(std::weak_ptr<int> run);
    std::vector<engine::GameObject*> mViewList;
    FishBase* mFish1 = nullptr;
};

// A fish swims up to a newly placed decoration and looks at it.
class BehaviorNewEvent : public BehaviorBase {
public:
    void Init(const BehaviorInfo& info, const std::vector<std::any>& param) override;
    FishBase* fish() const { return mFish; }

private:
    void RemoveAll() override;
    engine::Task<> Run(std::weak_ptr<int> run);
    FishBase* mFish = nullptr;
    engine::Vec3 mPos{};
    engine::Handle<ArchitectureCollider> mArchitectureCollider;
};
