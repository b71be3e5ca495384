#include "engine/Physics.h"

#include <algorithm>
#include <cmath>
#include <limits>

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
float MaxAbs(Vec3 s) {
    return std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

uint64_t gNextSequence = 1;

// Enabled colliders, kept in the order they were made.
std::vector<Collider*>& Registry() {
    static std::vector<Collider*> list;
    return list;
}

void Unregister(Collider* c) {
    auto& list = Registry();
    list.erase(std::remove(list.begin(), list.end(), c), list.end());
}

struct TriggerPair {
    uint64_t a = 0, b = 0;  // sequences, a < b
    Handle<Collider> first, second;
};
std::vector<TriggerPair>& Pairs() {
    static std::vector<TriggerPair> pairs;
    return pairs;
}

template <class Fn>
void TellHandlers(Collider* self, Fn fn) {
    if (!self || !self->gameObject()) return;
    std::vector<Handle<Component>> handlers;
    for (const auto& comp : self->gameObject()->components())
        if (dynamic_cast<ITriggerHandler*>(comp.get()) && comp->enabled()) handlers.emplace_back(comp.get());
    for (auto& h : handlers)
        if (Component* c = h.get()) fn(*dynamic_cast<ITriggerHandler*>(c));
}

// Tells both sides; each side's handlers may disable or destroy either collider.
void Tell(Collider* a, Collider* b, bool enter) {
    Handle<Collider> ha(a), hb(b);
    for (int side = 0; side < 2; ++side) {
        Collider* self = side == 0 ? ha.get() : hb.get();
        TellHandlers(self, [&](ITriggerHandler& t) {
            Collider* other = side == 0 ? hb.get() : ha.get();
            if (!other) return;
            if (enter)
                t.OnTriggerEnter(*other);
            else
                t.OnTriggerExit(*other);
        });
    }
}

}  // namespace

// --- Collider ---

Collider::Collider() : mSequence(gNextSequence++) {}

Collider::~Collider() {
    Unregister(this);
}

void Collider::OnEnable() {
    auto& list = Registry();
    if (std::find(list.begin(), list.end(), this) != list.end()) return;
    auto at = std::upper_bound(list.begin(), list.end(), this, [](const Collider* x, const Collider* y) {
        return x->mSequence < y->mSequence;
    });
    list.insert(at, this);
}

void Collider::OnDisable() {
    Unregister(this);
}

// --- Circle ---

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

bool CircleCollider::Contains(Vec3 world) const {
    const Vec3 p = transform()->InverseTransformPoint(world);
    const float dx = p.x - center.x, dy = p.y - center.y;
    return std::fabs(p.z) < 1e-4f && dx * dx + dy * dy <= radius * radius;
}

ColliderShape CircleCollider::Shape() const {
    ColliderShape s;
    s.center = transform()->TransformPoint({center.x, center.y, 0});
    s.radius = radius * MaxAbs(transform()->lossyScale());
    return s;
}

// --- Sphere ---

Vec3 SphereCollider::worldCenter() const {
    return transform()->TransformPoint(center);
}

float SphereCollider::worldRadius() const {
    return radius * MaxAbs(transform()->lossyScale());
}

std::optional<float> SphereCollider::Intersect(const Ray& worldRay) const {
    const Vec3 c = worldCenter();
    const float r = worldRadius();
    const Vec3 oc = worldRay.origin - c;
    const float a = Vec3::Dot(worldRay.direction, worldRay.direction);
    if (a <= 0) return std::nullopt;
    const float b = 2 * Vec3::Dot(worldRay.direction, oc);
    const float k = Vec3::Dot(oc, oc) - r * r;
    if (k <= 0) return 0.0f;  // starts inside
    const float disc = b * b - 4 * a * k;
    if (disc < 0) return std::nullopt;
    const float t = (-b - std::sqrt(disc)) / (2 * a);
    if (t < 0) return std::nullopt;
    return t;
}

bool SphereCollider::OverlapPoint(Vec2 worldXY) const {
    const Vec3 c = worldCenter();
    const float r = worldRadius();
    const float dx = worldXY.x - c.x, dy = worldXY.y - c.y;
    return dx * dx + dy * dy <= r * r;
}

