/*
 * Runs value, rotation, path and sequence tweens from one process-wide list. The makers fill in a
 * core and Register appends it; Step then advances the active top-level ones, through Advance and
 * GotoTime to the core's Render, and to Finish at the end. A sequence takes its children over: its
 * own Render drives them by GotoTime, and Step drops them from the list. Callbacks run in the
 * middle of this, so state flags are set before a callback is called, and tweens leave the list
 * only in the sweep that closes Step or in Reset.
 */
#include "engine/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace engine {
namespace detail {
namespace {

// Float frame times add up to a hair under the whole duration.
constexpr double kTimeSlack = 1e-5;

struct Runner {
    std::vector<std::shared_ptr<TweenCore>> tweens;
    Ease defaultEase = Ease::OutQuad;
};

Runner& Run() {
    // Never deleted, so the list outlives static destruction and late callers still find it.
    static Runner* runner = new Runner();
    return *runner;
}

template <class F>
void Call(const F& fn) {
    if (fn) {
        auto copy = fn;  // the callback may replace itself
        copy();
    }
}

struct SequenceCore : TweenCore {
    struct Item {
        double start = 0;
        std::shared_ptr<TweenCore> tween;
        std::function<void()> callback;
        bool fired = false;
    };
    std::vector<Item> items;
    double lastStart = 0;
    int lastLoop = -1;

    // The child's own delay counts from start. After a 1 s tween, appending one of 2 s with a 0.5
    // s delay starts it at 1 and makes the duration 1 + 2.5 = 3.5.
    void Add(double start, const std::shared_ptr<TweenCore>& child) {
        child->nested = true;
        if (child->loops < 1) child->loops = 1;  // a loop forever would never let the sequence go on
        Place({start, child, nullptr, false});
        lastStart = start;
        duration = std::max(duration, static_cast<float>(start + child->TotalDuration()));
    }
    void AddCallback(double start, std::function<void()> fn) {
        Place({start, nullptr, std::move(fn), false});
        duration = std::max(duration, static_cast<float>(start));
    }

    // Kept in start order (stable), so an inserted tween that ends as the next one begins
    // lands before the next one reads its start value.
    void Place(Item item) {
        auto at = std::upper_bound(items.begin(), items.end(), item.start,
                                   [](double t, const Item& i) { return t < i.start; });
        items.insert(at, std::move(item));
    }

    // Clears the marks of the items for a new loop. Restart also puts started children back, last
    // item first, so the earliest tween has the final say: after x 0 to 1 and then 1 to 2, it
    // writes 1, then 0. Yoyo writes nothing, as its next loop sets out from here.
    void RewindChildren() override {
        for (auto it = items.rbegin(); it != items.rend(); ++it) {
            it->fired = false;
            if (!it->tween) continue;
            it->tween->completedOnce = false;
            if (loopType == LoopType::Restart && it->tween->started) it->tween->Render(0, 0);
        }
    }

    // Children are shown in start order, so of two running ones that drive the same value the
    // later one writes last.
    void Render(float fraction, int loop) override {
        if (loop != lastLoop) {
            if (lastLoop >= 0) RewindChildren();
            lastLoop = loop;
        }
        const double now = static_cast<double>(Eased(fraction)) * duration;
        // By index: a callback may append to this very sequence.
        for (size_t i = 0; i < items.size(); ++i) {
            const double start = items[i].start;
            if (!items[i].tween) {
                if (!items[i].fired && now + kTimeSlack >= start) {
                    // Marked before the call, so a callback that causes another Render does not
                    // fire itself again.
                    items[i].fired = true;
                    auto fn = items[i].callback;
                    Call(fn);
                }
                continue;
            }
            auto child = items[i].tween;
            if (!child->active) continue;
            const double local = now - start;
            // Not its turn yet. A started child still goes on, as time runs backwards in a yoyo
            // loop; max then holds it at 0.
            if (local < 0 && !child->started) continue;
            // A finished child is left alone, so its onUpdate stops and its end value does not
            // overwrite what was set since.
            if (child->completedOnce && local + kTimeSlack >= child->TotalDuration()) continue;
            // Completes the child once per loop of the sequence but leaves it active: it may play
            // again, and EndChildren brings its onKill.
            if (child->GotoTime(std::max(local, 0.0)) && !child->completedOnce) {
                child->completedOnce = true;
                Call(child->onComplete);
                child->WakeWaiters();
            }
        }
    }

