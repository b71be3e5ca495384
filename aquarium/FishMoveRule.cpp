/*
 * Steers fish through the tank, one at a time and as a shoal. A rule picks a target, hands the
 * distance and time to the SpeedFlag and the direction to the RotateFlag, and each Move then
 * carries the fish along its current facing. A finished swim, an obstacle ahead or a step out of
 * the box leads to StartAction, which puts the fish back in wander. The manager works from outside
 * the rules: CheckArea only changes target areas, while the deal's loop slides fish across with
 * tweens and marks them through IsTweenComplete.
 */
#include "aquarium/FishMoveRule.h"

#include <algorithm>
#include <cmath>

#include "aquarium/FishBase.h"
#include "aquarium/FishEatFlag.h"
#include "aquarium/GameController.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/TimedTasks.h"
#include "engine/Tween.h"
#include "framework/ScheduleManager.h"
#include "framework/Utils.h"

using engine::Vec2;
using engine::Vec3;

namespace {

using Handler = ScheduleManager::ScheduleUpdateHandler;

// A gate that closes when a check fires and opens again a second later.
void ReopenLater(FishBase* fish, const char* name, bool* gate) {
    auto* schedule = ScheduleManager::Instance();
    if (!schedule || !fish->go()) {
        *gate = true;
        return;
    }
    Handler h(fish->go(), name, [gate](float) { *gate = true; });
    schedule->Off(h);
    schedule->Once(1, h);
}

bool Moving(eFishState s) {
    return s == eFishState::wander || s == eFishState::enter || s == eFishState::createFish;
}

}  // namespace

FishMoveRule::FishMoveRule(FishBase* fish) : mFishBase(fish) {
    if (fish) mGeometry = fish->geometry();
    SetTargetArea(TankArea::Bottom);
}

// Takes effect with the next target choice; a swim under way keeps its target. An area outside the
// three is stored, but the depth range stays that of the last known one.
void FishMoveRule::SetTargetArea(int area) {
    mTargetArea = area;
    if (area == TankArea::Bottom || area == TankArea::Top || area == TankArea::Back)
        mAreaPosZ = mGeometry.AreaDepth(area);
}

int FishMoveRule::GetCurArea() {
    curArea = TankGeometry::AreaAt(mFishBase->position());
    return curArea;
}

void FishMoveRule::ChangeArea() {
    switch (mTargetArea) {
        case TankArea::Bottom:
            SetTargetArea(TankArea::Top);
            break;
        case TankArea::Top:
            SetTargetArea(engine::Random::Range(0, 2) == 1 ? TankArea::Back : TankArea::Bottom);
            break;
        default:
            SetTargetArea(TankArea::Top);
            break;
    }
}

Vec3 FishMoveRule::GetTargetPos(bool isForceForward, Vec3 targetPos) {
    if (!mFishBase || mFishBase->isDestroyed()) return {};
    if (!(targetPos == Vec3{})) return targetPos;
    const Vec3 at = mFishBase->position();
    if (mFishBase->State() == eFishState::wander) {
        mArea = GetCurArea();
        if (mArea == TankArea::Bottom || isForceForward) {
            // With the usual rate of 6 this draws 0 to 5 and hits once in six; a rate set to 1
            // always draws 0 and makes the trip certain. The rate goes back to 6 below, so a
            // changed rate lasts for one trip to the glass.
            const bool draw = engine::Random::Range(0, mForwardPlayerRate) == 0;
            if (draw || isForceForward) {
                // A hungry fish coming to the glass shows its hunger frame.
                if (mForwardPlayerRate != 1) {
                    const bool refresh = !isForceForward || engine::Random::Range(0, mForwardPlayerRate) == 0;
                    if (refresh && mFishBase->fishEatFlag()) mFishBase->fishEatFlag()->RefreshHungerFrame();
                }
                mForwardPlayerRate = kForwardPlayerRate;
                const Vec3 glass{at.x, at.y, mGeometry.zFront()};
                GetTargetToSwimming(glass);
                return glass;
            }
        }
    }
    // Depth comes first, since the area's height range and the tank's half width both depend on
    // it.
    const float z = engine::Random::Range(mAreaPosZ.x, mAreaPosZ.y);
    mArea = mTargetArea;
    const Vec2 heights = mGeometry.AreaHeight(mArea, z);
    const float y = engine::Random::Range(heights.x, heights.y);
    const float w = mGeometry.W(z);
    // A shoal under 4 stays a unit inside the walls, a larger one may aim past them. With W(z) = 5
    // that is -4 to 4 against -7 to 7; InTank refuses x beyond 5.5, so a swim to a far target is
    // cut short at the edge by StartAction.
    const float x = FishBase::fishDict.size() < 4 ? engine::Random::Range(1 - w, w - 1)
                                                  : engine::Random::Range(-2 - w, w + 2);
    const Vec3 target{x, y, z};
    GetTargetToSwimming(target);
    return target;
}

