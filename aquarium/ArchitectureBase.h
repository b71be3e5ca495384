#pragma once
// The decorations of a tank: plants, rocks and ornaments, each a picture model placed at its
// table position (stretched to the screen's shape), with the record's scale and flip. A newly
// acquired one drops in from above once in its life, with bubbles, and sends a fish to look
// at it. Its box trigger (ArchitectureCollider) keeps fish from swimming through it.
#include <vector>

#include "aquarium/FishBase.h"
#include "aquarium/Thing.h"
#include "data/SceneInfo.h"
#include "data/UserData.h"
#include "engine/AnimationCurve.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Physics.h"
#include "engine/Task.h"

namespace engine {
class SpriteRenderer;
}

class ArchitectureBase;

// The trigger box of a decoration model. It measures itself where the decoration stands.
class ArchitectureCollider : public engine::Component, public engine::ITriggerHandler {
public:
    const char* TypeName() const override { return "ArchitectureCollider"; }

    // The point at the decoration's radius from its centre, towards a fish.
    engine::Vec3 GetNewEventPos(engine::Vec3 fishPos) const;
    // Takes the box's measures where the model is now.
    void Measure();
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    engine::Vec3 colliderSize() const { return mColliderSize; }
    engine::Vec3 minPos() const { return mMinPos; }
    engine::Vec3 maxPos() const { return mMaxPos; }
    engine::Vec3 centre() const { return mCentre; }
    float radius = 0;

protected:
    void Start() override { Measure(); }

private:
    static FishBase* FishOf(engine::Collider& other);
    engine::BoxCollider* mBoxCollider = nullptr;
    engine::Vec3 mColliderSize{}, mMinPos{}, mMaxPos{}, mCentre{};
};

class ArchitectureBase : public Thing, public ITouch {
public:
    static constexpr const char* kModelPath = "Fish/Architecture/";
    // Every decoration made since the last tank load, in order.
    static std::vector<ArchitectureBase*>& allList();

    // Makes and places one decoration; a missing model is logged and makes none.
    static engine::Task<void> CreateInstance(const ArchitectureInfo& info,
                                             const ArchitectureData& architectureData);
    // Where a decoration stands: its table position stretched to the screen's shape f
    // (height / width / 2), built-in decorations of tank 2 moved outwards on narrow screens.
    static engine::Vec3 PlacedPos(const ArchitectureInfo& info, float f, int curSceneID);
    // A saved coordinate: to the nearest thousandth, halves to even, in single precision.
    static double SavedCoordinate(float c);

    ThingType type() const override { return ThingType::architecture; }
    using Thing::Init;
    bool Init(const ArchitectureInfo& info, engine::Vec3 pos, const ArchitectureData& architectureData);
    void OnDestroy() override;
    // Fades the picture of a decoration the player acquired (built-in ones stay).
    void DOFadeAnim(float alpha, float timer, const engine::AnimationCurve& curve);

    // ITouch, for the edit panel.
    void OnBigBtnUp() override;
    void OnSmallBtnUp() override;
    void OnChangeName() override {}
    void OnBigBtnDown() override;
    void OnSmallBtnDown() override;
    void OnOutScene() override;
    void OnSell() override;
    void OnInversion() override;
    eTouchType GetTouchType() override { return eTouchType::normalArchitecture; }

    const ArchitectureInfo& Info() const { return mInfo; }
    const ArchitectureData& architectureData() const { return mArchitectureData; }
    ArchitectureCollider* architectureCollider() const { return mArchitectureCollider; }
    engine::SpriteRenderer* spriteRenderer() const { return mSpriteRenderer; }
    engine::GameObject* downEffect() const { return mDownEffect; }

private:
    void SavePos(engine::Vec3 p);
    ArchitectureData* Record();
    void SaveScale();

    ArchitectureInfo mInfo;
    ArchitectureData mArchitectureData;
    ArchitectureCollider* mArchitectureCollider = nullptr;
    engine::SpriteRenderer* mSpriteRenderer = nullptr;
    engine::GameObject* mDownEffect = nullptr;
    engine::Vec2 mConfinePos{};
    float mCameraTransPosZ = 10;
};