    // Finish calls this before the sequence's own callbacks. There is no onComplete here, because
    // Render gives it to children that reach their end.
    void EndChildren() {
        for (auto& item : items) {
            if (!item.tween || !item.tween->active) continue;
            item.tween->active = false;
            Call(item.tween->onKill);
            item.tween->WakeWaiters();
        }
    }
};

struct RotateTween : ValueTween<Vec3> {
    bool shortest = true;
    void Startup() override {
        ValueTween<Vec3>::Startup();
        // A relative end is an offset that the base Startup has already added, so 270 stays a turn
        // of 270 and not one of -90.
        if (!shortest || relative) return;
        auto wrap = [](float from, float to) {
            // From 350 to 10 the difference is -340; adding 360 gives 20, so the end becomes 370.
            // A half turn either way comes out as +180.
            float d = std::fmod(to - from, 360.0f);
            if (d > 180) d -= 360;
            if (d <= -180) d += 360;
            return from + d;
        };
        to = {wrap(from.x, to.x), wrap(from.y, to.y), wrap(from.z, to.z)};
    }
};

// Catmull-Rom through the start and the points, walked by arc length so the speed is even.
struct PathTween : TweenCore {
    Transform* transform = nullptr;
    bool local = false;
    std::vector<Vec3> points;
    std::vector<float> lengths;  // arc length at each sample
    static constexpr int kSamples = 16;

