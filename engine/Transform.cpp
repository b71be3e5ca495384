/*
 * Works out world placement by walking up through the parents on each call, with nothing cached,
 * and turns world values into the local ones that are stored.
 */
#include "engine/Transform.h"

#include "engine/GameObject.h"

namespace engine {

Transform* Transform::parent() const {
    GameObject* p = mOwner ? mOwner->parent() : nullptr;
    return p ? p->transform() : nullptr;
}

Mat4 Transform::WorldMatrix() const {
    const Mat4 local = LocalMatrix();
    const Transform* p = parent();
    return p ? p->WorldMatrix() * local : local;
}

void Transform::setPosition(Vec3 world) {
    const Transform* p = parent();
    // The parent's inverse undoes the whole chain above; with no parent, world and local are the
    // same.
    mLocalPosition = p ? p->WorldMatrix().Inverse().MultiplyPoint(world) : world;
    Moved();
}

Vec3 Transform::eulerAngles() const {
    const Transform* p = parent();
    return p ? p->eulerAngles() + mLocalEuler : mLocalEuler;
}

void Transform::setEulerAngles(Vec3 world) {
    const Transform* p = parent();
    mLocalEuler = p ? world - p->eulerAngles() : world;
    Moved();
}

// Starts at this transform itself; Moved() relies on the totals.
void Transform::CountColliders(int n) {
    for (Transform* t = this; t; t = t->parent()) t->mCollidersBelow += n;
}

Vec3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? Vec3::Scale(p->lossyScale(), mLocalScale) : mLocalScale;
}

}  // namespace engine