void FishMoveRule::GetTargetToSwimming(Vec3 target) {
    if (!mFishBase || mFishBase->isDestroyed()) return;
    mTarPos = target;
    const Vec3 way = target - mFishBase->position();
    const float distance = way.Length();
    // A target where the fish already is has no direction: the turn keeps the facing.
    mTarDir = distance > 1e-6f ? way / distance : Vec3{};
    const bool entering = mFishBase->State() == eFishState::enter;
    // Entering fish ask for an average speed of 1, others for 1 down to a sixth: a distance of 4
    // is planned for 4 s on entering, else for 4 to 24 s.
    mTarTime = entering ? distance : engine::Random::Range(distance, 6 * distance);
    mTarSpeed = 1;
    mIsRotate = true;
    SpeedFlag* speed = mFishBase->speedFlag();
    speed->SetVarMinSpeed(mTarSpeed);
    speed->SetVarSpeedConfig(entering ? 0.1f : 0.5f, 0.25f);
    speed->StartVarSpeed(distance, mTarTime, [this] { StartAction(); });
    // Longer swims turn at a higher rate, up to 1 from 8 s on: 4 s gives 0.5. mIsInTank is set
    // when the fish got below the front floor, and the rate of 5 then brings it round quickly.
    const float rate = mIsInTank ? 5 : std::min(mTarTime / 8, 1.0f);
    mFishBase->rotateFlag()->SetRotate(rate, mTarDir, [this] { mIsRotate = false; });
}

void FishMoveRule::StartAction() {
    if (!mFishBase || mFishBase->isDestroyed() || mFishBase->State() == eFishState::exit) return;
    // Both callbacks go before the state changes: the old swim must not report again, and
    // callbacks of a swim started inside SetState must not be wiped.
    mFishBase->speedFlag()->RemoveCallback();
    mFishBase->rotateFlag()->RemoveCallback();
    mFishBase->SetState(eFishState::wander);
}

void FishMoveRule::ToMoveByTargetPos(Vec3 targetPos, float mulSpeed, float timer, float rotateSpeed,
                                     Action action, Action rotateAction, float curSpeed, float minSpeed) {
    if (!mFishBase || mFishBase->isDestroyed()) return;
    if (mFishBase->trans()) engine::Tweens::Kill(mFishBase->trans());
    mTarTime = timer;
    mTarPos = targetPos;
    const Vec3 way = targetPos - mFishBase->position();
    const float distance = way.Length();
    mTarDir = distance > 1e-6f ? way / distance : Vec3{};
    mIsRotate = true;
    mTarSpeed = minSpeed;
    SpeedFlag* speed = mFishBase->speedFlag();
    speed->SetCurSpeed(curSpeed);
    speed->SetVarMinSpeed(minSpeed);
    speed->SetVarSpeedConfig(0, mulSpeed);
    speed->StartVarSpeed(distance, timer, std::move(action));
    mFishBase->rotateFlag()->SetRotate(rotateSpeed, mTarDir, [this, rotateAction] {
        mIsRotate = false;
        if (rotateAction) rotateAction();
    });
    mFishBase->setState(eFishState::createFish);
}

void FishMoveRule::AddSpeed() {
    if (mAddSpeedTimer == 6) mIsAddSpeed = true;
}

void FishMoveRule::RemoveAddSpeed() {
    mIsAddSpeed = false;
    mAddSpeedTimer = 6;
}

