// The tank's engine pieces, headless: the perspective camera's projection both ways, rays
// through spheres and boxes (every hit, a fixed order, the start collider left out), short
// rays and overlaps answering as a test of every collider does, trigger enter and exit, and a
// press going to the UI, then a collider, then the background.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/BackendFactory.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Physics.h"
#include "engine/Quaternion.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

using namespace engine;

namespace {

// Sets up a portrait screen of 1080 by 1920 pixels and a perspective camera looking along +z at
// the plane z = 0. The screen size, the trigger overlaps and the input are global, so teardown
// puts them back after each test.
class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        EngineConfig config;
        config.windowWidth = 540;
        config.windowHeight = 960;
        ASSERT_TRUE(Engine::Get().Init(config, std::make_unique<CountingHeadlessBackend>()));
        // The pixel positions in the tests count in this size, not in the window's 540 by 960.
        Screen::SetSize(1080, 1920);
        Input::Reset();
        Physics::ResetTriggers();
        GameObject* camGo = GameObject::Create("Main Camera");
        camGo->setTag("MainCamera");
        // Ten units back from z = 0, where half the view's height is 10 * tan(atan(0.5)) = 5.
        camGo->transform()->setLocalPosition({0, 0, -10});
        cam = camGo->AddComponent<Camera>();
        // The field of view that shows 5 units above and below the centre at z = 0.
        cam->fieldOfView = 2 * std::atan(0.5f) * kRad2Deg;
    }
    void TearDown() override {
        Scene::Current().Clear();
        Physics::ResetTriggers();
        Input::Reset();
        Screen::SetSize(540, 960);
    }
    void Frame() { Engine::Get().StepFrame(1.0 / 60.0); }
    GameObject* Sphere(const char* name, Vec3 at, float radius, int layer = 0) {
        GameObject* go = GameObject::Create(name);
        go->transform()->setLocalPosition(at);
        go->setLayer(layer);
        go->AddComponent<SphereCollider>()->radius = radius;
        return go;
    }
    Camera* cam = nullptr;
};

TEST_F(PhysicsTest, ThePerspectiveCameraProjectsBothWaysAndScalesByDepth) {
    const Vec2 half = cam->HalfExtentsAtZero();
    // The half width follows from the screen's shape: 5 * 1080 / 1920 = 2.8125.
    EXPECT_NEAR(half.x, 2.8125f, 1e-4f);
    EXPECT_NEAR(half.y, 5, 1e-4f);
    struct Case {
        Vec3 world;
        Vec2 pixel;
    };
    // The centre, the top right corner of the view at z = 0, and a point at depth 10 (twice
    // as far from the camera, so half as far from the centre on screen).
    for (const Case& c : {Case{{0, 0, 0}, {540, 960}}, Case{{2.8125f, 5, 0}, {1080, 1920}},
                          Case{{2.8125f, -5, 10}, {810, 480}}}) {
        // For the last case the depth is 20, where the view reaches 5.625 by 10 from its centre.
        // The point lies half way out on each axis, so it lands at 540 + 270 and 960 - 480.
        const Vec3 s = cam->WorldToScreenPoint(c.world);
        EXPECT_NEAR(s.x, c.pixel.x, 1e-2f);
        EXPECT_NEAR(s.y, c.pixel.y, 1e-2f);
        EXPECT_NEAR(s.z, c.world.z + 10, 1e-4f) << "z is the distance in front of the camera";
        // The way back needs the world z as well, since a pixel alone names a whole ray.
        const Vec3 back = cam->ScreenToWorldAtDepth(s.xy(), c.world.z);
        EXPECT_NEAR(back.x, c.world.x, 1e-4f);
        EXPECT_NEAR(back.y, c.world.y, 1e-4f);
        EXPECT_NEAR(back.z, c.world.z, 1e-4f);
    }
    // The scale is 10 / (10 + z): 10/20 gives a half, and 10/5 gives two.
    EXPECT_FLOAT_EQ(cam->ScaleAtDepth(0), 1);
    EXPECT_FLOAT_EQ(cam->ScaleAtDepth(10), 0.5f);
    EXPECT_FLOAT_EQ(cam->ScaleAtDepth(-5), 2);
}

