#pragma once
// Colliders for pointer hit tests and overlap checks in the tank: circles (flat, in the
// object's plane) and boxes (3D, in the object's space), picked by layer mask through a
// camera's ray.
#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Camera;

struct Ray {
    Vec3 origin;
    Vec3 direction;  // not necessarily unit length
};

class Collider : public Component {
public:
    bool isTrigger = false;
    // Distance along the ray (in ray lengths) where it enters the collider; none when it misses.
    virtual std::optional<float> Intersect(const Ray& worldRay) const = 0;
    // Whether a world point lies inside, looking only at x and y.
    virtual bool OverlapPoint(Vec2 worldXY) const = 0;
};

class CircleCollider : public Collider {
public:
    const char* TypeName() const override { return "CircleCollider"; }
    Vec2 center{};
    float radius = 0.5f;
    std::optional<float> Intersect(const Ray& worldRay) const override;
    bool OverlapPoint(Vec2 worldXY) const override;
};

class BoxCollider : public Collider {
public:
    const char* TypeName() const override { return "BoxCollider"; }
    Vec3 center{};
    Vec3 size{1, 1, 1};
    std::optional<float> Intersect(const Ray& worldRay) const override;
    bool OverlapPoint(Vec2 worldXY) const override;
};

struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point;
    float distance = 0;  // from the camera, world units
};

class Physics {
public:
    // The ray from a camera through a screen pixel (y-up).
    static Ray ScreenPointToRay(const Camera& camera, Vec2 screen);
    // Every enabled collider of the mask that the ray meets, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, int32_t layerMask = -1);
    static std::optional<RaycastHit> Raycast(const Ray& ray, int32_t layerMask = -1);
    // Colliders of the mask under a world point (x and y only).
    static std::vector<Collider*> OverlapPointAll(Vec2 worldXY, int32_t layerMask = -1);
};

}  // namespace engine
