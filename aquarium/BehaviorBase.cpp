/*
 * Plays short scripted scenes in which fish swim, turn and speak in bubbles. A scene's Init picks
 * from the free fish, opens a run with BeginRun and starts its Run coroutine, which moves from
 * step to step through Wait. The run is a shared token: once EndRun drops it, a timeline that
 * wakes up sees its weak pointer expired and leaves. Complete only reports to the director, while
 * Stop, called by the director's stop event, releases the fish and returns the scene to its pool
 * or destroys it. Pooled scenes keep their bubbles, so Run resets them before use.
 */
#include "aquarium/BehaviorBase.h"

#include <cmath>

#include "aquarium/ArchitectureBase.h"
#include "aquarium/BehaviorManager.h"
#include "aquarium/FishBase.h"
#include "aquarium/GameController.h"
#include "data/ClientManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/Template.h"
#include "engine/Tween.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "framework/Helper.h"
#include "framework/ScheduleManager.h"
#include "framework/Utils.h"

using engine::GameObject;
using engine::Quat;
using engine::Vec2;
using engine::Vec3;

namespace {
constexpr float kBubbleIn = 0.15f;

void SetRectPos(GameObject* go, Vec2 at) {
    if (auto* rt = go->GetComponent<engine::RectTransform>()) rt->setAnchoredPosition(at);
}

// Also hides a bubble when the target is 0. The old tween is killed first so that growing and
// shrinking don't compete.
void ScaleIn(GameObject* bubble, float to) {
    if (!bubble) return;
    engine::Tweens::Kill(bubble->transform());
    engine::Tweens::Scale(bubble->transform(), to, kBubbleIn);
}
}  // namespace

// --- the common part ---

void BehaviorBase::BaseInit(const BehaviorInfo& info) {
    // Read before Thing::Init. A scene taken from the pool still has its object, and its
    // RectTransform must not be added twice.
    const bool first = !mGO;
    Thing::Init(Vec3{});
    if (first) mGO->AddComponent<engine::RectTransform>();
    mGO->setName("Behavior| id: " + std::to_string(info.id));
    mGO->SetActive(true);
    GameController* gc = GameController::Peek();
    if (gc && gc->BehaviorPart) mGO->SetParent(gc->BehaviorPart, false);
    mTrans->setLocalPosition({});
    mTrans->setLocalScale({1, 1, 1});
    mCameraTransPosZ = gc ? gc->geometry().d : 10;
    const Vec2 confine = gc ? gc->ConfinePos() : Vec2{2.8125f, 5};
    fishConfinePosZ = -0.5f * mCameraTransPosZ;
    // Half the view's width and height per unit of depth. The fallback of 2.8125 by 5 at depth 10
    // gives 0.28125 and 0.5.
    mTanX = confine.x / mCameraTransPosZ;
    mTanY = confine.y / mCameraTransPosZ;
    mInfo = info;
    fishConfinePosY = mTanY * fishConfinePosZ;
    fishConfinePosX = mTanX * fishConfinePosZ;
}

void BehaviorBase::Init(const BehaviorInfo& info, const std::vector<std::any>&) {
    BaseInit(info);
}

// Screen positions run from 0 to 1, with (0, 0) at the lower left. With the fallback view and z =
// 0 the depth is -5 and the half sizes are 1.40625 and 2.5, so (0.5, 0.5) gives (0, 0, -5) and (1,
// 1) gives (1.40625, 2.5, -5). Each call also leaves that depth's limits in fishConfinePosX and
// fishConfinePosY.
Vec3 BehaviorBase::Get3DPosByScreenPos(float x, float y, float z) {
    const float depth = fishConfinePosZ + z;
    fishConfinePosX = mTanX * std::fabs(depth);
    fishConfinePosY = mTanY * std::fabs(depth);
    return {(2 * x - 1) * fishConfinePosX, (2 * y - 1) * fishConfinePosY, depth};
}

void BehaviorBase::Complete() {
    if (auto* director = BehaviorManager::Peek()) director->SetState(BehaviorManager::State::completed, 0);
}

void BehaviorBase::Stop() {
    // The run is ended and the fish let go first, since after Realse the object may be parked or
    // destroyed.
    RemoveAll();
    Realse();
}

void BehaviorBase::Realse() {
    auto* pools = PoolManager::Peek();
    if (pools && pools->CanPool(this))
        pools->Drop(this);
    else
        Destory();
}

void BehaviorBase::Destory() {
    OnDestroy();
}

