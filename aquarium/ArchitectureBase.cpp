/*
 * Places a tank's decorations, stores the player's edits to them and makes fish react to their
 * trigger boxes. CreateInstance makes the object; Init then loads its model, enters it in allList,
 * positions it and measures its box. The edit buttons work on the transform, the local copy of the
 * record and, through Record, the client's own entry, which is then saved. ArchitectureCollider
 * compares a fish's place and heading with the measured box and locks or unlocks its FishMoveRule.
 * Those measures are a snapshot, so Measure must run again once a decoration has moved.
 */
#include "aquarium/ArchitectureBase.h"

#include <algorithm>
#include <cmath>

#include "aquarium/FishMoveRule.h"
#include "aquarium/GameController.h"
#include "aquarium/TankDecorations.h"
#include "data/ClientManager.h"
#include "engine/Fades.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "framework/EventManager.h"
#include "framework/Helper.h"
#include "framework/Utils.h"

using engine::GameObject;
using engine::Vec3;

// --- the trigger box ---

void ArchitectureCollider::Measure() {
    // The box is looked up once and kept; a model without one keeps its earlier measures.
    if (!mBoxCollider) mBoxCollider = gameObject()->GetComponent<engine::BoxCollider>();
    if (!mBoxCollider) return;
    const Vec3 scale = transform()->localScale();
    mColliderSize = {mBoxCollider->size.x * scale.x, mBoxCollider->size.y * scale.y,
                     mBoxCollider->size.z * scale.z};
    // The box's centre: the model stands on its place, the box sits over it.
    mCentre = transform()->WorldMatrix().MultiplyPoint(mBoxCollider->center);
    mMinPos = mCentre - mColliderSize;
    mMaxPos = mCentre + mColliderSize;
    radius = mColliderSize.x * 0.5f;
}

// Scales the way from the centre to the fish down or up to the radius. With the centre at the
// origin, radius 2 and a fish at (0, 3, 4), the length is 5 and the point is (0, 1.2, 1.6). A fish
// right at the centre gives no direction and would divide by zero, so it gets the point on the +x
// side.
Vec3 ArchitectureCollider::GetNewEventPos(Vec3 fishPos) const {
    const Vec3 way = fishPos - mCentre;
    const float length = way.Length();
    if (length < 1e-6f) return mCentre + Vec3{radius, 0, 0};
    return mCentre + way * (radius / length);
}

// The collider that touches the box sits two levels below the fish's root object, and fishDict is
// keyed by the root's instance id. Null means it is not a registered fish.
FishBase* ArchitectureCollider::FishOf(engine::Collider& other) {
    GameObject* go = other.gameObject();
    if (go->layer() != Define::FishLayer) return nullptr;
    GameObject* root = go->parent() ? go->parent()->parent() : nullptr;
    if (!root) return nullptr;
    auto it = FishBase::fishDict.find(root->instanceId());
    return it == FishBase::fishDict.end() ? nullptr : it->second;
}

void ArchitectureCollider::OnTriggerEnter(engine::Collider& other) {
    GameController* gc = GameController::Peek();
    if (gc && gc->IsGame) return;
    FishBase* fish = FishOf(other);
    if (!fish || !fish->fishMoveRule()) return;
    FishMoveRule* rule = fish->fishMoveRule();
    const float L = fish->colliderSize().z;
    const Vec3 p = fish->position(), f = fish->forward();
    // The nose is half a body length ahead of the position, and 0.3 of overlap is still taken as
    // arriving from outside. A fish 2 long at z = -5 heading towards +z has its nose at -4, so it
    // locks Z when the box begins at -4.3 or further on. Z is tested before Y, and Y before X, so
    // only one axis is locked per entry.
    if ((f.z > 0 && p.z + L / 2 - 0.3f <= mMinPos.z) || (f.z <= 0 && p.z - L / 2 + 0.3f >= mMaxPos.z)) {
        rule->LockPosZ();
    } else if (f.y < 0 && p.y - L / 2 + 0.3f >= mMaxPos.y) {
        rule->LockPosY();
    } else if (f.x > 0) {
        if (p.x + L / 2 - 0.3f <= mMinPos.x)
            rule->LockPosX();
        else
            rule->UnlockPos();
    } else {
        if (p.x - L / 2 + 0.3f >= mMaxPos.x)
            rule->LockPosX();
        else
            rule->UnlockPos();
    }
}

void ArchitectureCollider::OnTriggerExit(engine::Collider& other) {
    // There is no IsGame test here, so a fish that was locked before a game began is still
    // released when it leaves.
    if (FishBase* fish = FishOf(other); fish && fish->fishMoveRule()) fish->fishMoveRule()->UnlockPos();
}