    Vec3 Current() const { return local ? transform->localPosition() : transform->position(); }
    void Place(Vec3 p) {
        if (local)
            transform->setLocalPosition(p);
        else
            transform->setPosition(p);
    }
    // Runs from points[seg] at u = 0 to points[seg + 1] at u = 1. At either end the end point
    // stands in for the missing neighbour.
    Vec3 At(size_t seg, float u) const {
        const size_t last = points.size() - 1;
        const Vec3 p0 = points[seg == 0 ? 0 : seg - 1], p1 = points[seg],
                   p2 = points[std::min(seg + 1, last)], p3 = points[std::min(seg + 2, last)];
        const float u2 = u * u, u3 = u2 * u;
        return (p1 * 2 + (p2 - p0) * u + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * u2 +
                (p1 * 3 - p0 - p2 * 3 + p3) * u3) *
               0.5f;
    }
    void Startup() override {
        if (TargetDead()) return;
        // The start is read here, after the delay, and becomes points[0], so a path given one
        // point has one segment.
        points.insert(points.begin(), Current());
        lengths.assign(1, 0.0f);
        Vec3 prev = points[0];
        // lengths[k] belongs to curve parameter k / kSamples: three points in all give 33 entries,
        // and lengths[16] is the distance along the curve to points[1].
        for (size_t seg = 0; seg + 1 < points.size(); ++seg)
            for (int k = 1; k <= kSamples; ++k) {
                const Vec3 p = At(seg, static_cast<float>(k) / kSamples);
                lengths.push_back(lengths.back() + Vec3::Distance(prev, p));
                prev = p;
            }
    }
    void Render(float fraction, int) override {
        if (TargetDead() || points.size() < 2) return;
        const float e = Eased(fraction);
        // Gives the exact end points, free of rounding from the table. An ease that goes past 0 or
        // 1 is held at the ends.
        if (e >= 1) return Place(points.back());
        if (e <= 0) return Place(points.front());
        const float d = e * lengths.back();
        const auto it = std::upper_bound(lengths.begin(), lengths.end(), d);
        // The sample at or before d. lengths[0] is 0, so the search lands at 1 or later and the
        // subtraction cannot wrap; min covers d reaching the full length.
        const size_t j = std::min(static_cast<size_t>(it - lengths.begin()), lengths.size() - 1) - 1;
        const float span = lengths[j + 1] - lengths[j];
        const float f = span > 0 ? (d - lengths[j]) / span : 0;
        // Back from distance to curve parameter: halfway between samples 20 and 21 gives 20.5 / 16
        // = 1.28125, which is segment 1 at u = 0.28125.
        const float param = (static_cast<float>(j) + f) / kSamples;
        const size_t seg = std::min(static_cast<size_t>(param), points.size() - 2);
        Place(At(seg, param - static_cast<float>(seg)));
    }
};

// The key for killing is the Transform, while liveness comes from its GameObject, since Transform
// itself is not an Object.
Tween MakeTransformTween(Transform* t, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end,
                         float duration) {
    auto core = std::make_shared<ValueTween<Vec3>>();
    core->get = std::move(get);
    core->set = std::move(set);
    core->to = end;
    SetTargetKey(*core, t, t ? t->gameObject() : nullptr);
    return Tween(Register(core, duration));
}

template <class V>
Tween MakeRectTween(RectTransform* rt, std::function<V()> get, std::function<void(V)> set, V end,
                    float duration) {
    auto core = std::make_shared<ValueTween<V>>();
    core->get = std::move(get);
    core->set = std::move(set);
    core->to = end;
    SetTargetKey(*core, rt, rt);
    return Tween(Register(core, duration));
}

}  // namespace

// Dead when the token is gone or holds false; without a token the tween never counts as dead.
bool TweenCore::TargetDead() const {
    if (!hasAlive) return false;
    auto a = alive.lock();
    return !a || !*a;
}

// A curve that is not empty wins over the ease. With keys from time 2 to 4, fraction 0.25 reads
// the curve at 2.5.
float TweenCore::Eased(float fraction) const {
    if (curve && !curve->empty())
        return curve->Evaluate(curve->startTime() + fraction * (curve->endTime() - curve->startTime()));
    return EaseValue(ease, fraction, overshoot);
}

// With delay 0.5, duration 2 and three loops, time 5 gives play 4.5 of 6: loop 2 at fraction 0.25.
// During the delay nothing starts or shows.
bool TweenCore::GotoTime(double time) {
    if (time + kTimeSlack < delay) return false;
    if (!started) {
        started = true;
        Startup();
    }
    const double play = std::max(0.0, time - delay);
    const int loopCount = loops < 1 ? 1 : loops;
    // Judged by total time and not by loop number, so a duration of 0 ends as soon as the delay is
    // over, while an endless tween never does.
    const bool done = !Infinite() && play + kTimeSlack >= LoopsDuration();
    int loop = 0;
    float fraction = 1;
    if (done) {
        loop = loopCount - 1;
    } else if (duration > 0) {
        loop = static_cast<int>(std::floor(play / duration));
        fraction = static_cast<float>((play - static_cast<double>(loop) * duration) / duration);
    }
    // Odd loops run backwards, so two yoyo loops end at fraction 0, back at the start.
    if (loopType == LoopType::Yoyo && loop % 2 == 1) fraction = 1 - fraction;
    Render(fraction, loop);
    Call(onUpdate);
    return done;
}

void TweenCore::Advance(double dt) {
    elapsed += dt;
    if (GotoTime(elapsed)) Finish(true);
}

// An endless tween has no last loop, so completing it shows the end of its first, with the start
// values read if it never began. Others jump past their total time, which works even from within
// the delay.
void TweenCore::End(bool complete) {
    if (!active) return;
    if (complete) {
        if (Infinite()) {
            if (!started) {
                started = true;
                Startup();
            }
            Render(1, 0);
        } else {
            GotoTime(TotalDuration() + 1);
        }
    }
    Finish(complete);
}

// Clearing active before any callback makes the end happen once: a Kill from onComplete or onKill
// returns at the check.
void TweenCore::Finish(bool completed) {
    if (!active) return;
    active = false;
    if (auto* seq = dynamic_cast<SequenceCore*>(this)) seq->EndChildren();
    if (completed) Call(onComplete);
    Call(onKill);
    WakeWaiters();
}

void TweenCore::WakeWaiters() {
    // The list is taken out first, so each waiter is woken once and one added meanwhile goes into
    // an empty list.
    auto list = std::move(waiters);
    waiters.clear();
    for (auto& w : list) Wake(std::move(w));
}

// Overwrites duration and ease, so a maker that wants another ease sets it afterwards.
// createdFrame makes Step pass the tween over in this frame.
std::shared_ptr<TweenCore> Register(std::shared_ptr<TweenCore> core, float duration) {
    core->duration = std::max(0.0f, duration);
    core->ease = Run().defaultEase;
    core->createdFrame = Time::frameCount();
    Run().tweens.push_back(core);
    return core;
}

void SetTargetKey(TweenCore& core, const void* key, const Object* aliveFrom) {
    core.target = key;
    core.hasAlive = aliveFrom != nullptr;
    if (aliveFrom) core.alive = aliveFrom->AliveToken();
}

}  // namespace detail