TEST_F(PhysicsTest, ARayCollectsEveryHitNearestFirstTiesInMakingOrderAndSkipsItsStart) {
    // The ray starts at this sphere's centre, on a layer the mask accepts, so only the rule about
    // the start collider leaves it out.
    GameObject* self = Sphere("Self", {0, 0, 0}, 0.5f, 8);
    GameObject* nearFish = Sphere("Near", {1.5f, 0, 0}, 0.25f, 8);
    // Both twins sit 0.1 off the ray, one on each side, so it enters both at 3 - sqrt(0.25 -
    // 0.01), about 2.51, and only the making order can decide.
    GameObject* twinA = Sphere("TwinA", {3, 0.1f, 0}, 0.5f, 8);
    GameObject* twinB = Sphere("TwinB", {3, -0.1f, 0}, 0.5f, 8);  // meets the ray where TwinA does
    GameObject* deco = GameObject::Create("Deco");
    deco->setLayer(9);
    deco->transform()->setLocalPosition({2.2f, 0, 0});
    deco->AddComponent<BoxCollider>()->size = {0.2f, 2, 2};
    // Nearer than the others but on a layer outside the mask.
    Sphere("OtherLayer", {1, 0, 0}, 0.2f, 3);
    // Its near side is at 5.5, past the reach of 4.
    Sphere("TooFar", {6, 0, 0}, 0.5f, 8);
    Frame();
    // One bit per layer: bit 8 for the spheres and bit 9 for the box.
    const int32_t mask = (1 << 8) | (1 << 9);
    auto names = [](const std::vector<RaycastHit>& hits) {
        std::vector<std::string> out;
        for (const auto& h : hits) out.push_back(h.collider->gameObject()->name());
        return out;
    };
    const auto hits = Physics::RaycastAll(self->transform()->position(), {1, 0, 0}, 4, mask);
    EXPECT_EQ(names(hits), (std::vector<std::string>{"Near", "Deco", "TwinA", "TwinB"}));
    // The distance runs to the surface: 1.5 - 0.25 for the sphere, and 2.2 - 0.1 for the box,
    // whose size is its full width.
    EXPECT_NEAR(hits[0].distance, 1.25f, 1e-4f);
    EXPECT_NEAR(hits[1].distance, 2.1f, 1e-4f);
    // The same ray again gives the same answer; a disabled collider drops out.
    EXPECT_EQ(names(Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 4, mask)), names(hits));
    nearFish->GetComponent<Collider>()->setEnabled(false);
    // An inactive object takes its collider out of the answer too, which leaves TwinB alone at the
    // shared distance.
    twinA->SetActive(false);
    EXPECT_EQ(names(Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 4, mask)),
              (std::vector<std::string>{"Deco", "TwinB"}));
    // No direction, or nothing ahead, is no hit and no NaN.
    EXPECT_TRUE(Physics::RaycastAll({0, 0, 0}, {0, 0, 0}, 4, mask).empty());
    // Apart from the sphere around the start, everything lies at positive x.
    EXPECT_TRUE(Physics::RaycastAll({0, 0, 0}, {-1, 0, 0}, 4, mask).empty());
    (void)twinB;
}