Vec3 FishMoveRule::LockPos(Vec3 proposed) const {
    const Vec3 now = mFishBase->position();
    return {lockPosArr[0] ? now.x : proposed.x, lockPosArr[1] ? now.y : proposed.y,
            lockPosArr[2] ? now.z : proposed.z};
}

void FishMoveRule::Update(float delta) {
    if (!mFishBase || mFishBase->isDestroyed() || !Moving(mFishBase->State())) return;
    Move(delta);
    if (mIsAddSpeed) {
        // Extra steps per tick, shrinking as the timer runs down by 0.1: 6 at first, 5 once it is
        // at 5, 1 near the end, so a burst lasts about 60 ticks. Each pass tests the state again
        // because Move can end the swim or lose the fish.
        const int extra = static_cast<int>(std::ceil(mAddSpeedTimer));
        for (int i = 0; i < extra && !mFishBase->isDestroyed() && Moving(mFishBase->State()); ++i)
            Move(delta);
        mAddSpeedTimer -= 0.1f;
        if (mAddSpeedTimer <= 0) RemoveAddSpeed();
    }
}

void FishMoveRule::Move(float delta) {
    SpeedFlag* speed = mFishBase->speedFlag();
    speed->Update(delta);
    if (mFishBase->isDestroyed()) return;
    mFishBase->rotateFlag()->Update(delta);
    if (mFishBase->isDestroyed()) return;
    const float s = speed->CurSpeed();
    // The step follows the facing, not mTarDir, so the fish swims a curve until its turn is done.
    const Vec3 next = mFishBase->position() + mFishBase->forward() * (s * delta);
    if (s < 0 || !std::isfinite(s)) {
        engine::Log::Info("mFishBase.speedFlag: " + speed->ToString());
        speed->SetCurSpeed(0);
        StartAction();
    } else if (!CheckFishTrigger() && InTank(next)) {
        mFishBase->SetPosition(LockPos(next));
        if (AnimFlag* anim = mFishBase->animFlag()) {
            anim->SetSpeed(s);
            anim->Update(engine::Time::deltaTime());
        }
    } else {
        StartAction();
    }
    // Runs after refused steps too, so a fish that is already outside gets pulled back.
    if (!mFishBase->isDestroyed()) CheckBottomTank(mFishBase->position());
}

// Looks 2 units ahead along the facing; entering fish are exempt. The first hit that leads to a
// live Thing counts, and the check then rests for a second so the fish can turn away without being
// stopped on every tick.
bool FishMoveRule::CheckFishTrigger() {
    if (!mIsCanCheckCollider || mFishBase->State() == eFishState::enter) return false;
    const auto hits = engine::Physics::RaycastAll(mFishBase->position(), mFishBase->forward(), 2,
                                                  Define::FishAndArchitecutLayerMask);
    for (const engine::RaycastHit& hit : hits) {
        engine::GameObject* go = hit.collider->gameObject();
        // A decoration's collider sits on its root's child, a fish's on the model under "MiddleGo".
        engine::GameObject* owner = go->layer() == Define::ArchitectureLayer ? go->parent()
                                    : go->parent()                           ? go->parent()->parent()
                                                                             : nullptr;
        if (!owner) continue;
        Thing* thing = Thing::GetThingByUID(owner->instanceId());
        if (!thing || thing->isDestroyed()) continue;
        mIsCanCheckCollider = false;
        ReopenLater(mFishBase, "FishMoveRule.collider", &mIsCanCheckCollider);
        return true;
    }
    return false;
}