// --- Tween handle ---

Tween& Tween::SetEase(Ease ease) {
    if (mCore) {
        mCore->ease = ease;
        // Dropping the curve is what makes the ease count, as Eased prefers a curve.
        mCore->curve.reset();
    }
    return *this;
}
Tween& Tween::SetEase(Ease ease, float overshoot) {
    if (mCore) mCore->overshoot = overshoot;
    return SetEase(ease);
}
Tween& Tween::SetEase(const AnimationCurve& curve) {
    if (mCore) mCore->curve = std::make_shared<const AnimationCurve>(curve);
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    if (mCore) mCore->delay = std::max(0.0f, seconds);
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    if (mCore) {
        mCore->loops = loops < 0 ? -1 : std::max(1, loops);
        // A sequence's length depends on its children ending, so a nested tween cannot be set to
        // loop forever.
        if (mCore->nested && mCore->loops < 0) mCore->loops = 1;
        mCore->loopType = type;
    }
    return *this;
}
Tween& Tween::SetUpdate(bool unscaledTime) {
    if (mCore) mCore->unscaled = unscaledTime;
    return *this;
}
Tween& Tween::SetId(std::string id) {
    if (mCore) mCore->id = std::move(id);
    return *this;
}
Tween& Tween::SetTarget(const Object* target) {
    if (mCore) detail::SetTargetKey(*mCore, target, target);
    return *this;
}
// A tween has one liveness token: this replaces the one from the target and leaves the kill key as
// it was.
Tween& Tween::SetLink(const Object* owner) {
    if (mCore && owner) {
        mCore->alive = owner->AliveToken();
        mCore->hasAlive = true;
    }
    return *this;
}
Tween& Tween::SetRelative(bool relative) {
    if (mCore) mCore->relative = relative;
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
    if (mCore) mCore->onComplete = std::move(fn);
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (mCore) mCore->onUpdate = std::move(fn);
    return *this;
}
Tween& Tween::OnKill(std::function<void()> fn) {
    if (mCore) mCore->onKill = std::move(fn);
    return *this;
}
void Tween::Kill(bool complete) {
    if (mCore) mCore->End(complete);
}
float Tween::Duration(bool includeLoops) const {
    if (!mCore) return 0;
    return includeLoops ? static_cast<float>(mCore->LoopsDuration()) : mCore->duration;
}
float Tween::Elapsed() const {
    return mCore ? static_cast<float>(mCore->elapsed) : 0;
}
const std::string& Tween::id() const {
    static const std::string none;
    return mCore ? mCore->id : none;
}

