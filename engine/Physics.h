#pragma once
// Colliders for pointer hit tests, rays and trigger overlaps in the tank: circles (flat, in
// the object's plane), spheres and boxes (3D, in the object's space), picked by layer mask.
// Rays collect every collider they meet, nearest first, ties in the order the colliders
// were made, leaving out the collider the ray starts in. A trigger collider tells the
// components of both objects when another collider starts and stops overlapping it.
// A ray of a set length and a sphere overlap look only at the spheres near them (a grid of
// their world centres, told of every move by the transforms) and answer what a test of every
// collider answers. A sphere's own `center` and `radius` are read when it is enabled, when its
// object or one above it moves, and once a frame: set directly between two queries of one
// frame, they count from the next query after it moves or the frame ends.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Camera;
struct SphereGrid;

struct Ray {
    Vec3 origin;
    Vec3 direction;  // not necessarily unit length
};

// A world-space shape a collider reduces to for overlaps.
struct ColliderShape {
    enum class Kind { Sphere, Box };
    Kind kind = Kind::Sphere;
    Vec3 center;          // world
    float radius = 0;     // spheres
    Vec3 boxMin, boxMax;  // boxes: the world bounds
};

class Collider : public Component {
public:
    Collider();
    ~Collider() override;
    bool isTrigger = false;
    // Distance along the ray (in ray lengths) where it enters the collider; none when it misses.
    virtual std::optional<float> Intersect(const Ray& worldRay) const = 0;
    // Whether a world point lies inside, looking only at x and y.
    virtual bool OverlapPoint(Vec2 worldXY) const = 0;
    // Whether a world point lies inside the collider (a flat circle counts as a thin disc).
    virtual bool Contains(Vec3 world) const = 0;
    virtual ColliderShape Shape() const = 0;
    // Made before every collider made later; rays order their ties by it.
    uint64_t sequence() const { return mSequence; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct SphereGrid;
    uint64_t mSequence;
    bool mListed = false;  // in the list of enabled colliders
    int64_t mCell = -1;    // where the physics' grid keeps it (see Physics.cpp)
};

class CircleCollider : public Collider {
public:
    const char* TypeName() const override { return "CircleCollider"; }
    Vec2 center{};
    float radius = 0.5f;
    std::optional<float> Intersect(const Ray& worldRay) const override;
    bool OverlapPoint(Vec2 worldXY) const override;
    bool Contains(Vec3 world) const override;
    ColliderShape Shape() const override;
};

class SphereCollider : public Collider {
public:
    const char* TypeName() const override { return "SphereCollider"; }
    Vec3 center{};
    float radius = 0.5f;
    // World centre and radius (the radius scaled by the largest axis of the object's scale).
    Vec3 worldCenter() const;
    float worldRadius() const;
    std::optional<float> Intersect(const Ray& worldRay) const override;
    bool OverlapPoint(Vec2 worldXY) const override;
    bool Contains(Vec3 world) const override;
    ColliderShape Shape() const override;
};

class BoxCollider : public Collider {
public:
    const char* TypeName() const override { return "BoxCollider"; }
    Vec3 center{};
    Vec3 size{1, 1, 1};
    std::optional<float> Intersect(const Ray& worldRay) const override;
    bool OverlapPoint(Vec2 worldXY) const override;
    bool Contains(Vec3 world) const override;
    ColliderShape Shape() const override;
};

struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point;
    float distance = 0;  // from the ray's origin, world units
};

// A component that hears when a trigger overlap of its object's collider begins and ends.
struct ITriggerHandler {
    virtual ~ITriggerHandler() = default;
    virtual void OnTriggerEnter(Collider& other) = 0;
    virtual void OnTriggerExit(Collider& other) = 0;
};

class Physics {
public:
    // The ray from a camera through a screen pixel (y-up).
    static Ray ScreenPointToRay(const Camera& camera, Vec2 screen);
    // Every enabled collider of the mask that the ray meets, nearest first (ties in the order
    // the colliders were made), except one the ray starts inside.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, int32_t layerMask = -1);
    // The same along a direction for at most maxDistance world units.
    static std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                              int32_t layerMask = -1);
    static std::optional<RaycastHit> Raycast(const Ray& ray, int32_t layerMask = -1);
    // Colliders of the mask under a world point (x and y only).
    static std::vector<Collider*> OverlapPointAll(Vec2 worldXY, int32_t layerMask = -1);
    // Enabled colliders of the mask whose shape reaches into a sphere, nearest centre first
    // (ties in the order the colliders were made).
    static std::vector<Collider*> OverlapSphereAll(Vec3 center, float radius, int32_t layerMask = -1);
    // Whether two colliders' shapes overlap.
    static bool Overlap(const Collider& a, const Collider& b);
    // The frame's trigger pass (the main loop runs it after the updates): enter for each new
    // overlap of a trigger with another collider, exit for each that ended or whose other
    // collider was disabled or destroyed.
    static void StepTriggers();
    // Forgets every trigger overlap (tests, scene changes).
    static void ResetTriggers();
    // The enabled colliders in the order they were made.
    static const std::vector<Collider*>& colliders();
};

}  // namespace engine