// --- the decoration ---

std::vector<ArchitectureBase*>& ArchitectureBase::allList() {
    static std::vector<ArchitectureBase*> list;
    return list;
}

Vec3 ArchitectureBase::PlacedPos(const ArchitectureInfo& info, float f, int curSceneID) {
    const Vec3 t = info.targetPos;
    float o = 0;
    if (curSceneID == 2 && info.unlockLevel < 0 && f < 0.99f) o = t.x >= 0 ? f * 0.5f : -f * 0.5f;
    return {o + t.x / f, t.y, t.z};
}

// For example 0.0625 scales to 62.5, rounds to the even 62 and is saved as 0.062. The division is
// done in float and only its result is widened, so the double carries the float's digits.
double ArchitectureBase::SavedCoordinate(float c) {
    const float scaled = c * 1000.0f;
    return static_cast<double>(std::nearbyint(scaled) / 1000.0f);
}

namespace {
// The tank's background fades the decorations with its zoom and removes them on a tank switch.
void InstallTankHooks() {
    // One set of hooks serves all decorations, so later calls leave it alone.
    if (TankDecorations::fadeAll) return;
    TankDecorations::fadeAll = [](float alpha, float timer, const engine::AnimationCurve& curve) {
        const auto list = ArchitectureBase::allList();
        for (ArchitectureBase* d : list) d->DOFadeAnim(alpha, timer, curve);
    };
    TankDecorations::destroyAll = [] {
        // Works on a copy, because OnDestroy takes the decoration out of allList while the loop
        // runs.
        const auto list = ArchitectureBase::allList();
        for (ArchitectureBase* d : list) d->OnDestroy();
        ArchitectureBase::allList().clear();
    };
}
}  // namespace

engine::Task<void> ArchitectureBase::CreateInstance(const ArchitectureInfo& info,
                                                    const ArchitectureData& record) {
    InstallTankHooks();
    auto* deco = Thing::Create<ArchitectureBase>();
    if (!deco->Init(info, Vec3{}, record)) deco->OnDestroy();
    co_return;
}

// Returns false only when the model can't be made. That happens before the entry in allList, so
// the fade and destroy hooks don't meet a half-built decoration; CreateInstance then destroys it.
bool ArchitectureBase::Init(const ArchitectureInfo& info, Vec3 pos, const ArchitectureData& record) {
    GameController* gc = GameController::Peek();
    Thing::Init(pos);
    mGO->setName("Architecture| uid: " + std::to_string(mUID));
    mInfo = info;
    if (gc && gc->architecturePart) mGO->SetParent(gc->architecturePart, false);
    mGO->setLayer(Define::ArchitectureLayer);
    mArchitectureData = record;
    if (gc) mConfinePos = gc->ConfinePos();
    mCameraTransPosZ = gc ? gc->geometry().d : 10;

    GameObject* model = engine::Template::Instantiate(kModelPath + info.view, mGO);
    if (!model) {
        // The tank's other decorations are still made.
        engine::Log::Error("decoration " + std::to_string(info.id) + ": no model " + kModelPath + info.view);
        return false;
    }
    allList().push_back(this);
    mVisualGo = model;
    mVisualTrans = model->transform();
    mArchitectureCollider = model->GetComponentInChildren<ArchitectureCollider>(true);
    mSpriteRenderer = model->GetComponentInChildren<engine::SpriteRenderer>(true);
    mDownEffect = model->FindChild("effects_downbubbles");

    auto* client = ClientManager::Peek();
    const int tank = client ? client->UserData().CurSceneID : 1;
    const Vec3 p = PlacedPos(info, Helper::GetFringeFitPer1440(), tank);
    // A saved position or isInit means the drop has already been seen or isn't wanted.
    if (record.pos || record.isInit) {
        mTrans->setLocalPosition(p);
    } else {
        // Its first appearance: it drops in from above, once in its life.
        mTrans->setLocalPosition(p + Vec3{0, 5, 0});
        // The decoration may be removed during the two seconds of the fall, so the callback holds
        // a handle and not a bare pointer.
        engine::Handle<ArchitectureCollider> collider = mArchitectureCollider;
        engine::Tweens::LocalMove(mTrans, p, 2).OnComplete([collider] {
            // Fish are turned aside where it comes to rest, not where it started falling.
            if (ArchitectureCollider* c = collider.get()) c->Measure();
        });
        // The resting place is saved as the fall starts, so a tank left halfway through doesn't
        // play the drop again.
        SavePos(p);
        if (mDownEffect) mDownEffect->SetActive(true);
        if (info.id != 105 && info.id != 205 && mArchitectureCollider)
            EventManager<eEventType>::instance().TriggerEvent(eEventType::newEvent, {mArchitectureCollider});
    }
    const float scale = static_cast<float>(record.scale);
    mTrans->setLocalScale({scale, scale, scale});
    mTrans->setLocalEulerAngles({0, static_cast<float>(record.rotate), 0});
    Helper::SetLayerToAll(model->transform(), Define::ArchitectureLayer);
    // Comes after position, scale and rotation because Measure reads the world matrix. For a
    // falling decoration this still takes the starting height, which the tween's callback
    // corrects.
    if (mArchitectureCollider) mArchitectureCollider->Measure();
    return true;
}