// Clearing the alive flag tells a template load still in flight that there is nothing left to
// attach to.
void BehaviorBase::OnDestroy() {
    if (mIsDestroy) return;
    EndRun();
    *mAlive = false;
    Thing::OnDestroy();
}

void BehaviorBase::OnDropPool(IPool* pool) {
    ParkUnder(pool ? pool->GetPoolTrans() : nullptr);
}

void BehaviorBase::OnGetPool() {
    LeavePool();
    mPoolTimeAcc = 0;
}

// Replacing the token expires the weak pointers of an earlier run, so an old timeline can't
// continue into the new one. The stop listener belongs to the run and is dropped with it in
// EndRun.
std::weak_ptr<int> BehaviorBase::BeginRun() {
    mRun = std::make_shared<int>(0);
    if (auto* director = BehaviorManager::Peek())
        mStopToken = director->behaviorStopEvent.Add([this] { Stop(); });
    return mRun;
}

void BehaviorBase::EndRun() {
    mStopToken.Reset();
    mRun.reset();
    task = {};
}

void BehaviorBase::StartTimeline(engine::Task<> timeline) {
    task = std::move(timeline);
    if (mGO) task.BindTo(mGO);
}

// False means the run ended during the wait; the caller must return at once, because the fish and
// bubbles may already be released.
engine::Task<bool> BehaviorBase::Wait(std::weak_ptr<int> run, double seconds) {
    co_await engine::WaitSeconds(seconds);
    co_return !run.expired();
}

void BehaviorBase::FollowFish(GameObject* view, FishBase* fish) {
    if (!view || !fish || fish->isDestroyed()) return;
    SetRectPos(view, fish->BrainCanvasPoint().pos + Vec2{0, 100});
}

// Gives an inactive bubble under this scene's object, or null when the scene died during the load
// or the template is missing. Callers accept null and play on without a bubble.
engine::Task<GameObject*> BehaviorBase::MakeBubble() {
    // Taken before the await, because afterwards no member may be read until the scene is known to
    // be alive.
    const std::weak_ptr<bool> alive = mAlive;
    auto prefab = co_await engine::Resources::LoadAsync<engine::JsonAsset>(chatRes);
    auto a = alive.lock();
    if (!a || !*a || !mGO) co_return nullptr;
    GameObject* bubble = prefab ? engine::Template::Instantiate(*prefab, mGO) : nullptr;
    if (!bubble) {
        engine::Log::Error(std::string("behaviour: no bubble template ") + chatRes);
        co_return nullptr;
    }
    bubble->SetActive(false);
    co_return bubble;
}

engine::Text* BehaviorBase::ContentOf(GameObject* bubble) {
    GameObject* content = bubble ? bubble->FindChild("content") : nullptr;
    return content ? content->GetComponent<engine::Text>() : nullptr;
}

// Grows from the scale the bubble has now, so it pops in only if it was set to 0 before. On a
// bubble already at full size just the text changes.
void BehaviorBase::ShowBubble(GameObject* bubble, const std::string& text) {
    if (!bubble) return;
    if (engine::Text* t = ContentOf(bubble)) t->setText(text);
    bubble->SetActive(true);
    ScaleIn(bubble, 1);
}

// Blends from the fish's rotation to the direction of the point. The direction is worked out anew
// on each step, since a MoveTo may be carrying the fish along at the same time.
void BehaviorBase::TurnTo(FishBase* fish, Vec3 point, float time, float delay) {
    if (!fish || fish->isDestroyed()) return;
    engine::Handle<GameObject> root = fish->go();
    engine::Tweens::Number(0, 1, time,
                           [fish, root, point, from = std::optional<Quat>()](float k) mutable {
                               // The handle is tested first; the bare fish pointer may be read
                               // only while its object exists.
                               if (!root.get() || fish->isDestroyed()) return;
                               // Taken on the first step and not at the call, so a delayed turn
                               // starts from the rotation the fish has by then.
                               if (!from) from = fish->rotation();
                               const Vec3 way = point - fish->position();
                               if (way.Length() < 1e-5f) return;
                               fish->SetRotation(Quat::Slerp(*from, Quat::LookRotation(way), k));
                           })
        .SetDelay(delay)
        .SetTarget(fish->go());
}

// The world flag chooses the space of the point: a collider's target is in world space, while the
// scripted screen positions are used as local ones.
void BehaviorBase::MoveTo(FishBase* fish, Vec3 point, float time, float delay, bool world) {
    if (!fish || fish->isDestroyed() || !fish->trans()) return;
    (world ? engine::Tweens::Move(fish->trans(), point, time)
           : engine::Tweens::LocalMove(fish->trans(), point, time))
        .SetDelay(delay);
}

