/*
 * Runs one feeding from the drop's making to its return to the pool. CreateInstance takes a parked
 * drop or makes one, and Init waits, builds fresh pellets, announces them to the listeners and
 * puts Update on the schedule. From there a drop ends by time, through FadeFeed, or because no
 * pellet is left active; both ways meet in Realse, which mEnded lets run once per drop. The waits
 * in Init and FadeFeed can outlast the object, so they test the mPoolAlive token before touching a
 * member again.
 */
#include "aquarium/FishFoodBase.h"

#include "aquarium/BehaviorManager.h"
#include "aquarium/GameController.h"
#include "engine/Fades.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Random.h"
#include "engine/RectTransform.h"
#include "engine/Renderer.h"
#include "engine/Resources.h"
#include "engine/Template.h"
#include "engine/Tween.h"
#include "framework/Helper.h"
#include "framework/ScheduleManager.h"
#include "framework/Utils.h"

using engine::GameObject;
using engine::Vec3;

engine::Task<void> FishFoodBase::CreateInstance(std::optional<float> dropX) {
    FishFoodBase* food = nullptr;
    if (auto* pools = PoolManager::Peek())
        food = dynamic_cast<FishFoodBase*>(pools->Get(PoolType::food, kPoolKey));
    if (!food) {
        food = Thing::Create<FishFoodBase>();
        ++sMade;
    }
    engine::Task<bool> init = food->Init(dropX);
    if (food->go()) init.BindTo(food->go());
    co_await init;
}

engine::Task<bool> FishFoodBase::Init(std::optional<float> dropX) {
    GameController* gc = GameController::Peek();
    Thing::Init(Vec3{});
    // A reused drop still carries true from its last Realse, and would then neither step nor end.
    mEnded = false;
    mGO->setName("Food| uid: " + std::to_string(mUID));
    if (gc && gc->architecturePart) mGO->SetParent(gc->architecturePart, false);
    mGO->setLayer(Define::FoodLayer);
    mInitPos = {dropX ? *dropX : engine::Random::Range(-1.0f, 1.0f), 3.5f, -3.3f};
    if (gc && gc->fishFeedPart) {
        if (auto* rt = gc->fishFeedPart->GetComponent<engine::RectTransform>())
            rt->setAnchoredPosition(Helper::GetScreenPosBy3DPos(mInitPos));
        gc->fishFeedPart->SetActive(true);
    }
    // The drop is parked hidden; it shows once its pellets are set.
    mGO->SetActive(false);
    // The drop may be freed while this waits: the flag goes with it.
    const std::weak_ptr<bool> alive = mPoolAlive;
    auto gone = [&alive] {
        auto a = alive.lock();
        return !a || !*a;
    };
    co_await engine::WaitSeconds(0.5);
    if (gone()) co_return false;
    auto prefab = co_await engine::Resources::LoadAsync<engine::JsonAsset>(kFoodPrefab);
    if (gone()) co_return false;
    // A reused drop throws away what was left of its last pellets.
    if (mVisualGo) GameObject::Destroy(mVisualGo);
    mVisualGo = prefab ? engine::Template::Instantiate(*prefab, mGO) : nullptr;
    // Without the template an empty object stands in: it has no children, so PelletCount is 0 and
    // the first Update ends the drop in the normal way.
    if (!mVisualGo) {
        engine::Log::Error(std::string("food: no template ") + kFoodPrefab);
        mVisualGo = GameObject::Create("FoodPrefab", mGO);
    }
    mVisualTrans = mVisualGo->transform();
    mVisualTrans->setLocalPosition({});
    Helper::SetLayerToAll(mVisualTrans, Define::FoodLayer);
    SetUpPellets();
    mTrans->setLocalScale({1, 1, 1});
    mTrans->setPosition(mInitPos);
    // Counted from the moment the pellets show, so the wait and the load above take nothing from
    // the drop's life.
    mTimer = 0;
    mGO->SetActive(true);
    // PelletCount goes by the active flag, so the pellets have to be active before the first
    // Update, or the drop would end too early.
    for (size_t i = 0; i < mVisualGo->childCount(); ++i) {
        GameObject* pellet = mVisualGo->child(i);
        pellet->SetActive(true);
        if (auto* sprite = pellet->GetComponent<engine::SpriteRenderer>())
            sprite->setColor(engine::Color::White());
    }
    feetFishEvent.Raise(mInitPos);
    ScheduleUpdate(0.016f);
    co_return true;
}

