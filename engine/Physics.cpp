/*
 * Answers ray, point and sphere queries over the enabled colliders and finds which trigger
 * overlaps began or ended. Enabling a collider puts it in a list sorted by making order and queues
 * it for a grid of sphere centres; moved transforms queue their objects the same way. Queries of
 * bounded reach go through SphereGrid::Visit, which works off both queues before it looks, while
 * unbounded rays, point tests and the trigger pass walk the whole list. StepTriggers advances the
 * grid's epoch, so the first bounded query after it builds the grid afresh from the list.
 */
#include "engine/Physics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Transform.h"

namespace engine {

namespace {

// The direction is not made unit length again, so a distance t found in local space is the same t
// along the world ray. With an object scaled by 2, the world direction (0,0,1) becomes (0,0,0.5):
// a plane 4 world units ahead is 2 local units ahead, and t is 4 in both.
Ray ToLocal(const Transform* t, const Ray& r) {
    const Mat4 inv = t->WorldMatrix().Inverse();
    return {inv.MultiplyPoint(r.origin), inv.MultiplyVector(r.direction)};
}
// The & 31 keeps the shift below the width of the type, past which it is undefined. A mask of -1
// has all 32 bits set and so takes every layer.
bool InMask(const Component* c, int32_t mask) {
    return (static_cast<uint32_t>(mask) & (1u << (c->gameObject()->layer() & 31))) != 0;
}
// Signs are dropped so that a mirrored object keeps a positive size: (1,-3,2) gives 3.
float MaxAbs(Vec3 s) {
    return std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

// Numbers are not handed out twice, so a trigger pair kept from the last pass cannot be mistaken
// for one with a newer collider that got the same address.
uint64_t gNextSequence = 1;

// Enabled colliders, kept in the order they were made.
std::vector<Collider*>& Registry() {
    static std::vector<Collider*> list;
    return list;
}

void Unregister(Collider* c) {
    auto& list = Registry();
    // Removing this way keeps the others in order, which the ties of the queries and the
    // upper_bound in OnEnable need.
    list.erase(std::remove(list.begin(), list.end(), c), list.end());
}

// Solves |origin + t * direction - c| = r for the smaller t. For a sphere of radius 1 at (0,0,5)
// and a ray from zero along (0,0,2): a = 4, b = -20, k = 24, disc = 16, so t = (20 - 4) / 8 = 2,
// which is 4 world units.
std::optional<float> RayIntoSphere(Vec3 c, float r, const Ray& worldRay) {
    const Vec3 oc = worldRay.origin - c;
    const float a = Vec3::Dot(worldRay.direction, worldRay.direction);
    if (a <= 0) return std::nullopt;
    const float b = 2 * Vec3::Dot(worldRay.direction, oc);
    const float k = Vec3::Dot(oc, oc) - r * r;
    if (k <= 0) return 0.0f;  // starts inside
    const float disc = b * b - 4 * a * k;
    if (disc < 0) return std::nullopt;
    const float t = (-b - std::sqrt(disc)) / (2 * a);
    // The origin is outside here, so both roots have one sign: a negative smaller root puts the
    // whole sphere behind the ray.
    if (t < 0) return std::nullopt;
    return t;
}

// Strictly inside: a ray that starts right on the surface is not left out by the ray queries and
// hits at distance 0.
bool SphereHolds(Vec3 c, float r, Vec3 world) {
    const Vec3 d = world - c;
    return Vec3::Dot(d, d) < r * r;
}

bool Finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

// The enabled spheres by the cell of their world centre, with that centre and radius, so a
// ray or an overlap of bounded reach tests the spheres near it rather than every fish of the
// tank. Made again at the first query after each frame's trigger pass (over the box the
// centres then fill), it follows every move in between as the transforms report it.
// Everything else is tested each time: boxes and circles (a tank has a few), and spheres
// outside the grid or with no finite place.
struct SphereGrid {
    static constexpr float kCell = 0.5f;
    // Both marks are negative, so a value from 0 up can be used as an index into `cells`.
    static constexpr int64_t kNowhere = -1;  // Collider::mCell: not kept
    static constexpr int64_t kOther = -2;    // Collider::mCell: in `others`
    // A copy of the world values, so a query need not read the transform. The bare pointer holds
    // because Unlisted takes the entry out before the collider is gone.
    struct Placed {
        Collider* collider;
        Vec3 center;  // world, as of its last move
        float radius;
    };
    // Starts behind `epoch`, so the first query builds the grid.
    uint64_t builtIn = 0;  // the epoch it was made in
    uint64_t mark = 1;     // moves since the last query carry an older mark
    Vec3 lo;
    float cell = kCell;
    int64_t nx = 0, ny = 0, nz = 0;
    // Grows between rebuilds but does not shrink when a large sphere leaves; that costs a few more
    // cells to visit and misses nothing.
    float reach = 0;  // the largest radius kept since it was made
    std::vector<std::vector<Placed>> cells;
    std::vector<Collider*> others;
    // Handles, as an object may be destroyed between its move and the next query.
    std::vector<Handle<GameObject>> moved;
    std::vector<Handle<Collider>> added;
    // Used by Rebuild alone; a member so that its memory is used again from frame to frame.
    std::vector<Placed> scratch;

    static inline uint64_t epoch = 1;  // one more at every trigger pass

    // Never freed: colliders of static objects may still leave it at exit.
    static SphereGrid& Get() {
        static SphereGrid* grid = new SphereGrid;
        return *grid;
    }

    // The cells lie x first, then y, then z. With lo at zero, cell 0.5, nx 4 and ny 3, the point
    // (1.2, 0.6, 0.5) is in column 2, row 1, layer 1: (1 * 3 + 1) * 4 + 2 = 18.
    int64_t CellOf(Vec3 p) const {
        if (!Finite(p)) return kNowhere;
        const float fx = std::floor((p.x - lo.x) / cell), fy = std::floor((p.y - lo.y) / cell),
                    fz = std::floor((p.z - lo.z) / cell);
        // Checked as floats before the casts, since casting a float too large for int64_t is
        // undefined. Written as a negation so that a NaN also counts as outside.
        if (!(fx >= 0 && fy >= 0 && fz >= 0 && fx < static_cast<float>(nx) && fy < static_cast<float>(ny) &&
              fz < static_cast<float>(nz)))
            return kNowhere;
        return (static_cast<int64_t>(fz) * ny + static_cast<int64_t>(fy)) * nx + static_cast<int64_t>(fx);
    }

    void Unplace(Collider* c) {
        if (c->mCell >= 0 && static_cast<size_t>(c->mCell) < cells.size())
            std::erase_if(cells[static_cast<size_t>(c->mCell)],
                          [c](const Placed& p) { return p.collider == c; });
        else if (c->mCell == kOther)
            std::erase(others, c);
        // With the mark reset, a second call finds nothing to do.
        c->mCell = kNowhere;
    }

    // The early return keeps a collider from being listed twice in `others`, which would make
    // Visit report it twice.
    void KeepAside(Collider* c) {
        if (c->mCell == kOther) return;
        Unplace(c);
        others.push_back(c);
        c->mCell = kOther;
    }

    // Safe to repeat for one sphere: it ends in exactly one place, whichever it was in before. One
    // that drifts out of the grid goes to `others`, and comes back from there when a later move
    // brings it inside.
    void Place(SphereCollider* s) {
        const Vec3 c = s->worldCenter();
        const float r = s->worldRadius();
        const int64_t at = std::isfinite(r) ? CellOf(c) : kNowhere;
        if (at == kNowhere) return KeepAside(s);
        // Raised before the shortcut below, so a sphere that grows without leaving its cell widens
        // the search too.
        reach = std::max(reach, std::fabs(r));
        if (s->mCell == at) {
            for (Placed& p : cells[static_cast<size_t>(at)])
                if (p.collider == s) {
                    p.center = c;
                    p.radius = r;
                    return;
                }
        }
        Unplace(s);
        cells[static_cast<size_t>(at)].push_back({s, c, r});
        s->mCell = at;
    }

    // Stops once every listed collider below has been seen: the other children of a fish
    // (its bones, shadow, bars) are never read, which with many fish are out of the cache.
    void PlaceSubtree(GameObject* go) {
        // The count includes this object's own listed colliders, as the loop below takes those off
        // first. With one here and two under a child it runs 3, 2, 0, and the remaining children
        // are not visited.
        int left = go->transform()->collidersBelow();
        for (const auto& comp : go->components()) {
            auto* c = dynamic_cast<Collider*>(comp.get());
            if (!c || !c->mListed) continue;
            --left;
            // Boxes and circles sit in `others` without stored coordinates, so a move leaves
            // nothing to update for them.
            if (auto* s = dynamic_cast<SphereCollider*>(c)) Place(s);
        }
        for (size_t i = 0; i < go->childCount() && left > 0; ++i)
            if (GameObject* child = go->child(i); child->transform()->collidersBelow() > 0) {
                left -= child->transform()->collidersBelow();
                PlaceSubtree(child);
            }
    }

    void Rebuild() {
        // Emptied one by one rather than dropped, so that the cells keep their memory for the next
        // fill.
        for (auto& c : cells) c.clear();
        others.clear();
        // The walk over the registry below reads current values, so the changes still queued are
        // covered by it.
        moved.clear();
        added.clear();
        scratch.clear();
        reach = 0;
        Vec3 min{}, max{};
        bool any = false;
        for (Collider* c : Registry()) {
            // The old mark belongs to the cleared grid. Left at kOther, it would make KeepAside
            // return early and the collider would be in neither place.
            c->mCell = kNowhere;
            auto* s = dynamic_cast<SphereCollider*>(c);
            if (!s) {
                KeepAside(c);
                continue;
            }
            const Vec3 at = s->worldCenter();
            scratch.push_back({s, at, s->worldRadius()});
            // Stays in `scratch`, to be put aside in the second pass, but must not stretch the
            // box.
            if (!Finite(at)) continue;
            min = any ? Vec3{std::min(min.x, at.x), std::min(min.y, at.y), std::min(min.z, at.z)} : at;
            max = any ? Vec3{std::max(max.x, at.x), std::max(max.y, at.y), std::max(max.z, at.z)} : at;
            any = true;
        }
        // Cells of half a unit (a fish is about that wide), larger while there would be more
        // than eight a sphere; a cell of margin all round for the moves of the frame.
        const Vec3 span = max - min;
        const double most = 64.0 + 8.0 * static_cast<double>(scratch.size());
        // One cell more than the whole sizes that fit, plus one of margin at each end. A length of
        // 4 with size 0.5 gives 8 + 3 = 11: the lowest centre falls in cell 1, the highest in cell
        // 9, and 0 and 10 are margin. A length of 0 still gives 3, so a grid without spheres has
        // cells too.
        auto axis = [](float length, float size) {
            const double n = std::floor(static_cast<double>(length) / size) + 3;
            return std::isfinite(n) ? n : 1e18;
        };
        // For 20 spheres the limit is 64 + 160 = 224. A span of 10 by 5 by 5 needs 23 * 13 * 13 =
        // 3887 cells at 0.5 and 13 * 8 * 8 = 832 at 1, but 8 * 5 * 5 = 200 at 2, so the size
        // becomes 2.
        cell = kCell;
        while (axis(span.x, cell) * axis(span.y, cell) * axis(span.z, cell) > most) cell *= 2;
        lo = min - Vec3{cell, cell, cell};
        nx = static_cast<int64_t>(axis(span.x, cell));
        ny = static_cast<int64_t>(axis(span.y, cell));
        nz = static_cast<int64_t>(axis(span.z, cell));
        cells.resize(static_cast<size_t>(nx * ny * nz));
        // A second pass, because the box and the cell size are known only once the centres have
        // been read.
        for (const Placed& p : scratch) {
            const int64_t at = std::isfinite(p.radius) ? CellOf(p.center) : kNowhere;
            if (at == kNowhere) {
                KeepAside(p.collider);
                continue;
            }
            reach = std::max(reach, std::fabs(p.radius));
            cells[static_cast<size_t>(at)].push_back(p);
            p.collider->mCell = at;
        }
        builtIn = epoch;
        // Moves are reported from the first build on; before that there is no grid to keep up to
        // date.
        Transform::sMoved = &SphereGrid::NoteMoved;
    }

    // Brings the grid up to date for a query.
    void Refresh() {
        if (builtIn != epoch) {
            Rebuild();
        } else {
            // A collider may have been disabled or destroyed since it was queued, hence both
            // checks. One that was queued twice, or is in both queues, is simply placed again.
            for (const Handle<Collider>& h : added) {
                Collider* c = h.get();
                if (!c || !c->mListed) continue;
                if (auto* s = dynamic_cast<SphereCollider*>(c))
                    Place(s);
                else
                    KeepAside(c);
            }
            for (const Handle<GameObject>& h : moved)
                if (GameObject* go = h.get()) PlaceSubtree(go);
            added.clear();
            moved.clear();
        }
        // Makes the marks on the transforms out of date in one step. Without it, a transform that
        // moved before this query would not be queued for its next move.
        ++mark;
    }

    // Queues an object once between two queries, however often it moves; PlaceSubtree then reads
    // where it ended up, and the colliders below it with it.
    static void NoteMoved(Transform& t) {
        SphereGrid& g = Get();
        if (g.builtIn != epoch || t.mMovedMark == g.mark) return;  // a grid made again sees it anyway
        t.mMovedMark = g.mark;
        g.moved.emplace_back(t.gameObject());
    }

    // Must be matched by one Unlisted: PlaceSubtree trusts mListed and the counts to agree, and
    // would stop too early or pass over a branch if they did not.
    static void Listed(Collider* c) {
        c->mListed = true;
        c->transform()->CountColliders(1);
        SphereGrid& g = Get();
        if (g.builtIn == epoch) g.added.emplace_back(c);  // kept at the next query, once its size is set
    }

    static void Unlisted(Collider* c) {
        c->mListed = false;
        c->transform()->CountColliders(-1);
        // Done at once, not at the next query: the cells and `others` hold bare pointers, which
        // must be gone before the collider is.
        Get().Unplace(c);
    }

    // Calls near(placed) for every kept sphere whose centre lies in the box lo..hi grown by
    // the largest radius, and other(collider) for every collider tested as it is.
    template <class Near, class Other>
    void Visit(Vec3 from, Vec3 to, Near&& near, Other&& other) {
        // Comes first, as it can change the origin, the cell size, the counts and `reach` used
        // below. The two callbacks run while the cells and `others` are being walked, so they must
        // not enable or disable colliders or start another bounded query.
        Refresh();
        // A sphere is kept by its centre alone, so one centred outside the box can still reach
        // into it; the small extra leaves room for rounding.
        const float margin = reach + 0.01f;
        // Cell indices clamped as doubles first: a far box must not overflow.
        auto index = [&](float v, float base, int64_t n) {
            const double i = std::floor((static_cast<double>(v) - base) / cell);
            return static_cast<int64_t>(std::clamp(i, -1.0, static_cast<double>(n)));
        };
        // The index runs from -1 to n, so a box wholly beside the grid gives an empty loop: on the
        // low side x0 = 0 and x1 = -1, on the high side x0 = nx and x1 = nx - 1.
        const int64_t x0 = std::max<int64_t>(0, index(from.x - margin, lo.x, nx));
        const int64_t x1 = std::min(nx - 1, index(to.x + margin, lo.x, nx));
        const int64_t y0 = std::max<int64_t>(0, index(from.y - margin, lo.y, ny));
        const int64_t y1 = std::min(ny - 1, index(to.y + margin, lo.y, ny));
        const int64_t z0 = std::max<int64_t>(0, index(from.z - margin, lo.z, nz));
        const int64_t z1 = std::min(nz - 1, index(to.z + margin, lo.z, nz));
        for (int64_t z = z0; z <= z1; ++z)
            for (int64_t y = y0; y <= y1; ++y)
                for (int64_t x = x0; x <= x1; ++x)
                    for (const Placed& p : cells[static_cast<size_t>((z * ny + y) * nx + x)]) near(p);
        for (Collider* c : others) other(c);
    }
};

namespace {

// What a test of every collider answers, from hits gathered in any order: nearest first,
// ties in the order the colliders were made.
template <class T, class Of>
void NearestFirst(std::vector<T>& found, Of of) {
    // Sorting by sequence first gives the stable sort its tie order, since the grid hands hits
    // over cell by cell. Distances 2, 1, 2 of colliders 7, 9, 3 become 3, 7, 9 and then 9, 3, 7.
    std::sort(found.begin(), found.end(),
              [&](const T& a, const T& b) { return of(a).second->sequence() < of(b).second->sequence(); });
    std::stable_sort(found.begin(), found.end(),
                     [&](const T& a, const T& b) { return of(a).first < of(b).first; });
}

// The numbers stay comparable after a collider is destroyed, when its handle yields nothing.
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
    // Gathered before the first call, since a handler may add or remove components and so upset a
    // walk over them. The handles then pass over one that an earlier handler destroyed.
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
            // Looked up for each handler, because the one before it may have destroyed the other
            // collider.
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

// Covers a collider destroyed while still enabled; after OnDisable there is nothing left to take
// out.
Collider::~Collider() {
    if (!mListed) return;
    Unregister(this);
    SphereGrid::Unlisted(this);
}

void Collider::OnEnable() {
    if (mListed) return;
    auto& list = Registry();
    // A collider enabled again goes back to its place by making order, not to the end: with 1, 2,
    // 5 listed, 3 goes in before 5.
    auto at = std::upper_bound(list.begin(), list.end(), this, [](const Collider* x, const Collider* y) {
        return x->mSequence < y->mSequence;
    });
    list.insert(at, this);
    SphereGrid::Listed(this);
}

// Tells no trigger handler itself: the next StepTriggers finds the pair gone and sends the exit,
// if both colliders still exist.
void Collider::OnDisable() {
    if (!mListed) return;
    Unregister(this);
    SphereGrid::Unlisted(this);
}

// --- Circle ---

std::optional<float> CircleCollider::Intersect(const Ray& worldRay) const {
    // Works in the object's space, where the circle lies in the plane z = 0; t needs no conversion
    // back (see ToLocal). A ray parallel to the plane or pointing away from it misses.
    const Ray r = ToLocal(transform(), worldRay);
    if (std::fabs(r.direction.z) < 1e-9f) return std::nullopt;
    const float t = -r.origin.z / r.direction.z;
    if (t < 0) return std::nullopt;
    const Vec3 p = r.origin + r.direction * t;
    const float dx = p.x - center.x, dy = p.y - center.y;
    if (dx * dx + dy * dy > radius * radius) return std::nullopt;
    return t;
}

// Uses a round outline in world x and y, sized by the larger of those two scales. Intersect works
// in local space instead, so under an uneven scale it sees an ellipse.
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

// The kind stays Sphere, so for overlaps the flat circle counts as a ball of its radius.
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

// The grid's ray query passes its stored centre and radius to the same helper, so that both forms
// of RaycastAll agree.
std::optional<float> SphereCollider::Intersect(const Ray& worldRay) const {
    return RayIntoSphere(worldCenter(), worldRadius(), worldRay);
}

bool SphereCollider::OverlapPoint(Vec2 worldXY) const {
    const Vec3 c = worldCenter();
    const float r = worldRadius();
    const float dx = worldXY.x - c.x, dy = worldXY.y - c.y;
    return dx * dx + dy * dy <= r * r;
}

bool SphereCollider::Contains(Vec3 world) const {
    return SphereHolds(worldCenter(), worldRadius(), world);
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
    // Narrows the stretch t0..t1 in which the ray is between both faces of each axis. Starting t0
    // at 0 rules out a box behind the origin and gives 0 from inside. For a unit box at zero and a
    // ray from (0,0,-3) along (0,0,1), x and y set no limit, z gives 2.5 to 3.5, and the answer is
    // 2.5.
    float t0 = 0, t1 = 1e30f;
    const float o[3] = {r.origin.x, r.origin.y, r.origin.z};
    const float d[3] = {r.direction.x, r.direction.y, r.direction.z};
    const float lo[3] = {center.x - size.x / 2, center.y - size.y / 2, center.z - size.z / 2};
    const float hi[3] = {center.x + size.x / 2, center.y + size.y / 2, center.z + size.z / 2};
    for (int i = 0; i < 3; ++i) {
        // Parallel to these two faces: dividing would be meaningless, and the origin is either
        // between them for the whole ray or not at all.
        if (std::fabs(d[i]) < 1e-9f) {
            if (o[i] < lo[i] || o[i] > hi[i]) return std::nullopt;
            continue;
        }
        float a = (lo[i] - o[i]) / d[i], b = (hi[i] - o[i]) / d[i];
        // A ray going the negative way meets the high face first.
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) return std::nullopt;
    }
    return t0;
}

bool BoxCollider::OverlapPoint(Vec2 worldXY) const {
    // In a tilted box local x and y depend on depth too, so the flat point is given the depth of
    // the object's position.
    const Vec3 wz = transform()->position();
    const Vec3 p = transform()->InverseTransformPoint({worldXY.x, worldXY.y, wz.z});
    return std::fabs(p.x - center.x) <= size.x / 2 && std::fabs(p.y - center.y) <= size.y / 2;
}

// Strict, as for spheres: a ray that starts on a face still hits the box.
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
    // The low three bits of i choose the side on each axis: 5 is high x, low y, high z. The bounds
    // hold the turned box and can be larger than it: a unit cube turned 45 degrees about z is
    // about 1.41 wide in x and y.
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
    // Orthographic rays run side by side along +z, each from its own pixel; perspective ones share
    // the eye and pass through the pixel's point at depth 1. That direction is not made unit
    // length, so the caller must scale t by it, as RaycastAll does.
    if (camera.orthographic) {
        const Vec3 o = camera.ScreenToWorldPoint({screen.x, screen.y, 0});
        return {o, {0, 0, 1}};
    }
    const Vec3 eye = camera.transform()->position();
    const Vec3 p = camera.ScreenToWorldPoint({screen.x, screen.y, 1});
    return {eye, p - eye};
}

// This is the live list: enabling or disabling a collider while walking it breaks the walk.
// StepTriggers takes a copy for that reason.
const std::vector<Collider*>& Physics::colliders() {
    return Registry();
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, int32_t layerMask) {
    std::vector<RaycastHit> hits;
    const float len = ray.direction.Length();
    // The negated test also turns away a NaN length. Below, t counts ray lengths, and multiplying
    // by len makes it world units.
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
    const float len = dir.Length();
    if (!(len > 0) || !(maxDistance >= 0)) return {};
    const Ray ray{origin, dir};
    const Vec3 end = origin + dir * (maxDistance / len);
    // An endless maxDistance, or one that overflows, leaves no box to search, so the ray is tested
    // against the full list and cut to length afterwards.
    if (!Finite(origin) || !Finite(end)) {
        auto hits = RaycastAll(ray, layerMask);
        std::erase_if(hits, [maxDistance](const RaycastHit& h) { return h.distance > maxDistance; });
        return hits;
    }
    // Only a collider near the segment can be met along it; each is tested as above.
    std::vector<RaycastHit> hits;
    auto hit = [&](Collider* c, std::optional<float> t) {
        // The exact opposite of the erase test above, so a hit right at maxDistance is kept on
        // both paths.
        if (t && !(*t * len > maxDistance)) hits.push_back({c, ray.origin + ray.direction * *t, *t * len});
    };
    SphereGrid::Get().Visit(
        {std::min(origin.x, end.x), std::min(origin.y, end.y), std::min(origin.z, end.z)},
        {std::max(origin.x, end.x), std::max(origin.y, end.y), std::max(origin.z, end.z)},
        [&](const SphereGrid::Placed& p) {
            if (InMask(p.collider, layerMask) && !SphereHolds(p.center, p.radius, ray.origin))
                hit(p.collider, RayIntoSphere(p.center, p.radius, ray));
        },
        [&](Collider* c) {
            if (InMask(c, layerMask) && !c->Contains(ray.origin)) hit(c, c->Intersect(ray));
        });
    NearestFirst(hits, [](const RaycastHit& h) { return std::pair{h.distance, h.collider}; });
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
    auto test = [&](Collider* c, const ColliderShape& s) {
        // Whether it reaches in is judged by the nearest point, but the order by the centre. For a
        // sphere of radius 1 at zero and a box from 0.8 to 2.8 in x, around zero in y and z, the
        // nearest point is 0.8 away, so it counts, and it is sorted at 1.8.
        Vec3 nearest = s.center;
        float reach = 0;
        if (s.kind == ColliderShape::Kind::Box)
            nearest = {std::clamp(center.x, s.boxMin.x, s.boxMax.x),
                       std::clamp(center.y, s.boxMin.y, s.boxMax.y),
                       std::clamp(center.z, s.boxMin.z, s.boxMax.z)};
        else
            reach = s.radius;
        if ((nearest - center).Length() > radius + reach) return;
        found.emplace_back((s.center - center).Length(), c);
    };
    const Vec3 r{radius, radius, radius};
    // A negative radius would turn the search box inside out, and a far one has no finite corners;
    // both take the full list.
    if (radius >= 0 && Finite(center - r) && Finite(center + r)) {
        SphereGrid::Get().Visit(
            center - r, center + r,
            [&](const SphereGrid::Placed& p) {
                if (!InMask(p.collider, layerMask)) return;
                ColliderShape s;
                s.center = p.center;
                s.radius = p.radius;
                test(p.collider, s);
            },
            [&](Collider* c) {
                if (InMask(c, layerMask)) test(c, c->Shape());
            });
        NearestFirst(found, [](const auto& f) { return f; });
    } else {
        for (Collider* c : Registry())
            if (InMask(c, layerMask)) test(c, c->Shape());
        std::stable_sort(found.begin(), found.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    std::vector<Collider*> out;
    out.reserve(found.size());
    for (const auto& [d, c] : found) out.push_back(c);
    return out;
}

// Reads the shapes from the transforms as they are now, not from the grid. Touching counts: a
// sphere of radius 1.5 at x = 2 and a box ending at x = 0.5 are exactly 1.5 apart and overlap.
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
    // Advanced before the handlers run, so a bounded query made inside one sees this frame's
    // places.
    ++SphereGrid::epoch;  // the grid is made again at the next query
    auto& pairs = Pairs();
    const std::vector<Collider*> list = Registry();  // a handler may enable or disable colliders
    // Each trigger against every other collider (a tank has a few triggers and many fish),
    // the pairs then in the order of a walk over every pair of the list.
    std::vector<std::pair<size_t, size_t>> found;
    for (size_t i = 0; i < list.size(); ++i) {
        if (!list[i]->isTrigger) continue;
        for (size_t j = 0; j < list.size(); ++j) {
            // With triggers at 0 and 2 and a plain collider at 1, i = 0 finds (0,1) and (0,2); i =
            // 2 skips 0 and finds (1,2).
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
    // Sorted for the binary search in `has`. The list is in making order and the lower index comes
    // first, so a pair has the same key in each pass.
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
    // If (1,4) overlapped before and (2,4) does now, (2,4) has entered and (1,4) has ended; a pair
    // in both passes is kept without a call.
    for (auto [a, b] : now) {
        next.push_back({a->sequence(), b->sequence(), Handle<Collider>(a), Handle<Collider>(b)});
        if (!has(before, a->sequence(), b->sequence())) entered.emplace_back(a, b);
    }
    const auto after = keys(next);
    std::vector<TriggerPair> ended;
    for (const TriggerPair& p : pairs)
        if (!has(after, p.a, p.b)) ended.push_back(p);
    // Stored before the first handler is called, so that a ResetTriggers from inside one clears
    // this pass's pairs and is not overwritten.
    pairs = std::move(next);
    // An overlap with a collider that was destroyed ends without a word: there is no other to name.
    for (const TriggerPair& p : ended)
        if (p.first.get() && p.second.get()) Tell(p.first.get(), p.second.get(), false);
    std::vector<std::pair<Handle<Collider>, Handle<Collider>>> enter;
    for (auto [a, b] : entered) enter.emplace_back(a, b);
    for (auto& [a, b] : enter)
        if (a.get() && b.get()) Tell(a.get(), b.get(), true);
}

// No exits are sent, and overlaps that still hold count as new in the next pass and send enter
// again.
void Physics::ResetTriggers() {
    Pairs().clear();
}

}  // namespace engine