// --- one fish talks to itself ---

void BehaviorTalkMySelf::Init(const BehaviorInfo& info, const std::vector<std::any>& param) {
    BehaviorBase::Init(info, param);
    const auto free =
        BehaviorManager::Peek() ? BehaviorManager::Peek()->ChooseFish() : std::vector<FishBase*>{};
    // With no free fish the scene still runs its full time and completes.
    mFish = free.empty() ? nullptr : free.front();
    if (mFish) mFish->AddBehavior(this, false);
    StartTimeline(Run(BeginRun()));
    ScheduleUpdate(0.016f);
}

engine::Task<> BehaviorTalkMySelf::Run(std::weak_ptr<int> run) {
    if (!mVisualGo) {
        GameObject* bubble = co_await MakeBubble();
        // The scene may have been stopped while the template loaded, and then mVisualGo must not
        // be set for a run that is over.
        if (run.expired()) co_return;
        mVisualGo = bubble;
        mVisualTrans = bubble ? bubble->transform() : nullptr;
        // The press handler is added only when the bubble is made, so a reused scene doesn't
        // collect several and count one press more than once.
        if (auto* touch = dynamic_cast<BehaviorTouchBubble*>(this); touch && bubble) {
            auto* trigger = bubble->AddComponent<engine::EventTrigger>();
            Helper::AddTriggerEvent(trigger, static_cast<int>(engine::EventTrigger::Type::PointerDown),
                                    [touch](engine::PointerEventData&) { touch->OnBubbleDown(); });
        }
    }
    if (mVisualGo) {
        // Here the scene's own object follows the fish and the bubble stays at its origin; the
        // other talking scenes move each bubble by itself.
        mVisualTrans->setLocalPosition({});
        mVisualTrans->setLocalScale({0, 0, 0});
        mContent = ContentOf(mVisualGo);
        ShowBubble(mVisualGo, mInfo.contents.empty() ? std::string() : mInfo.contents[0]);
        FollowFish(mGO, mFish);
    }
    if (!co_await Wait(run, 5)) co_return;
    Complete();
}

void BehaviorTalkMySelf::Update(float) {
    if (mFish && !mFish->isDestroyed()) FollowFish(mGO, mFish);
}

// Undoes Init for the next use: the timeline ends, the bubble is hidden but kept, the fish is
// released and the update is taken off the schedule. The handler is built from the same object and
// method so that it can be matched.
void BehaviorTalkMySelf::RemoveAll() {
    EndRun();
    if (mVisualGo) {
        engine::Tweens::Kill(mVisualGo->transform());
        mVisualGo->SetActive(false);
    }
    if (mFish && !mFish->isDestroyed()) mFish->RemoveSelfBehavior();
    mFish = nullptr;
    if (auto* schedule = ScheduleManager::Peek())
        schedule->Off(ScheduleManager::ScheduleUpdateHandler(static_cast<Thing*>(this), &Thing::Update));
}

void BehaviorTouchBubble::Init(const BehaviorInfo& info, const std::vector<std::any>& param) {
    BehaviorTalkMySelf::Init(info, param);
}

void BehaviorTouchBubble::OnBubbleDown() {
    // One press, one point, one completion: a run that has ended pays nothing more.
    if (!running()) return;
    ++mTaps;
    // Ended before Complete, so the five-second timeline can't report a second completion.
    EndRun();
    if (auto* client = ClientManager::Peek()) client->AddExp(1);
    Complete();
}

// --- two fish chat ---

void BehaviorChat::Init(const BehaviorInfo& info, const std::vector<std::any>& param) {
    BehaviorBase::Init(info, param);
    const auto free =
        BehaviorManager::Peek() ? BehaviorManager::Peek()->ChooseFish() : std::vector<FishBase*>{};
    mFish1 = free.size() > 0 ? free[0] : nullptr;
    mFish2 = free.size() > 1 ? free[1] : nullptr;
    if (mFish1) mFish1->AddBehavior(this, false);
    if (mFish2) mFish2->AddBehavior(this, false);
    StartTimeline(Run(BeginRun()));
    ScheduleUpdate(0.016f);
}