// Rays of a set length and sphere overlaps look only near themselves: what they answer must
// be what a test of every collider answers, however the colliders moved since the last query
// (their own object, a parent, a new parent, a scale), were switched off, destroyed or made.
TEST_F(PhysicsTest, ShortRaysAndOverlapsAnswerAsATestOfEveryColliderDoes) {
    // A fixed seed makes a failing round come back on the next run with the same standard library.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> at(-4, 4), unit(-1, 1);
    std::vector<GameObject*> holders, spheres;
    for (int i = 0; i < 6; ++i) holders.push_back(GameObject::Create("holder"));
    for (int i = 0; i < 300; ++i) {
        // The radii run from 0.1 to 0.7, and the spheres alternate between layers 0 and 1.
        GameObject* s = Sphere("s", {at(rng), at(rng), at(rng)}, 0.1f + 0.3f * (unit(rng) + 1), i % 2);
        // Multiples of 3 leave 0 or 3 when divided by 6, so these spheres go under holders 0 and
        // 3.
        if (i % 3 == 0) s->SetParent(holders[static_cast<size_t>(i) % holders.size()], false);
        spheres.push_back(s);
    }
    holders[1]->SetParent(holders[0]);  // its spheres two levels below a holder that moves
    GameObject* box = GameObject::Create("box");
    box->AddComponent<BoxCollider>()->size = {1, 3, 1};
    using Hits = std::vector<std::pair<Collider*, float>>;
    // The reference answer for rays: casts without a length and drops what lies beyond the reach.
    // The direction is normalized so that the distances can be compared with the reach.
    auto everyCollider = [](Vec3 from, Vec3 dir, float reach, int32_t mask) {
        Hits out;
        for (const RaycastHit& h : Physics::RaycastAll(Ray{from, dir.Normalized()}, mask))  // tests them all
            if (h.distance <= reach) out.emplace_back(h.collider, h.distance);
        return out;
    };
    auto shortRay = [](Vec3 from, Vec3 dir, float reach, int32_t mask) {
        Hits out;
        for (const RaycastHit& h : Physics::RaycastAll(from, dir, reach, mask))
            out.emplace_back(h.collider, h.distance);
        return out;
    };
    // The reference answer for overlaps, one collider at a time. For a box, the centre is clamped
    // into its bounds to get the nearest point: with a side at x = 0.5 and the centre at 1.2 the
    // gap is 0.7, within a radius of 0.8. For a sphere, the distance between centres is held
    // against the sum of the radii.
    auto overlapAll = [](Vec3 c, float r, int32_t mask) {
        std::vector<std::pair<float, Collider*>> found;
        for (Collider* col : Physics::colliders()) {
            // Unsigned, so that a mask of -1 means all 32 layers and the shift is defined for the
            // top one.
            if (!(static_cast<uint32_t>(mask) & (1u << col->gameObject()->layer()))) continue;
            const ColliderShape sh = col->Shape();
            const bool box = sh.kind == ColliderShape::Kind::Box;
            const Vec3 nearest = box ? Vec3{std::clamp(c.x, sh.boxMin.x, sh.boxMax.x),
                                            std::clamp(c.y, sh.boxMin.y, sh.boxMax.y),
                                            std::clamp(c.z, sh.boxMin.z, sh.boxMax.z)}
                                     : sh.center;
            if ((nearest - c).Length() > r + (box ? 0 : sh.radius)) continue;
            found.emplace_back((sh.center - c).Length(), col);
        }
        // Sorted by distance to the collider's centre, not its surface; the stable sort leaves
        // ties in the order of the collider list.
        std::stable_sort(found.begin(), found.end(), [](auto& x, auto& y) { return x.first < y.first; });
        std::vector<Collider*> out;
        for (auto& f : found) out.push_back(f.second);
        return out;
    };
    int hitsSeen = 0;
    for (int round = 0; round < 40; ++round) {
        for (int q = 0; q < 60; ++q) {
            const Vec3 from{at(rng), at(rng), at(rng)};
            const Vec3 dir{unit(rng), unit(rng), unit(rng)};
            // Each third query asks for all layers, the others for layer 0 or 1 alone.
            const int32_t mask = q % 3 == 0 ? -1 : 1 << (q % 2);
            const auto want = everyCollider(from, dir, 2, mask);
            hitsSeen += static_cast<int>(want.size());
            // Compared exactly, order and distances included, so both ways have to arrive at the
            // same floats.
            ASSERT_EQ(shortRay(from, dir, 2, mask), want) << "round " << round << " ray " << q;
            ASSERT_EQ(Physics::OverlapSphereAll(from, 0.8f, mask), overlapAll(from, 0.8f, mask))
                << "round " << round << " overlap " << q;
            // Between two queries of one frame: one moves, by a little or far.
            GameObject* s = spheres[static_cast<size_t>(rng() % spheres.size())];
            s->transform()->setLocalPosition(from + dir * (q % 2 ? 0.05f : 1.5f));
        }
        // The highest index is 39 * 7 = 273, and at most 6 of the 300 spheres are erased over the
        // 40 rounds, so it stays in range.
        GameObject* one = spheres[static_cast<size_t>(round) * 7];
        switch (round % 6) {
            case 0:
                // The remainder is 0 in this case, so it is holder 0 that moves, taking along its
                // spheres and holder 1 with whatever hangs below it.
                holders[static_cast<size_t>(round) % holders.size()]->transform()->setLocalPosition(
                    {at(rng), at(rng), at(rng)});
                break;
            case 1:
                // This case puts spheres under holder 1. The last argument takes turns: true in
                // round 1, false in round 7.
                one->SetParent(holders[static_cast<size_t>(round) % holders.size()], round % 4 == 1);
                break;
            case 2:
                one->GetComponent<Collider>()->setEnabled(false);
                break;
            case 3:
                // Not added to the list, so the random moves and switches leave it where it was
                // made.
                Sphere("late", {at(rng), at(rng), at(rng)}, 0.9f);
                break;
            case 4:
                // Changes the size and place of colliders through their parent; later rounds set
                // the same scale again.
                holders[1]->transform()->setLocalScale({1.5f, 1.5f, 1.5f});
                break;
            default:  // one of them under a holder
                if (GameObject* gone = holders[0]->child(0)) {
                    // Taken off the list first, because the object is freed at once and later
                    // rounds pick from the list.
                    std::erase(spheres, gone);
                    GameObject::DestroyImmediate(gone);
                }
                break;
        }
        // Three rounds in four skip the frame, so the queries that follow have to notice the
        // changes without one.
        if (round % 4 == 3) Frame();
    }
    EXPECT_GT(hitsSeen, 200);  // the rays did meet colliders
    (void)box;
}