bool SphereCollider::Contains(Vec3 world) const {
    const float r = worldRadius();
    const Vec3 d = world - worldCenter();
    return Vec3::Dot(d, d) < r * r;
}

ColliderShape SphereCollider::Shape() const {
    ColliderShape s;
    s.center = worldCenter();
    s.radius = worldRadius();
    return s;
}

// --- Box ---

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

bool BoxCollider::Contains(Vec3 world) const {
    const Vec3 p = transform()->InverseTransformPoint(world);
    return std::fabs(p.x - center.x) < size.x / 2 && std::fabs(p.y - center.y) < size.y / 2 &&
           std::fabs(p.z - center.z) < size.z / 2;
}

ColliderShape BoxCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    const Mat4 m = transform()->WorldMatrix();
    const float inf = std::numeric_limits<float>::infinity();
    s.boxMin = {inf, inf, inf};
    s.boxMax = {-inf, -inf, -inf};
    for (int i = 0; i < 8; ++i) {
        const Vec3 local{center.x + ((i & 1) ? 0.5f : -0.5f) * size.x,
                         center.y + ((i & 2) ? 0.5f : -0.5f) * size.y,
                         center.z + ((i & 4) ? 0.5f : -0.5f) * size.z};
        const Vec3 w = m.MultiplyPoint(local);
        s.boxMin = {std::min(s.boxMin.x, w.x), std::min(s.boxMin.y, w.y), std::min(s.boxMin.z, w.z)};
        s.boxMax = {std::max(s.boxMax.x, w.x), std::max(s.boxMax.y, w.y), std::max(s.boxMax.z, w.z)};
    }
    s.center = (s.boxMin + s.boxMax) * 0.5f;
    return s;
}

// --- Physics ---

Ray Physics::ScreenPointToRay(const Camera& camera, Vec2 screen) {
    if (camera.orthographic) {
        const Vec3 o = camera.ScreenToWorldPoint({screen.x, screen.y, 0});
        return {o, {0, 0, 1}};
    }
    const Vec3 eye = camera.transform()->position();
    const Vec3 p = camera.ScreenToWorldPoint({screen.x, screen.y, 1});
    return {eye, p - eye};
}