// The first fish sets off and speaks at 0 s, the second sets off at 1 s and answers at 3 s, and
// the scene completes at 6 s. Bubbles are loaded only if a usable pair isn't there from an earlier
// run.
engine::Task<> BehaviorChat::Run(std::weak_ptr<int> run) {
    if (mViewList.size() < 2 || !mViewList[0] || !mViewList[1]) {
        mViewList.assign(2, nullptr);
        for (auto& view : mViewList) {
            view = co_await MakeBubble();
            if (run.expired()) co_return;
            if (view) ++mBubblesMade;
        }
    }
    for (size_t i = 0; i < mViewList.size(); ++i) {
        GameObject* view = mViewList[i];
        if (!view) continue;
        view->transform()->setLocalPosition({});
        view->transform()->setLocalScale({0, 0, 0});
        if (engine::Text* t = ContentOf(view)) t->setText(i < mInfo.contents.size() ? mInfo.contents[i] : "");
        view->SetActive(false);
    }
    constexpr float turn = 0.5f, move = 3;
    // The info must hold two positions, as at() throws otherwise. Missing lines of text are
    // tolerated and shown empty.
    const Vec3 p1 = Get3DPosByScreenPos(mInfo.pos.at(0)), p2 = Get3DPosByScreenPos(mInfo.pos.at(1));
    if (mFish1) {
        mFish1->AddBehavior(this, true);
        TurnTo(mFish1, p1, turn, 0);
        MoveTo(mFish1, p1, move, 0.8f * turn);
        // Steps overlap by a fifth so that the motion flows: the swim starts at 0.4 s, before the
        // first turn ends at 0.5 s, and this turn towards the partner starts at 0.4 + 2.4 = 2.8 s,
        // before the swim ends at 3.4 s.
        TurnTo(mFish1, p2, turn, 0.8f * turn + 0.8f * move);
    }
    ShowBubble(mViewList[0], mInfo.contents.empty() ? "" : mInfo.contents[0]);
    if (!co_await Wait(run, 1)) co_return;
    if (mFish2) {
        mFish2->AddBehavior(this, true);
        TurnTo(mFish2, p2, turn, 0);
        MoveTo(mFish2, p2, move, 0.8f * turn);
        TurnTo(mFish2, p1, turn, 0.8f * turn + 0.8f * move);
    }
    if (!co_await Wait(run, 2)) co_return;
    ShowBubble(mViewList[1], mInfo.contents.size() > 1 ? mInfo.contents[1] : "");
    if (!co_await Wait(run, 3)) co_return;
    Complete();
}

void BehaviorChat::Update(float) {
    if (!mFish1) return;
    if (mViewList.size() > 0) FollowFish(mViewList[0], mFish1);
    if (mViewList.size() > 1) FollowFish(mViewList[1], mFish2);
}

void BehaviorChat::RemoveAll() {
    EndRun();
    if (auto* schedule = ScheduleManager::Peek())
        schedule->Off(ScheduleManager::ScheduleUpdateHandler(static_cast<Thing*>(this), &Thing::Update));
    if (mFish1 && !mFish1->isDestroyed()) mFish1->RemoveSelfBehavior();
    if (mFish2 && !mFish2->isDestroyed()) mFish2->RemoveSelfBehavior();
    // The pointers are dropped because the fish may be destroyed before this scene is used again.
    mFish1 = mFish2 = nullptr;
    for (GameObject* view : mViewList)
        if (view) view->SetActive(false);
}

// --- one fish, two places, three lines ---

void BehaviorEvent1::Init(const BehaviorInfo& info, const std::vector<std::any>& param) {
    BehaviorBase::Init(info, param);
    const auto free =
        BehaviorManager::Peek() ? BehaviorManager::Peek()->ChooseFish() : std::vector<FishBase*>{};
    mFish1 = free.empty() ? nullptr : free.front();
    if (mFish1) mFish1->AddBehavior(this, false);
    StartTimeline(Run(BeginRun()));
    ScheduleUpdate(0.016f);
}

