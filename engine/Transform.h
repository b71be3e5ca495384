#pragma once
// Position, rotation (Euler degrees) and scale of a scene object, local and world.
#include <cstdint>

#include "engine/Math.h"

namespace engine {

class GameObject;
struct SphereGrid;

class Transform {
public:
    explicit Transform(GameObject* owner) : mOwner(owner) {}

    GameObject* gameObject() const { return mOwner; }
    Transform* parent() const;

    Vec3 localPosition() const { return mLocalPosition; }
    void setLocalPosition(Vec3 p) {
        mLocalPosition = p;
        Moved();
    }
    Vec3 localEulerAngles() const { return mLocalEuler; }
    void setLocalEulerAngles(Vec3 e) {
        mLocalEuler = e;
        Moved();
    }
    Vec3 localScale() const { return mLocalScale; }
    void setLocalScale(Vec3 s) {
        mLocalScale = s;
        Moved();
    }

    Vec3 position() const { return WorldMatrix().MultiplyPoint({}); }
    void setPosition(Vec3 world);
    // World rotation as the sum of Euler angles up the chain (exact for rotations about z).
    Vec3 eulerAngles() const;
    void setEulerAngles(Vec3 world);
    // World scale as the product of local scales up the chain.
    Vec3 lossyScale() const;

    Mat4 LocalMatrix() const { return Mat4::TRS(mLocalPosition, mLocalEuler, mLocalScale); }
    Mat4 WorldMatrix() const;
    Vec3 TransformPoint(Vec3 local) const { return WorldMatrix().MultiplyPoint(local); }
    Vec3 InverseTransformPoint(Vec3 world) const { return WorldMatrix().Inverse().MultiplyPoint(world); }

    // The object and everything under it may have moved in the world (a setter, a new parent):
    // the physics hears of it while colliders lie here or below.
    void Moved() {
        if (mCollidersBelow > 0 && sMoved) sMoved(*this);
    }
    // Enabled colliders on this object and under it.
    int collidersBelow() const { return mCollidersBelow; }
    // n more (or fewer) colliders here, counted on every transform up to the root.
    void CountColliders(int n);

private:
    friend struct SphereGrid;
    static inline void (*sMoved)(Transform&) = nullptr;  // set once the physics keeps a grid
    uint64_t mMovedMark = 0;                             // the physics' mark of its last report
    int mCollidersBelow = 0;
    GameObject* mOwner;
    Vec3 mLocalPosition{};
    Vec3 mLocalEuler{};
    Vec3 mLocalScale = Vec3::One();
};

}  // namespace engine