const std::vector<Collider*>& Physics::colliders() {
    return Registry();
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, int32_t layerMask) {
    std::vector<RaycastHit> hits;
    const float len = ray.direction.Length();
    if (!(len > 0)) return hits;
    for (Collider* c : Registry()) {
        if (!InMask(c, layerMask) || c->Contains(ray.origin)) continue;
        if (auto t = c->Intersect(ray)) hits.push_back({c, ray.origin + ray.direction * *t, *t * len});
    }
    // The registry is in making order, so a stable sort keeps ties in it.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

std::vector<RaycastHit> Physics::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                            int32_t layerMask) {
    const Vec3 dir = direction.Normalized();
    if (!(dir.Length() > 0) || !(maxDistance >= 0)) return {};
    auto hits = RaycastAll(Ray{origin, dir}, layerMask);
    std::erase_if(hits, [maxDistance](const RaycastHit& h) { return h.distance > maxDistance; });
    return hits;
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, int32_t layerMask) {
    auto hits = RaycastAll(ray, layerMask);
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

std::vector<Collider*> Physics::OverlapPointAll(Vec2 worldXY, int32_t layerMask) {
    std::vector<Collider*> out;
    for (Collider* c : Registry())
        if (InMask(c, layerMask) && c->OverlapPoint(worldXY)) out.push_back(c);
    return out;
}

std::vector<Collider*> Physics::OverlapSphereAll(Vec3 center, float radius, int32_t layerMask) {
    std::vector<std::pair<float, Collider*>> found;
    for (Collider* c : Registry()) {
        if (!InMask(c, layerMask)) continue;
        const ColliderShape s = c->Shape();
        Vec3 nearest = s.center;
        float reach = 0;
        if (s.kind == ColliderShape::Kind::Box)
            nearest = {std::clamp(center.x, s.boxMin.x, s.boxMax.x),
                       std::clamp(center.y, s.boxMin.y, s.boxMax.y),
                       std::clamp(center.z, s.boxMin.z, s.boxMax.z)};
        else
            reach = s.radius;
        if ((nearest - center).Length() > radius + reach) continue;
        found.emplace_back((s.center - center).Length(), c);
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Collider*> out;
    out.reserve(found.size());
    for (const auto& [d, c] : found) out.push_back(c);
    return out;
}

bool Physics::Overlap(const Collider& a, const Collider& b) {
    const ColliderShape s = a.Shape(), t = b.Shape();
    using K = ColliderShape::Kind;
    auto sphereBox = [](const ColliderShape& sp, const ColliderShape& box) {
        const Vec3 c = sp.center;
        const Vec3 q{std::clamp(c.x, box.boxMin.x, box.boxMax.x), std::clamp(c.y, box.boxMin.y, box.boxMax.y),
                     std::clamp(c.z, box.boxMin.z, box.boxMax.z)};
        const Vec3 d = c - q;
        return Vec3::Dot(d, d) <= sp.radius * sp.radius;
    };
    if (s.kind == K::Sphere && t.kind == K::Sphere) {
        const Vec3 d = s.center - t.center;
        const float r = s.radius + t.radius;
        return Vec3::Dot(d, d) <= r * r;
    }
    if (s.kind == K::Sphere) return sphereBox(s, t);
    if (t.kind == K::Sphere) return sphereBox(t, s);
    return s.boxMin.x <= t.boxMax.x && t.boxMin.x <= s.boxMax.x && s.boxMin.y <= t.boxMax.y &&
           t.boxMin.y <= s.boxMax.y && s.boxMin.z <= t.boxMax.z && t.boxMin.z <= s.boxMax.z;
}

void Physics::StepTriggers() {
    auto& pairs = Pairs();
    const std::vector<Collider*> list = Registry();  // a handler may enable or disable colliders
    // Each trigger against every other collider (a tank has a few triggers and many fish),
    // the pairs then in the order of a walk over every pair of the list.
    std::vector<std::pair<size_t, size_t>> found;
    for (size_t i = 0; i < list.size(); ++i) {
        if (!list[i]->isTrigger) continue;
        for (size_t j = 0; j < list.size(); ++j) {
            if (j == i || (j < i && list[j]->isTrigger)) continue;  // a pair of triggers once
            Collider* a = list[std::min(i, j)];
            Collider* b = list[std::max(i, j)];
            if (a->gameObject() == b->gameObject()) continue;
            if (Overlap(*a, *b)) found.emplace_back(std::min(i, j), std::max(i, j));
        }
    }
    std::sort(found.begin(), found.end());
    std::vector<std::pair<Collider*, Collider*>> now;
    now.reserve(found.size());
    for (auto [i, j] : found) now.emplace_back(list[i], list[j]);
    auto keys = [](const std::vector<TriggerPair>& v) {
        std::vector<std::pair<uint64_t, uint64_t>> k;
        k.reserve(v.size());
        for (const TriggerPair& p : v) k.emplace_back(p.a, p.b);
        std::sort(k.begin(), k.end());
        return k;
    };
    const auto before = keys(pairs);
    auto has = [](const std::vector<std::pair<uint64_t, uint64_t>>& k, uint64_t a, uint64_t b) {
        return std::binary_search(k.begin(), k.end(), std::pair{a, b});
    };
    std::vector<TriggerPair> next;
    std::vector<std::pair<Collider*, Collider*>> entered;
    for (auto [a, b] : now) {
        next.push_back({a->sequence(), b->sequence(), Handle<Collider>(a), Handle<Collider>(b)});
        if (!has(before, a->sequence(), b->sequence())) entered.emplace_back(a, b);
    }
    const auto after = keys(next);
    std::vector<TriggerPair> ended;
    for (const TriggerPair& p : pairs)
        if (!has(after, p.a, p.b)) ended.push_back(p);
    pairs = std::move(next);
    // An overlap with a collider that was destroyed ends without a word: there is no other to name.
    for (const TriggerPair& p : ended)
        if (p.first.get() && p.second.get()) Tell(p.first.get(), p.second.get(), false);
    std::vector<std::pair<Handle<Collider>, Handle<Collider>>> enter;
    for (auto [a, b] : entered) enter.emplace_back(a, b);
    for (auto& [a, b] : enter)
        if (a.get() && b.get()) Tell(a.get(), b.get(), true);
}

void Physics::ResetTriggers() {
    Pairs().clear();
}

}  // namespace engine
