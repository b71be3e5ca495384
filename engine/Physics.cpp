#include "engine/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace engine {

namespace {
Ray ToLocal(const Transform* t, const Ray& r) {
    const Mat4 inv = t->WorldMatrix().Inverse();
    return {inv.MultiplyPoint(r.origin), inv.MultiplyVector(r.direction)};
}
bool InMask(const Component* c, int32_t mask) {
    return (static_cast<uint32_t>(mask) & (1u << (c->gameObject()->layer() & 31))) != 0;
}
}  // namespace

std::optional<float> CircleCollider::Intersect(const Ray& worldRay) const {
    const Ray r = ToLocal(transform(), worldRay);
    if (std::fabs(r.direction.z) < 1e-9f) return std::nullopt;
    const float t = -r.origin.z / r.direction.z;
    if (t < 0) return std::nullopt;
    const Vec3 p = r.origin + r.direction * t;
    const float dx = p.x - center.x, dy = p.y - center.y;
    if (dx * dx + dy * dy > radius * radius) return std::nullopt;
    return t;
}

bool CircleCollider::OverlapPoint(Vec2 worldXY) const {
    const Vec3 c = transform()->TransformPoint({center.x, center.y, 0});
    const Vec3 s = transform()->lossyScale();
    const float r = radius * std::max(std::fabs(s.x), std::fabs(s.y));
    const float dx = worldXY.x - c.x, dy = worldXY.y - c.y;
    return dx * dx + dy * dy <= r * r;
}

std::optional<float> BoxCollider::Intersect(const Ray& worldRay) const {
    const Ray r = ToLocal(transform(), worldRay);
    float t0 = 0, t1 = 1e30f;
    const float o[3] = {r.origin.x, r.origin.y, r.origin.z};
    const float d[3] = {r.direction.x, r.direction.y, r.direction.z};
    const float lo[3] = {center.x - size.x / 2, center.y - size.y / 2, center.z - size.z / 2};
    const float hi[3] = {center.x + size.x / 2, center.y + size.y / 2, center.z + size.z / 2};
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < 1e-9f) {
            if (o[i] < lo[i] || o[i] > hi[i]) return std::nullopt;
            continue;
        }
        float a = (lo[i] - o[i]) / d[i], b = (hi[i] - o[i]) / d[i];
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) return std::nullopt;
    }
    return t0;
}

bool BoxCollider::OverlapPoint(Vec2 worldXY) const {
    const Vec3 wz = transform()->position();
    const Vec3 p = transform()->InverseTransformPoint({worldXY.x, worldXY.y, wz.z});
    return std::fabs(p.x - center.x) <= size.x / 2 && std::fabs(p.y - center.y) <= size.y / 2;
}

Ray Physics::ScreenPointToRay(const Camera& camera, Vec2 screen) {
    if (camera.orthographic) {
        const Vec3 o = camera.ScreenToWorldPoint({screen.x, screen.y, 0});
        return {o, {0, 0, 1}};
    }
    const Vec3 eye = camera.transform()->position();
    const Vec3 p = camera.ScreenToWorldPoint({screen.x, screen.y, 1});
    return {eye, p - eye};
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, int32_t layerMask) {
    std::vector<RaycastHit> hits;
    const float len = ray.direction.Length();
    for (Collider* c : Scene::Current().FindComponents<Collider>()) {
        if (!InMask(c, layerMask)) continue;
        if (auto t = c->Intersect(ray)) hits.push_back({c, ray.origin + ray.direction * *t, *t * len});
    }
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, int32_t layerMask) {
    auto hits = RaycastAll(ray, layerMask);
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

std::vector<Collider*> Physics::OverlapPointAll(Vec2 worldXY, int32_t layerMask) {
    std::vector<Collider*> out;
    for (Collider* c : Scene::Current().FindComponents<Collider>())
        if (InMask(c, layerMask) && c->OverlapPoint(worldXY)) out.push_back(c);
    return out;
}

}  // namespace engine