// --- Sequence ---

Sequence Sequence::Create() {
    auto core = std::make_shared<detail::SequenceCore>();
    detail::Register(core, 0);
    // Set after Register, which has just put in the default ease.
    core->ease = Ease::Linear;
    return Sequence(core);
}

Sequence& Sequence::Append(const Tween& tween) {
    // The cast relies on Create, which hands each new Sequence a SequenceCore. An empty handle or
    // the sequence itself is ignored.
    auto* seq = static_cast<detail::SequenceCore*>(mCore.get());
    if (tween.shared() && tween.core() != seq) seq->Add(seq->duration, tween.shared());
    return *this;
}
// Starts with the tween added last, Insert included, as each Add moves lastStart.
Sequence& Sequence::Join(const Tween& tween) {
    auto* seq = static_cast<detail::SequenceCore*>(mCore.get());
    if (tween.shared() && tween.core() != seq) seq->Add(seq->lastStart, tween.shared());
    return *this;
}
Sequence& Sequence::Insert(float atSeconds, const Tween& tween) {
    auto* seq = static_cast<detail::SequenceCore*>(mCore.get());
    if (tween.shared() && tween.core() != seq) seq->Add(std::max(0.0f, atSeconds), tween.shared());
    return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
    // No item is needed: the longer duration alone pushes back what is appended next.
    mCore->duration += std::max(0.0f, seconds);
    return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    auto* seq = static_cast<detail::SequenceCore*>(mCore.get());
    seq->AddCallback(seq->duration, std::move(fn));
    return *this;
}
Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> fn) {
    static_cast<detail::SequenceCore*>(mCore.get())->AddCallback(std::max(0.0f, atSeconds), std::move(fn));
    return *this;
}

// --- Makers ---

Tween Tweens::Number(float from, float to, float duration, std::function<void(float)> onStep) {
    auto core = std::make_shared<detail::ValueTween<float>>();
    core->from = from;
    // Keeps Startup from touching from. No target key is set, so killing by target passes this
    // tween over unless SetTarget is called.
    core->fixedFrom = true;
    core->to = to;
    core->set = std::move(onStep);
    return Tween(detail::Register(core, duration));
}

Tween Tweens::Move(Transform* t, Vec3 end, float duration) {
    return detail::MakeTransformTween(
        t, [t] { return t->position(); }, [t](Vec3 v) { t->setPosition(v); }, end, duration);
}
Tween Tweens::LocalMove(Transform* t, Vec3 end, float duration) {
    return detail::MakeTransformTween(
        t, [t] { return t->localPosition(); }, [t](Vec3 v) { t->setLocalPosition(v); }, end, duration);
}
Tween Tweens::MoveX(Transform* t, float x, float duration) {
    auto core = std::make_shared<detail::ValueTween<float>>();
    core->get = [t] { return t->position().x; };
    // The other axes are read afresh at each step, so MoveX and MoveY can run side by side without
    // undoing each other.
    core->set = [t](float v) {
        Vec3 p = t->position();
        p.x = v;
        t->setPosition(p);
    };
    core->to = x;
    detail::SetTargetKey(*core, t, t ? t->gameObject() : nullptr);
    return Tween(detail::Register(core, duration));
}
Tween Tweens::MoveY(Transform* t, float y, float duration) {
    auto core = std::make_shared<detail::ValueTween<float>>();
    core->get = [t] { return t->position().y; };
    core->set = [t](float v) {
        Vec3 p = t->position();
        p.y = v;
        t->setPosition(p);
    };
    core->to = y;
    detail::SetTargetKey(*core, t, t ? t->gameObject() : nullptr);
    return Tween(detail::Register(core, duration));
}
Tween Tweens::LocalMoveX(Transform* t, float x, float duration) {
    auto core = std::make_shared<detail::ValueTween<float>>();
    core->get = [t] { return t->localPosition().x; };
    core->set = [t](float v) {
        Vec3 p = t->localPosition();
        p.x = v;
        t->setLocalPosition(p);
    };
    core->to = x;
    detail::SetTargetKey(*core, t, t ? t->gameObject() : nullptr);
    return Tween(detail::Register(core, duration));
}
Tween Tweens::LocalMoveY(Transform* t, float y, float duration) {
    auto core = std::make_shared<detail::ValueTween<float>>();
    core->get = [t] { return t->localPosition().y; };
    core->set = [t](float v) {
        Vec3 p = t->localPosition();
        p.y = v;
        t->setLocalPosition(p);
    };
    core->to = y;
    detail::SetTargetKey(*core, t, t ? t->gameObject() : nullptr);
    return Tween(detail::Register(core, duration));
}