// The fish swims to the first place and speaks at 1 s. At 5 s the bubble shrinks and the fish
// leaves for the second place, where the other lines come at 7 s and 10 s; the scene completes at
// 13 s. The info must hold two positions and three lines, as at() throws otherwise.
engine::Task<> BehaviorEvent1::Run(std::weak_ptr<int> run) {
    if (mViewList.empty() || !mViewList[0]) {
        GameObject* view = co_await MakeBubble();
        if (run.expired()) co_return;
        mViewList.assign(1, view);
    }
    GameObject* bubble = mViewList[0];
    if (bubble) {
        bubble->transform()->setLocalPosition({});
        bubble->transform()->setLocalScale({0, 0, 0});
        if (engine::Text* t = ContentOf(bubble)) t->setText(mInfo.contents.at(0));
        bubble->SetActive(false);
    }
    constexpr float turn = 0.5f, move = 2;
    const Vec3 p1 = Get3DPosByScreenPos(mInfo.pos.at(0)), p2 = Get3DPosByScreenPos(mInfo.pos.at(1));
    const Vec3 mid = Get3DPosByScreenPos(0.5f, 0.5f, 0), corner = Get3DPosByScreenPos(0, 0, 0);
    if (mFish1) {
        mFish1->AddBehavior(this, true);
        TurnTo(mFish1, p1, turn, 0);
        MoveTo(mFish1, p1, move, 0.8f * turn);
        // The swim lasts from 0.4 to 2.4 s, so the turn to the middle begins during its last 0.4
        // s.
        TurnTo(mFish1, mid, turn, 2.0f);
    }
    if (!co_await Wait(run, 1)) co_return;
    ShowBubble(bubble, mInfo.contents.at(0));
    if (!co_await Wait(run, 4)) co_return;
    ScaleIn(bubble, 0);
    if (mFish1) {
        TurnTo(mFish1, p2, turn, 0);
        MoveTo(mFish1, p2, move, 0.8f * turn);
        TurnTo(mFish1, corner, turn, 2.0f);
    }
    if (!co_await Wait(run, 2)) co_return;
    ShowBubble(bubble, mInfo.contents.at(1));
    if (!co_await Wait(run, 3)) co_return;
    ShowBubble(bubble, mInfo.contents.at(2));
    if (!co_await Wait(run, 3)) co_return;
    Complete();
}

void BehaviorEvent1::Update(float) {
    if (mFish1 && !mViewList.empty()) FollowFish(mViewList[0], mFish1);
}

void BehaviorEvent1::RemoveAll() {
    EndRun();
    if (mFish1 && !mFish1->isDestroyed()) mFish1->RemoveSelfBehavior();
    mFish1 = nullptr;
    // Bubbles are only hidden, so the next run finds them in mViewList.
    for (GameObject* view : mViewList)
        if (view) view->SetActive(false);
    if (auto* schedule = ScheduleManager::Peek())
        schedule->Off(ScheduleManager::ScheduleUpdateHandler(static_cast<Thing*>(this), &Thing::Update));
}

// --- a fish looks at a new decoration ---

void BehaviorNewEvent::Init(const BehaviorInfo& info, const std::vector<std::any>& param) {
    BehaviorBase::Init(info, param);
    const auto free =
        BehaviorManager::Peek() ? BehaviorManager::Peek()->ChooseFish() : std::vector<FishBase*>{};
    mFish = free.empty() ? nullptr : free.front();
    mPos = {};
    // The event carries the decoration's ArchitectureCollider pointer as its first parameter. The
    // pointer form of any_cast gives null for another type instead of throwing, and the scene then
    // heads for mPos.
    ArchitectureCollider* const* collider =
        param.empty() ? nullptr : std::any_cast<ArchitectureCollider*>(&param[0]);
    mArchitectureCollider = collider ? *collider : nullptr;
    StartTimeline(Run(BeginRun()));
}

engine::Task<> BehaviorNewEvent::Run(std::weak_ptr<int> run) {
    // As long as the decoration's fall, so the fish sets off when it has about landed.
    if (!co_await Wait(run, 2)) co_return;
    float d = 0;
    if (mFish && !mFish->isDestroyed()) {
        mFish->AddBehavior(this, true);
        // The swim takes the fish's distance from the middle of the tank, wherever the decoration is.
        d = (mFish->position() - mPos).Length();
        ArchitectureCollider* collider = mArchitectureCollider.get();
        // Read after the wait through the handle, since the decoration may have been removed
        // meanwhile. The target lies on the fish's side of it, at its radius.
        const Vec3 target = collider ? collider->GetNewEventPos(mFish->position()) : mPos;
        if (AnimFlag* anim = mFish->animFlag()) anim->SetSpeed(0.5f);
        TurnTo(mFish, target, 0.3f, 0);
        // The distance serves as the duration in seconds: a fish 3 units from the middle swims for
        // 3 s, and the scene completes at 2 + 3 + 2 = 7 s. Without a fish d stays 0 and it
        // completes after 4 s.
        MoveTo(mFish, target, d, 0, true);
    }
    if (!co_await Wait(run, d + 2)) co_return;
    Complete();
}

// This scene has no bubble and schedules no update, so only the run and the fish need releasing.
void BehaviorNewEvent::RemoveAll() {
    EndRun();
    if (mFish && !mFish->isDestroyed()) mFish->RemoveSelfBehavior();
    mFish = nullptr;
}
