#pragma once
// The boot object and frame scheduler. At creation it finds the UI canvas, measures the
// device tier and limits the log to errors; it then runs the start-up chain that the
// composition root gives it, and only a chain that completes lets the scheduler tick.
// The scheduler fires timed entries (a handler, an interval and a loop count) from the
// boot object's per-frame call; one handler has at most one entry.
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Application.h"
#include "engine/Object.h"
#include "engine/Task.h"
#include "framework/Singleton.h"

namespace engine {
class GameObject;
}

class ScheduleManager : public Singleton<ScheduleManager> {
public:
    // Nothing reads these.
    struct LoginState {
        static constexpr int newUser = 0, oldUser = 1, loginFailure = 2;
    };

    // A handler taking the seconds accumulated for its entry. The object and its method
    // together identify it: two handlers bound to the same method of the same object are
    // one handler. A handler bound to a scene object or component dies with it.
    class ScheduleUpdateHandler {
    public:
        struct Key {
            const void* target = nullptr;
            std::string method;
            auto operator<=>(const Key&) const = default;
        };

        ScheduleUpdateHandler() = default;
        template <class C>
        ScheduleUpdateHandler(C* target, void (C::*method)(float)) {
            mKey.target = target;
            mKey.method.assign(reinterpret_cast<const char*>(&method), sizeof method);
            mFn = [target, method](float dt) { (target->*method)(dt); };
            if constexpr (std::is_base_of_v<engine::Object, C>) {
                if (target) mAlive = target->AliveToken();
                mBound = target != nullptr;
            }
        }
        // Any callable, identified by its owner and a name the owner chooses.
        ScheduleUpdateHandler(const engine::Object* owner, std::string name, std::function<void(float)> fn) {
            mKey.target = owner;
            mKey.method = "#" + name;
            mFn = std::move(fn);
            if (owner) {
                mAlive = owner->AliveToken();
                mBound = true;
            }
        }

        const Key& key() const { return mKey; }
        bool valid() const { return static_cast<bool>(mFn); }
        // Its object has been destroyed.
        bool expired() const {
            if (!mBound) return false;
            auto alive = mAlive.lock();
            return !alive || !*alive;
        }
        void operator()(float dt) const { mFn(dt); }

    private:
        Key mKey;
        std::function<void(float)> mFn;
        std::weak_ptr<bool> mAlive;
        bool mBound = false;
    };

    struct sScheduleUpdateItem {
        float deltaTime = 0;
        float accTime = 0;
        int loopNum = 0;
        ScheduleUpdateHandler handler;
        bool off = false;
    };

    // One start-up step: it answers true to let the chain go on.
    struct BootStep {
        std::string name;
        std::function<engine::Task<bool>()> run;
    };

    // A manager's start-up step: the Init of its one instance; a manager that cannot be had
    // (the game is quitting) ends the chain.
    template <class M>
    static BootStep AwaitInit(std::string name) {
        return {std::move(name), []() -> engine::Task<bool> {
                    M* manager = M::Instance();
                    if (!manager) throw std::runtime_error("the manager is gone");
                    return manager->Init();
                }};
    }

    using ApplicatiQuitHandler = std::function<void()>;

    static constexpr int kForever = 2147483647;

    // Set once the engine announces that the application is quitting; the scheduler then fires nothing.
    static inline bool ApplicationIsQuitting = false;
    // Subscribes the quitting notice (once per run).
    static void RunOnStart();

    // The start-up chain, in order; the composition root sets it before the first frame.
    void SetBootSteps(std::vector<BootStep> steps) { mBootSteps = std::move(steps); }
    // What a failed chain does after its log line (the composition root ends the run);
    // it hears the same line.
    void SetBootFailedHandler(std::function<void(const std::string& why)> handler) {
        mBootFailedHandler = std::move(handler);
    }
    bool inited() const { return mInited; }
    // False once a step answered false or failed.
    bool bootFailed() const { return mBootFailed; }
    engine::GameObject* uiCanvas() const { return mUICanvas.get(); }

    void On(float deltaTime, ScheduleUpdateHandler handler, int loopNum);
    void Once(float deltaTime, ScheduleUpdateHandler handler) { On(deltaTime, std::move(handler), 1); }
    void Off(const ScheduleUpdateHandler& handler);
    // Whether the handler has an entry that is not marked off.
    bool IsOn(const ScheduleUpdateHandler& handler) const;
    void Pause() { mPaused = true; }
    void Resume() { mPaused = false; }

    // Answers an id for RemoveApplicationQuitHandler.
    int AddApplicationQuitHandler(ApplicatiQuitHandler handler);
    void RemoveApplicationQuitHandler(int id);

    void OnLowMemory();

    const std::map<ScheduleUpdateHandler::Key, std::list<sScheduleUpdateItem>::iterator>& scheduleItemDic()
        const {
        return mScheduleUpdateItemDic;
    }
    size_t freeNodeCount() const { return mFreeScheduleUpdateItemNodeQueue.size(); }
    size_t entryCount() const { return mScheduleUpdateItemList.size(); }
    float timePassedInGame() const { return mTimePassedInGame; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationQuit() override;

private:
    using Node = std::list<sScheduleUpdateItem>::iterator;
    engine::Task<bool> RunStartupChain();
    // Fires what is due; answers the time until the next entry is due (-1: none).
    float Walk(float dt);
    void ReleaseNode(Node node);

    // Start-up.
    bool mInited = false;
    bool mBootFailed = false;
    engine::Handle<engine::GameObject> mUICanvas;
    std::vector<std::pair<int, ApplicatiQuitHandler>> mApplicationQuitHandler;
    int mNextQuitHandlerId = 1;
    engine::ListenerToken mLowMemoryToken;
    std::vector<BootStep> mBootSteps;
    std::function<void(const std::string&)> mBootFailedHandler;
    engine::Task<bool> mBoot;

    // Scheduler.
    std::list<sScheduleUpdateItem> mScheduleUpdateItemList;
    std::map<ScheduleUpdateHandler::Key, Node> mScheduleUpdateItemDic;
    std::list<sScheduleUpdateItem> mFreeScheduleUpdateItemNodeQueue;
    std::deque<Node> mOffItemList;
    int mMaxFreeNodeNum = 128;
    bool mPaused = false;
    bool mWalking = false;
    bool mChangedInWalk = false;  // an entry turned off while the walk ran
    float mTimePassedInGame = 0;
    bool mSpeedUp = false;
    float mSpeedUpScale = 1.8f;
};