Tween Tweens::Path(Transform* t, std::vector<Vec3> points, float duration, bool local) {
    auto core = std::make_shared<detail::PathTween>();
    core->transform = t;
    core->local = local;
    core->points = std::move(points);
    detail::SetTargetKey(*core, t, t ? t->gameObject() : nullptr);
    return Tween(detail::Register(core, duration));
}

Tween Tweens::Scale(Transform* t, Vec3 end, float duration) {
    return detail::MakeTransformTween(
        t, [t] { return t->localScale(); }, [t](Vec3 v) { t->setLocalScale(v); }, end, duration);
}

Tween Tweens::Rotate(Transform* t, Vec3 eulerEnd, float duration, RotateMode mode) {
    auto core = std::make_shared<detail::RotateTween>();
    core->get = [t] { return t->eulerAngles(); };
    core->set = [t](Vec3 v) { t->setEulerAngles(v); };
    core->to = eulerEnd;
    // Beyond360 leaves the end as given, so going from 0 to 720 makes two full turns.
    core->shortest = mode == RotateMode::Fast;
    detail::SetTargetKey(*core, t, t ? t->gameObject() : nullptr);
    return Tween(detail::Register(core, duration));
}
Tween Tweens::LocalRotate(Transform* t, Vec3 eulerEnd, float duration, RotateMode mode) {
    auto core = std::make_shared<detail::RotateTween>();
    core->get = [t] { return t->localEulerAngles(); };
    core->set = [t](Vec3 v) { t->setLocalEulerAngles(v); };
    core->to = eulerEnd;
    core->shortest = mode == RotateMode::Fast;
    detail::SetTargetKey(*core, t, t ? t->gameObject() : nullptr);
    return Tween(detail::Register(core, duration));
}

Tween Tweens::AnchorPos(RectTransform* rt, Vec2 end, float duration) {
    return detail::MakeRectTween<Vec2>(
        rt, [rt] { return rt->anchoredPosition(); }, [rt](Vec2 v) { rt->setAnchoredPosition(v); }, end,
        duration);
}
Tween Tweens::AnchorPosX(RectTransform* rt, float x, float duration) {
    return detail::MakeRectTween<float>(
        rt, [rt] { return rt->anchoredPosition().x; },
        [rt](float v) {
            // y is read at the moment of writing, so a tween of the other axis keeps its effect.
            rt->setAnchoredPosition({v, rt->anchoredPosition().y});
        },
        x, duration);
}
Tween Tweens::AnchorPosY(RectTransform* rt, float y, float duration) {
    return detail::MakeRectTween<float>(
        rt, [rt] { return rt->anchoredPosition().y; },
        [rt](float v) {
            rt->setAnchoredPosition({rt->anchoredPosition().x, v});
        },
        y, duration);
}
Tween Tweens::Width(RectTransform* rt, float width, float duration) {
    return detail::MakeRectTween<float>(
        rt, [rt] { return rt->size().x; },
        [rt](float v) {
            rt->setSize({v, rt->size().y});
        },
        width, duration);
}
Tween Tweens::SizeDelta(RectTransform* rt, Vec2 end, float duration) {
    return detail::MakeRectTween<Vec2>(
        rt, [rt] { return rt->sizeDelta(); }, [rt](Vec2 v) { rt->setSizeDelta(v); }, end, duration);
}

