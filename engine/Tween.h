#pragma once
// Tweens: a value driven from its current state to an end over a duration, with an
// ease, delay, loops and callbacks; sequences of them. Tweens are stepped in the
// Tweens phase of the frame; one created during a frame first moves in the next one.
// A tween dies with the object it drives (its target, or the object given to SetLink):
// it is killed, so OnKill runs and its awaiters go on, but OnComplete never runs unless a
// kill asks to complete it.
#include <coroutine>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/Ease.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Task.h"

namespace engine {

class Transform;
class RectTransform;

enum class LoopType { Restart, Yoyo };
// Fast turns the short way round on each axis; Beyond360 goes the whole way given.
enum class RotateMode { Fast, Beyond360 };

namespace detail {

struct TweenCore {
    virtual ~TweenCore() = default;

    float duration = 0;
    float delay = 0;
    int loops = 1;  // -1: forever
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;
    Ease ease = Ease::OutQuad;
    float overshoot = kDefaultOvershoot;
    std::shared_ptr<const AnimationCurve> curve;
    bool relative = false;

    const void* target = nullptr;  // the key for kill by target
    std::weak_ptr<bool> alive;     // the target's liveness, when it has one
    bool hasAlive = false;
    std::string id;

    std::function<void()> onComplete, onUpdate, onKill;
    std::vector<StatePtr> waiters;

    double elapsed = 0;  // since the tween began, its delay included
    int64_t createdFrame = 0;
    bool active = true;   // false once completed or killed
    bool nested = false;  // driven by a sequence, not by the frame
    bool started = false;
    bool completedOnce = false;

    bool TargetDead() const;
    float Eased(float fraction) const;
    bool Infinite() const { return loops < 0; }
    double LoopsDuration() const { return static_cast<double>(duration) * (loops < 1 ? 1 : loops); }
    double TotalDuration() const { return delay + LoopsDuration(); }

    // Moves the tween to a time since it began (delay included); answers true at its end.
    bool GotoTime(double time);
    // Frame step of a tween at the top (not in a sequence).
    void Advance(double dt);
    // Ends the tween: at its end values with OnComplete when complete, else where it is.
    void End(bool complete);
    // The end after the last frame reached it: OnComplete, OnKill, then the awaiters.
    void Finish(bool completed);
    void WakeWaiters();

    // The start values are read when the tween begins (after its delay).
    virtual void Startup() {}
    // Shows the tween at a fraction of one loop (before easing); loop counts from 0.
    virtual void Render(float fraction, int loop) = 0;
    virtual void RewindChildren() {}
};

}  // namespace detail

// A handle on a tween; copies refer to the same tween, and using one after the tween
// ended does nothing. Setters answer the handle so they chain.
class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<detail::TweenCore> core) : mCore(std::move(core)) {}

    Tween& SetEase(Ease ease);
    Tween& SetEase(Ease ease, float overshoot);   // back eases: how far past the end
    Tween& SetEase(const AnimationCurve& curve);  // the curve over its own key times
    Tween& SetDelay(float seconds);
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);  // -1 loops forever
    Tween& SetUpdate(bool unscaledTime);  // true: runs on unscaled time, through pauses of timeScale
    Tween& SetId(std::string id);
    Tween& SetTarget(const Object* target);    // for kill by target; the tween is killed when it dies
    Tween& SetLink(const Object* owner);       // killed when owner dies, whatever its target key
    Tween& SetRelative(bool relative = true);  // the end is an offset from the start
    Tween& OnComplete(std::function<void()> fn);
    Tween& OnUpdate(std::function<void()> fn);
    Tween& OnKill(std::function<void()> fn);  // after completion or a kill, once

    // Stops the tween; with complete it jumps to its end and runs OnComplete first.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }
    bool IsActive() const { return mCore && mCore->active; }
    float Duration(bool includeLoops = true) const;
    float Elapsed() const;  // delay included
    const std::string& id() const;
    detail::TweenCore* core() const { return mCore.get(); }
    const std::shared_ptr<detail::TweenCore>& shared() const { return mCore; }

    // co_await a tween: resumes once it completes or is killed.
    struct Awaiter {
        std::shared_ptr<detail::TweenCore> core;
        bool await_ready() const noexcept { return !core || !core->active; }
        template <class P>
        void await_suspend(std::coroutine_handle<P> h) {
            auto waiting = detail::StateOf(h);
            core->waiters.push_back(waiting);
            detail::OnSuspend(waiting);
        }
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() const { return {mCore}; }

protected:
    std::shared_ptr<detail::TweenCore> mCore;
};

// Tweens that play one after another or side by side. Its own ease (linear unless set)
// acts on the sequence's time. Children are taken over: they no longer run by themselves.
class Sequence : public Tween {
public:
    static Sequence Create();