// Lets each pellet fall from its template place to 1 to 2 units lower in half a second, with up to
// 0.15 of sideways scatter: one at local y 0 stops between -2 and -1.
void FishFoodBase::SetUpPellets() {
    for (size_t i = 0; i < mVisualGo->childCount(); ++i) {
        GameObject* pellet = mVisualGo->child(i);
        engine::Transform* t = pellet->transform();
        const Vec3 p = t->localPosition();
        const Vec3 fallen{engine::Random::Range(p.x - 0.15f, p.x + 0.15f),
                          engine::Random::Range(p.y - 2, p.y - 1), p.z};
        // The callback runs later, when the pellet may already be destroyed, so it holds a handle
        // it can test and not a bare pointer.
        const engine::Handle<GameObject> handle = pellet;
        engine::Tweens::LocalMove(t, fallen, 0.5f).OnComplete([handle, fallen] {
            GameObject* g = handle.get();
            if (!g) return;
            engine::Transform* tt = g->transform();
            engine::Tweens::Kill(tt);
            // Then a slow drift outwards and down, for longer than the drop lives.
            const Vec3 drift{35 * fallen.x, 5 * fallen.y, engine::Random::Range(fallen.z + 1, fallen.z + 5)};
            engine::Tweens::LocalMove(tt, drift, 50);
            if (auto* box = g->GetComponent<engine::BoxCollider>()) box->setEnabled(true);
        });
    }
}

int FishFoodBase::PelletCount() const {
    int n = 0;
    if (mVisualGo)
        for (size_t i = 0; i < mVisualGo->childCount(); ++i) n += mVisualGo->child(i)->activeSelf() ? 1 : 0;
    return n;
}

void FishFoodBase::Update(float deltaTime) {
    if (mIsDestroy || mEnded) return;
    mTimer += deltaTime;
    if (mTimer >= mRealseTime) {
        engine::Task<> fade = FadeFeed();
        if (mGO) fade.BindTo(mGO);
        return;
    }
    if (PelletCount() == 0) Realse();
}

engine::Task<> FishFoodBase::FadeFeed() {
    // mTimer stays past its limit, so another Update during the fade would start a second one.
    if (auto* schedule = ScheduleManager::Peek())
        schedule->Off(ScheduleManager::ScheduleUpdateHandler(static_cast<Thing*>(this), &Thing::Update));
    if (mVisualGo)
        for (size_t i = 0; i < mVisualGo->childCount(); ++i) {
            GameObject* pellet = mVisualGo->child(i);
            if (!pellet->activeSelf()) continue;
            if (auto* sprite = pellet->GetComponent<engine::SpriteRenderer>())
                engine::ColorTo(sprite, engine::Color{1, 1, 1, 0}, 0.5f);
        }
    const std::weak_ptr<bool> alive = mPoolAlive;
    co_await engine::WaitSeconds(0.5);
    if (auto a = alive.lock(); a && *a) Realse();
}

void FishFoodBase::Realse() {
    if (mEnded) return;
    // Set before the events go out, so a listener that calls back into Realse returns at once.
    mEnded = true;
    if (auto* schedule = ScheduleManager::Peek())
        schedule->Off(ScheduleManager::ScheduleUpdateHandler(static_cast<Thing*>(this), &Thing::Update));
    feetFishFinishEvent.Raise();
    if (auto* director = BehaviorManager::Peek()) director->SetState(BehaviorManager::State::prepare, 0);
    if (GameController* gc = GameController::Peek(); gc && gc->fishFeedPart)
        gc->fishFeedPart->SetActive(false);
    // Parking comes last, after the listeners and the director have heard of the end; without a
    // pool that takes it, the drop is destroyed.
    auto* pools = PoolManager::Peek();
    if (pools && pools->CanPool(this))
        pools->Drop(this);
    else
        OnDestroy();
}

void FishFoodBase::OnDropPool(IPool* pool) {
    ParkUnder(pool ? pool->GetPoolTrans() : nullptr);
}

void FishFoodBase::OnGetPool() {
    LeavePool();
    mPoolTimeAcc = 0;
}

// Clears the token before the base class tears the object down, so a wait in Init or FadeFeed that
// resumes afterwards stops at its check.
void FishFoodBase::OnDestroy() {
    if (mIsDestroy) return;
    *mPoolAlive = false;
    Thing::OnDestroy();
}