void ArchitectureBase::OnDestroy() {
    if (mIsDestroy) return;
    // Leaves the list before the base class tears the object down, so the hooks can't reach a dead
    // decoration.
    auto& list = allList();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    Thing::OnDestroy();
}

// Finds the client's own entry by uid, so that edits reach the stored data and not just the copy
// in mArchitectureData. Null when there is no client or the entry is gone.
ArchitectureData* ArchitectureBase::Record() {
    auto* client = ClientManager::Peek();
    if (!client) return nullptr;
    auto it = client->ArchitectureDataDict().find(mArchitectureData.uid);
    return it == client->ArchitectureDataDict().end() ? nullptr : &it->second;
}

void ArchitectureBase::SavePos(Vec3 p) {
    const std::array<double, 3> saved{SavedCoordinate(p.x), SavedCoordinate(p.y), SavedCoordinate(p.z)};
    mArchitectureData.pos = saved;
    if (ArchitectureData* record = Record()) {
        record->pos = saved;
        ClientManager::Peek()->SaveArchitectureData();
    }
}

void ArchitectureBase::DOFadeAnim(float alpha, float timer, const engine::AnimationCurve& curve) {
    // An earlier fade on this sprite is killed below, or two tweens would pull its alpha in
    // different directions.
    if (mInfo.unlockLevel < 0 || !mSpriteRenderer) return;
    engine::Tweens::Kill(mSpriteRenderer);
    engine::Fade(mSpriteRenderer, alpha, timer).SetEase(curve);
}

// --- the edit panel ---

void ArchitectureBase::SaveScale() {
    // The scale is the same on all axes, so x stands for it. Holding a button changes only the
    // transform; the release brings the result here.
    if (!mTrans) return;
    mArchitectureData.scale = mTrans->localScale().x;
    if (ArchitectureData* record = Record()) {
        record->scale = mArchitectureData.scale;
        ClientManager::Peek()->SaveArchitectureData();
    }
}

void ArchitectureBase::OnBigBtnUp() {
    SaveScale();
}

void ArchitectureBase::OnSmallBtnUp() {
    SaveScale();
}

void ArchitectureBase::OnBigBtnDown() {
    if (!mTrans) return;
    const float x = mTrans->localScale().x;
    // The limit is tested before the step, so a held button ends slightly past it: from 10 a frame
    // of 0.016 s gives 10.016, and the next call does nothing. Growth is one unit a second when
    // called each frame.
    if (x <= 10) {
        const float s = x + engine::Time::deltaTime();
        mTrans->setLocalScale({s, s, s});
    }
}

void ArchitectureBase::OnSmallBtnDown() {
    if (!mTrans) return;
    const float x = mTrans->localScale().x;
    if (x >= 0.5f) {
        const float s = x - engine::Time::deltaTime();
        mTrans->setLocalScale({s, s, s});
    }
}

void ArchitectureBase::OnOutScene() {
    // Looked up before OnDestroy; the pointer leads into the client's data, so it outlives the
    // decoration.
    ArchitectureData* record = Record();
    OnDestroy();
    if (record) {
        record->isScene = 1;
        ClientManager::Peek()->SaveArchitectureData();
    }
}

void ArchitectureBase::OnSell() {
    // Copied so that the erase below needs nothing from the destroyed object.
    const std::string uid = mArchitectureData.uid;
    OnDestroy();
    if (auto* client = ClientManager::Peek()) {
        client->ArchitectureDataDict().erase(uid);
        client->SaveArchitectureData();
    }
}

void ArchitectureBase::OnInversion() {
    mArchitectureData.rotate = mArchitectureData.rotate == 0 ? 180 : 0;
    if (mTrans) mTrans->setLocalEulerAngles({0, static_cast<float>(mArchitectureData.rotate), 0});
    if (ArchitectureData* record = Record()) {
        record->rotate = mArchitectureData.rotate;
        ClientManager::Peek()->SaveArchitectureData();
    }
}