// Counts what a trigger tells its object.
class TriggerLog : public Component, public ITriggerHandler {
public:
    std::vector<std::string> events;
    void OnTriggerEnter(Collider& other) override { events.push_back("enter " + other.gameObject()->name()); }
    void OnTriggerExit(Collider& other) override { events.push_back("exit " + other.gameObject()->name()); }
};

TEST_F(PhysicsTest, TriggersTellBothSidesWhenAnOverlapBeginsAndEnds) {
    GameObject* zone = GameObject::Create("Zone");
    auto* box = zone->AddComponent<BoxCollider>();
    box->size = {2, 2, 2};
    // Only the box is a trigger; one of the pair is enough for both objects to be told.
    box->isTrigger = true;
    auto* zoneLog = zone->AddComponent<TriggerLog>();
    GameObject* fish = Sphere("Fish", {5, 0, 0}, 0.5f);
    auto* fishLog = fish->AddComponent<TriggerLog>();
    Frame();
    EXPECT_TRUE(zoneLog->events.empty());
    fish->transform()->setLocalPosition({1.4f, 0, 0});  // the sphere reaches into the box
    Frame();
    Frame();
    EXPECT_EQ(zoneLog->events, (std::vector<std::string>{"enter Fish"})) << "once, not every frame";
    EXPECT_EQ(fishLog->events, (std::vector<std::string>{"enter Zone"}));
    // The box ends at x = 1. At 1.4 the sphere reached to 0.9, inside it; at 1.6 it reaches only
    // to 1.1.
    fish->transform()->setLocalPosition({1.6f, 0, 0});
    Frame();
    EXPECT_EQ(zoneLog->events, (std::vector<std::string>{"enter Fish", "exit Fish"}));
    // Disabling a collider inside ends its overlap; two plain colliders never trigger.
    fish->transform()->setLocalPosition({0, 0, 0});
    Frame();
    // The log is a component of its own, so the fish still hears the exit after its collider is
    // off.
    fish->GetComponent<Collider>()->setEnabled(false);
    Frame();
    EXPECT_EQ(fishLog->events,
              (std::vector<std::string>{"enter Zone", "exit Zone", "enter Zone", "exit Zone"}));
    // The fish is still at the centre of the box, so the missing fifth event comes from the flag
    // and not from the distance.
    box->isTrigger = false;
    fish->GetComponent<Collider>()->setEnabled(true);
    Frame();
    EXPECT_EQ(fishLog->events.size(), 4u);
}