    Sequence& Append(const Tween& tween);  // after everything so far
    Sequence& Join(const Tween& tween);    // together with the last appended or joined
    Sequence& Insert(float atSeconds, const Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float atSeconds, std::function<void()> fn);

private:
    explicit Sequence(std::shared_ptr<detail::TweenCore> core) : Tween(std::move(core)) {}
};

namespace detail {

inline float LerpValue(float a, float b, float t) {
    return a + (b - a) * t;
}
inline Vec2 LerpValue(Vec2 a, Vec2 b, float t) {
    return Vec2::Lerp(a, b, t);
}
inline Vec3 LerpValue(Vec3 a, Vec3 b, float t) {
    return Vec3::Lerp(a, b, t);
}
inline Color LerpValue(Color a, Color b, float t) {
    return Color::Lerp(a, b, t);
}
inline float AddValue(float a, float b) {
    return a + b;
}
inline Vec2 AddValue(Vec2 a, Vec2 b) {
    return a + b;
}
inline Vec3 AddValue(Vec3 a, Vec3 b) {
    return a + b;
}
inline Color AddValue(Color a, Color b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}

template <class V>
struct ValueTween : TweenCore {
    std::function<V()> get;
    std::function<void(V)> set;
    V from{}, to{};
    bool fixedFrom = false;

    void Startup() override {
        if (!fixedFrom && get) from = get();
        if (relative) to = AddValue(from, to);
    }
    void Render(float fraction, int) override {
        if (TargetDead() || !set) return;
        set(LerpValue(from, to, Eased(fraction)));
    }
};

std::shared_ptr<TweenCore> Register(std::shared_ptr<TweenCore> core, float duration);
void SetTargetKey(TweenCore& core, const void* key, const Object* aliveFrom);

}  // namespace detail

// Makers of tweens, and the tween runner the frame drives.
class Tweens {
public:
    // Any value through a getter and a setter, keyed by target for kill by target; the
    // fades of sprites, images, texts and canvas groups are thin wrappers over this.
    template <class V>
    static Tween To(const Object* target, std::type_identity_t<std::function<V()>> get,
                    std::type_identity_t<std::function<void(V)>> set, V end, float duration) {
        auto core = std::make_shared<detail::ValueTween<V>>();
        core->get = std::move(get);
        core->set = std::move(set);
        core->to = end;
        detail::SetTargetKey(*core, target, target);
        return Tween(detail::Register(core, duration));
    }
    // A number from one value to another, handing each step's value to onStep.
    static Tween Number(float from, float to, float duration, std::function<void(float)> onStep);

    static Tween Move(Transform* t, Vec3 end, float duration);
    static Tween LocalMove(Transform* t, Vec3 end, float duration);
    static Tween MoveX(Transform* t, float x, float duration);
    static Tween MoveY(Transform* t, float y, float duration);
    static Tween LocalMoveX(Transform* t, float x, float duration);
    static Tween LocalMoveY(Transform* t, float y, float duration);
    // Through the points on a Catmull-Rom curve from where the object is, at even speed.
    static Tween Path(Transform* t, std::vector<Vec3> points, float duration, bool local = false);
    static Tween Scale(Transform* t, Vec3 end, float duration);  // local scale
    static Tween Scale(Transform* t, float end, float duration) {
        return Scale(t, Vec3{end, end, end}, duration);
    }
    static Tween Rotate(Transform* t, Vec3 eulerEnd, float duration, RotateMode mode = RotateMode::Fast);
    static Tween LocalRotate(Transform* t, Vec3 eulerEnd, float duration, RotateMode mode = RotateMode::Fast);

    static Tween AnchorPos(RectTransform* rt, Vec2 end, float duration);
    static Tween AnchorPosX(RectTransform* rt, float x, float duration);
    static Tween AnchorPosY(RectTransform* rt, float y, float duration);
    static Tween Width(RectTransform* rt, float width, float duration);  // keeps the height
    static Tween SizeDelta(RectTransform* rt, Vec2 end, float duration);

    // Kills the tweens at the top level keyed by this target (a Transform, a component, or
    // what was given to SetTarget); answers how many.
    static int Kill(const void* target, bool complete = false);
    static int KillById(std::string_view id, bool complete = false);
    static int KillAll(bool complete = false);
    // Kills every tween whose target or link has one of these liveness tokens (sorted).
    static int KillLinkedTo(const std::vector<const bool*>& owners);
    static bool IsTweening(const void* target);
    static size_t ActiveCount();

    // The ease of tweens made from now on (sequences stay linear).
    static void SetDefaultEase(Ease ease);
    static Ease DefaultEase();

    // Tweens phase: steps every running tween by its clock's frame time.
    static void Step();
    // Kills everything without callbacks (shutdown and tests); the default ease returns.
    static void Reset();
};

}  // namespace engine