// --- Runner ---

namespace {
// Matches are gathered before any is ended, because callbacks run by End may add tweens and so
// move the runner's list. Nested tweens are left to their sequence.
template <class Match>
int KillWhere(Match match, bool complete) {
    std::vector<std::shared_ptr<detail::TweenCore>> hit;
    for (const auto& t : detail::Run().tweens)
        if (t->active && !t->nested && match(*t)) hit.push_back(t);
    for (auto& t : hit) t->End(complete);
    return static_cast<int>(hit.size());
}
}  // namespace

int Tweens::Kill(const void* target, bool complete) {
    // Tweens without a target have a null key, and null must not match them all.
    if (!target) return 0;
    return KillWhere([target](const detail::TweenCore& t) { return t.target == target; }, complete);
}
int Tweens::KillById(std::string_view id, bool complete) {
    return KillWhere([id](const detail::TweenCore& t) { return t.id == id; }, complete);
}
int Tweens::KillAll(bool complete) {
    return KillWhere([](const detail::TweenCore&) { return true; }, complete);
}
int Tweens::KillLinkedTo(const std::vector<const bool*>& owners) {
    return KillWhere(
        [&owners](const detail::TweenCore& t) {
            if (!t.hasAlive) return false;
            auto alive = t.alive.lock();
            // Tokens are compared by address, and binary_search needs owners sorted by it. A token
            // already gone matches nothing.
            return alive && std::binary_search(owners.begin(), owners.end(), alive.get());
        },
        false);
}
bool Tweens::IsTweening(const void* target) {
    if (!target) return false;
    // A tween whose target has died may stay listed until the next Step, but does not count.
    for (const auto& t : detail::Run().tweens)
        if (t->active && !t->nested && t->target == target && !t->TargetDead()) return true;
    return false;
}
size_t Tweens::ActiveCount() {
    size_t n = 0;
    for (const auto& t : detail::Run().tweens) n += t->active && !t->nested;
    return n;
}

// Register reads this when a tween is made, so existing tweens keep theirs.
void Tweens::SetDefaultEase(Ease ease) {
    detail::Run().defaultEase = ease;
}
Ease Tweens::DefaultEase() {
    return detail::Run().defaultEase;
}

void Tweens::Step() {
    auto& list = detail::Run().tweens;
    const int64_t frame = Time::frameCount();
    const size_t count = list.size();  // tweens made by callbacks start next frame
    for (size_t i = 0; i < count && i < list.size(); ++i) {
        detail::TweenCore* t = list[i].get();  // stays alive: nothing leaves the list until the sweep
        if (!t->active || t->nested || t->createdFrame == frame) continue;
        if (t->TargetDead()) {
            t->End(false);  // killed with what it drives: OnKill, no update, no completion
            continue;
        }
        t->Advance(t->unscaled ? Time::unscaledDeltaTime() : Time::deltaTime());
    }
    // Nested tweens leave too: their sequence holds them from now on. Removing only after the loop
    // keeps its indexes valid.
    std::erase_if(list, [](const std::shared_ptr<detail::TweenCore>& t) { return !t->active || t->nested; });
}

void Tweens::Reset() {
    auto& runner = detail::Run();
    // Moved out first, so the tweens are destroyed with the runner's list already empty and
    // usable.
    auto list = std::move(runner.tweens);
    runner.tweens.clear();
    for (auto& t : list) {
        // Handles still held elsewhere now read as ended, and End on them returns without
        // callbacks.
        t->active = false;
        t->waiters.clear();
    }
    runner.defaultEase = Ease::OutQuad;
}

}  // namespace engine