TEST_F(PhysicsTest, APressGoesToTheUiThenAColliderThenTheBackground) {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* panel = GameObject::Create("Panel", canvas);
    auto* rt = panel->AddComponent<RectTransform>();
    rt->setAnchoredPosition({0, 900});
    rt->setSizeDelta({1440, 400});
    panel->AddComponent<Image>();
    std::vector<std::string> presses;
    // The object's pointer is copied into the callback, which outlives this call; the list is a
    // local of the test.
    auto listen = [&](GameObject* go) {
        go->AddComponent<EventTrigger>()->Add(
            EventTrigger::Type::PointerDown,
            [&presses, go](PointerEventData&) { presses.push_back(go->name()); });
    };
    GameObject* fish = Sphere("Fish", {0, 4, 0}, 1);  // under the panel at the top
    GameObject* fish2 = Sphere("Fish2", {0, -2, 2}, 1);
    GameObject* water = GameObject::Create("Water");
    listen(panel);
    listen(fish);
    listen(fish2);
    listen(water);
    // The background is global, so the test clears it at the end, before teardown empties the
    // scene.
    EventSystem::SetBackground(water);
    Frame();
    // The first point is inside Fish as well as under the panel, so only the order can pick the
    // panel. The second is Fish2's centre, and the third has no collider or panel in front.
    for (Vec3 at : {Vec3{0, 4.2f, 0}, Vec3{0, -2, 2}, Vec3{2, 0, 0}}) {
        const Vec3 s = cam->WorldToScreenPoint(at);
        // Press and release are both queued before the frame, and the press still arrives.
        Input::PointerDown(s.xy());
        Input::PointerUp(s.xy());
        Frame();
    }
    EXPECT_EQ(presses, (std::vector<std::string>{"Panel", "Fish2", "Water"}));
    const RaycastResult bg = EventSystem::Raycast(cam->WorldToScreenPoint({2, 1, 0}).xy());
    EXPECT_NEAR(bg.worldPosition.x, 2, 1e-3f) << "the background hit lies on the plane z = 0";
    EXPECT_NEAR(bg.worldPosition.y, 1, 1e-3f);
    EventSystem::SetBackground(nullptr);
    EXPECT_FALSE(EventSystem::Raycast(cam->WorldToScreenPoint({2, 0, 0}).xy()).isValid());
}

TEST(QuatTest, LookRotationTurnsForwardAndAnglesMeasureTheTurn) {
    struct Case {
        Vec3 forward;
        float yaw;  // degrees about y
    };
    for (const Case& c :
         {Case{{0, 0, 1}, 0}, Case{{1, 0, 0}, 90}, Case{{-1, 0, 0}, 270}, Case{{0, 0, -1}, 180}}) {
        const Quat q = Quat::LookRotation(c.forward);
        const Vec3 f = q.Forward();
        EXPECT_NEAR(f.x, c.forward.x, 1e-5f);
        EXPECT_NEAR(f.z, c.forward.z, 1e-5f);
        EXPECT_NEAR(q.EulerAngles().y, c.yaw, 1e-3f);
        // The angle between two rotations is the shorter way round, so a yaw of 270 degrees
        // measures 90.
        EXPECT_NEAR(Quat::Angle(Quat::Identity(), q), c.yaw > 180 ? 360 - c.yaw : c.yaw, 1e-2f);
    }
    const Quat up = Quat::LookRotation({0, 1, 0});
    EXPECT_NEAR(up.Forward().y, 1, 1e-5f) << "straight up still looks up";
    // A zero vector has no direction to turn to; all that is asked is a result without NaN or
    // infinity.
    EXPECT_TRUE(Quat::LookRotation({0, 0, 0}).IsFinite());
    // Half of the 90 degree turn towards +x is 45.
    const Quat half = Quat::Slerp(Quat::Identity(), Quat::LookRotation({1, 0, 0}), 0.5f);
    EXPECT_NEAR(half.EulerAngles().y, 45, 1e-3f);
    EXPECT_NEAR(Quat::Angle(Quat::Euler({0, 30, 0}), Quat::Euler({0, -30, 0})), 60, 1e-2f);
}

}  // namespace