bool FishMoveRule::InTank(Vec3 next) {
    const eFishState s = mFishBase->State();
    // Other states, such as the scripted createFish swim, skip these limits, and so does a fish
    // refused within the last second, which needs time to get back; CheckBottomTank still holds
    // both.
    if (!((s == eFishState::wander || s == eFishState::enter) && mIsCanCheckTank)) return true;
    bool ok = true;
    const float z = next.z;
    if (z <= mGeometry.zFront() || z >= mGeometry.zBack()) {
        ok = false;
    } else if (next.x < -0.5f - mGeometry.W(z) || next.x > mGeometry.W(z) + 0.5f) {
        ok = false;
    } else if (z > 0) {
        ok = next.y >= mGeometry.BackFloorY(z) + 0.1f;
    } else if (mGeometry.FrontFloorY(z) + 0.2f > mFishBase->position().y) {
        // Under the front floor: slow, and turn fast to the next target.
        SpeedFlag* speed = mFishBase->speedFlag();
        speed->SetCurSpeed(std::min(speed->CurSpeed(), 1.0f));
        mIsInTank = true;
        ok = false;
    }
    if (ok) {
        mIsInTank = false;
        mIsInBottom = false;
    } else {
        mIsCanCheckTank = false;
        ReopenLater(mFishBase, "FishMoveRule.tank", &mIsCanCheckTank);
    }
    return ok;
}

void FishMoveRule::CheckBottomTank(Vec3 pos) {
    Vec3 p = pos;
    p.z = std::clamp(p.z, mGeometry.zFront(), mGeometry.zBack());
    const float w = mGeometry.W(p.z);
    // Half a unit wider than InTank's side limit: with W = 5, InTank refuses beyond 5.5 and this
    // pulls back from beyond 6. It catches fish that InTank is letting through at the time.
    if (p.x < -1 - w || p.x > w + 1) {
        p.x = std::clamp(p.x, -1 - w, w + 1);
        mFishBase->speedFlag()->SetCurSpeed(1);
    }
    const float floor = p.z > 0 ? mGeometry.BackFloorY(p.z) + 0.1f : mGeometry.FrontFloorY(p.z) + 0.1f;
    p.y = std::max(p.y, floor);
    if (!(p == pos)) mFishBase->SetPosition(p);
}

// --- the shoal ---

namespace {
int gRunningLoops = 0;
// Counts a loop for as long as its coroutine frame lives, so the count also falls when a frame is
// destroyed in the middle of a wait.
struct LoopCount {
    LoopCount() { ++gRunningLoops; }
    ~LoopCount() { --gRunningLoops; }
    LoopCount(const LoopCount&) = delete;
    LoopCount& operator=(const LoopCount&) = delete;
};
}  // namespace

engine::Task<bool> FishMoveRuleManager::Init() {
    if (auto* gc = GameController::Peek()) mGeometry = gc->geometry();
    co_return true;
}

std::vector<std::pair<size_t, int>> FishMoveRuleManager::AreaBalance(const std::vector<int>& targetAreas) {
    std::vector<size_t> bottom, top, back;
    for (size_t i = 0; i < targetAreas.size(); ++i) {
        if (targetAreas[i] == TankArea::Bottom) bottom.push_back(i);
        if (targetAreas[i] == TankArea::Top) top.push_back(i);
        if (targetAreas[i] == TankArea::Back) back.push_back(i);
    }
    std::vector<std::pair<size_t, int>> moves;
    const size_t n = bottom.size() + top.size() + back.size();
    if (n == 0) return moves;
    auto pick = [](const std::vector<size_t>& group) {
        return group[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(group.size())))];
    };
    const float bShare = static_cast<float>(bottom.size()) / static_cast<float>(n);
    // Bottom is short when it has at most 5 fish and either the whole shoal is that small or under
    // 40 percent are there. With 3 bottom, 2 top and 5 back the share is 0.3, so one top fish goes
    // down. A back fish goes to the top, not straight to the bottom.
    if (bottom.size() <= 5 && (n <= 5 || bShare < 0.4f)) {
        if (!top.empty())
            moves.emplace_back(pick(top), TankArea::Bottom);
        else if (!back.empty())
            moves.emplace_back(pick(back), TankArea::Top);
        return moves;
    }
    // Bottom holds at least one fish here, as an empty one has a share of 0 and returned above, so
    // pick has something to draw from. With 6 bottom, 2 top and 2 back, one goes from bottom to
    // top and one from top to back.
    moves.emplace_back(pick(bottom), TankArea::Top);
    if (static_cast<float>(back.size()) / static_cast<float>(n) >= 0.6f)
        moves.emplace_back(pick(back), TankArea::Top);
    else if (!top.empty())
        moves.emplace_back(pick(top), TankArea::Back);
    return moves;
}

void FishMoveRuleManager::CheckArea(float) {
    if (FishBase::fishDict.empty()) return;
    std::vector<FishBase*> fish;
    std::vector<int> areas;
    for (auto& [uid, f] : FishBase::fishDict) {
        fish.push_back(f);
        areas.push_back(f->fishMoveRule()->GetTargetArea());
    }
    for (auto [index, area] : AreaBalance(areas)) fish[index]->fishMoveRule()->SetTargetArea(area);
}

int FishMoveRuleManager::RunningLoops() {
    return gRunningLoops;
}

void FishMoveRuleManager::StartGamingMove() {
    mIsFishGamingMove = true;
    // A flag left false by an earlier deal would keep its fish out of the loop.
    for (auto& [uid, f] : FishBase::fishDict) f->fishMoveRule()->IsTweenComplete = true;
    // A loop still waiting from an earlier start ends here, so only this one runs.
    engine::TimedTasks::Stop(kGamingMoveTag);
    engine::TimedTasks::Run(FishGamingMove(), kGamingMoveTag, this);
}

void FishMoveRuleManager::StopGamingMove() {
    mIsFishGamingMove = false;
    engine::TimedTasks::Stop(kGamingMoveTag);
}

engine::Task<> FishMoveRuleManager::FishGamingMove() {
    LoopCount running;
    co_await engine::WaitSeconds(1);
    while (mIsFishGamingMove) {
        // Each pass walks a copy of the uids: fish bought or sold while it waits change nothing here.
        std::vector<int> uids;
        for (auto& [uid, f] : FishBase::fishDict) uids.push_back(uid);
        if (uids.empty()) {
            // Waits even with no fish, or the loop would spin without ever giving way.
            co_await engine::WaitSeconds(engine::Random::Range(3.0f, 5.0f));
            continue;
        }
        for (int uid : uids) {
            if (!mIsFishGamingMove) co_return;
            auto it = FishBase::fishDict.find(uid);
            if (it != FishBase::fishDict.end() && !it->second->isDestroyed() &&
                it->second->fishMoveRule()->IsTweenComplete)
                InGameMove(it->second);
            // The wait follows skipped fish too. A crossing lasts 10 to 20 s, so a small shoal
            // comes round again before it ends, and IsTweenComplete holds the fish back.
            co_await engine::WaitSeconds(engine::Random::Range(3.0f, 5.0f));
            if (!mIsFishGamingMove) co_return;
        }
    }
}

void FishMoveRuleManager::InGameMove(FishBase* fish) {
    if (!fish || fish->isDestroyed() || !fish->trans()) return;
    const TankGeometry& g = fish->geometry();
    const float z = engine::Random::Range(0.2f, 4.5f);
    const float r = engine::Random::Range(-1.0f, 0.0f);
    const float y = engine::Random::Range(g.H(z) * r, 0.0f);
    float start, end, yaw;
    // With W(z) = 5 a fish right of the middle starts at 5.5 and ends at -6; the other case
    // mirrors it.
    if (fish->position().x > 0) {
        start = g.W(z) + 0.5f;
        end = -1 - g.W(z);
        yaw = -90;
    } else {
        start = -0.5f - g.W(z);
        end = g.W(z) + 1;
        yaw = 90;
    }
    fish->SetRotation(engine::Quat::Euler({0, yaw, 0}));
    const float duration = engine::Random::Range(10.0f, 20.0f);
    // Clip speed follows the crossing's speed: 11.5 units in 10 s give 0.92, in 20 s 0.46. The
    // linear ease below keeps that one value right for the whole way.
    if (AnimFlag* anim = fish->animFlag()) anim->SetSpeedForce(std::fabs(end - start) / duration / 1.25f);
    fish->SetPosition({start, y, z});
    FishMoveRule* rule = fish->fishMoveRule();
    rule->IsTweenComplete = false;
    engine::Tweens::MoveX(fish->trans(), end, duration).SetEase(engine::Ease::Linear).OnComplete([rule] {
        rule->IsTweenComplete = true;
    });
}
