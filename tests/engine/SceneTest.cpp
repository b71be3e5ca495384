/*
 * Exercises the object tree: component hooks and their order, deferred destruction, lookup by name
 * and path, reparenting, handles and anchored rectangles. Components written for the tests append
 * their hooks to one event list, which the fixture owns and reaches through a global pointer, and
 * the tests compare that list with the exact order expected. The later tests also recompute each
 * object's active state by climbing its parents and compare it with the answer the engine keeps,
 * after each change and from inside running hooks. Hooks that depend on frames need the engine
 * stepped by hand.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"

using namespace engine;

namespace {
// Points at the running fixture's list and is null outside a SceneTest, where hooks are not
// recorded.
std::vector<std::string>* gEvents = nullptr;

class Recorder : public Component {
public:
    explicit Recorder(std::string tag) : mTag(std::move(tag)) {}
    void Awake() override { Note("awake"); }
    void OnEnable() override { Note("enable"); }
    void Start() override { Note("start"); }
    void Update() override { Note("update"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }

private:
    void Note(const char* what) {
        if (gEvents) gEvents->push_back(mTag + ":" + what);
    }
    std::string mTag;
};

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override { gEvents = &events; }
    // Clearing the scene first lets the hooks of leftover objects write while the list is still
    // there. The pointer is then reset before the list is destroyed with the fixture.
    void TearDown() override {
        Scene::Current().Clear();
        gEvents = nullptr;
    }
    std::vector<std::string> events;
};
}  // namespace

TEST_F(SceneTest, HooksRunInEngineOrderAndDestroyIsDeferred) {
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Recorder>("a");
    Engine::Get().StepFrames(2);
    GameObject::Destroy(go);
    EXPECT_TRUE(go->IsAlive()) << "destroy waits for the end of the frame";
    // The third frame still updates the object before its end removes it, which is why three
    // updates come before disable and destroy.
    Engine::Get().StepFrame(1.0 / 60);
    EXPECT_EQ(events, (std::vector<std::string>{"a:awake", "a:enable", "a:start", "a:update", "a:update",
                                                "a:update", "a:disable", "a:destroy"}));
}

TEST_F(SceneTest, ComponentOnInactiveObjectWakesOnActivation) {
    GameObject* parent = GameObject::Create("p");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("c", parent);
    // Under an inactive parent not even Awake runs; it waits for the first activation. Start is
    // absent from the events below because no frame is stepped.
    child->AddComponent<Recorder>("c");
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(child->activeInHierarchy());
    parent->SetActive(true);
    parent->SetActive(false);
    EXPECT_EQ(events, (std::vector<std::string>{"c:awake", "c:enable", "c:disable"}));
}

TEST_F(SceneTest, FindByNameSkipsInactiveButPathFindsThem) {
    GameObject* root = GameObject::Create("Root");
    GameObject* panel = GameObject::Create("Panel", root);
    GameObject* btn = GameObject::Create("BtnOk", panel);
    panel->SetActive(false);
    EXPECT_EQ(GameObject::Find("BtnOk"), nullptr);
    EXPECT_EQ(root->FindChild("Panel/BtnOk"), btn);
    EXPECT_EQ(root->FindChild("Panel/Nope"), nullptr);
    // The flag says whether inactive objects are included. Nothing is found here as no Recorder
    // has been added yet; later the same search finds one with true and none with false.
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(true).size(), 0u);
    btn->AddComponent<Recorder>("b");
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(false).size(), 0u);
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(true).size(), 1u);
    panel->SetActive(true);
    EXPECT_EQ(GameObject::Find("BtnOk"), btn);
}

TEST_F(SceneTest, SiblingOrderAndReparentingKeepWorldPosition) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    a->transform()->setLocalPosition({100, 0, 0});
    a->transform()->setLocalScale({2, 2, 1});
    b->transform()->setLocalPosition({10, 20, 0});
    // With true the world position is kept and the local one recomputed: a sits at x 100 with
    // scale 2, so b at x 10 becomes (10 - 100) / 2 = -45.
    b->SetParent(a, true);
    EXPECT_NEAR(b->transform()->position().x, 10, 1e-4);
    EXPECT_NEAR(b->transform()->position().y, 20, 1e-4);
    EXPECT_NEAR(b->transform()->localPosition().x, -45, 1e-4);
    GameObject* c = GameObject::Create("c", a);
    c->SetAsFirstSibling();
    EXPECT_EQ(a->child(0), c);
    EXPECT_EQ(b->siblingIndex(), 1);
    a->SetParent(b);  // a cycle is refused
    EXPECT_EQ(a->parent(), nullptr);
}

TEST_F(SceneTest, HandleAnswersNullAfterDestroy) {
    GameObject* go = GameObject::Create("x");
    Handle<GameObject> h(go);
    EXPECT_EQ(h.get(), go);
    GameObject::Destroy(go);
    // Carries out the waiting destroy without stepping a frame.
    Scene::Current().FlushDestroys();
    EXPECT_EQ(h.get(), nullptr);
}

TEST_F(SceneTest, RectTransformPlacesPivotFromAnchors) {
    RectTransform::SetReferenceSize({1440, 2560});
    GameObject* canvas = GameObject::Create("UICanvas");
    auto* cr = canvas->AddComponent<RectTransform>();
    cr->setSize({1440, 2560});
    GameObject* top = GameObject::Create("Top", canvas);
    auto* r = top->AddComponent<RectTransform>();
    r->setAnchors({0, 1}, {1, 1});  // stretched along the top edge
    r->setPivot({0.5f, 1});
    r->setSizeDelta({0, 200});
    r->setAnchoredPosition({0, -10});
    EXPECT_FLOAT_EQ(r->size().x, 1440);
    EXPECT_FLOAT_EQ(r->size().y, 200);
    EXPECT_FLOAT_EQ(top->transform()->localPosition().x, 0);
    // The canvas is 2560 high around its centre, so its top edge is at 1280. The pivot is the
    // rect's own top, and the anchored offset of -10 puts it at 1270. The width comes from the
    // anchors, 1440 + 0, and the height from the size delta alone, since both anchors share one y.
    EXPECT_FLOAT_EQ(top->transform()->localPosition().y, 1270);
}

TEST(EngineTest, ShutdownRunsHooksAddedByOtherShutdownHooks) {
    Engine& engine = Engine::Get();
    ASSERT_TRUE(engine.Init({.headless = true}));
    int ran = 0;
    engine.AddShutdownHook([&] {
        ++ran;
        // Added while Shutdown is already running hooks, and still run before it returns.
        engine.AddShutdownHook([&] { ++ran; });
    });
    engine.Shutdown();
    EXPECT_EQ(ran, 2);
}

namespace {

// The answer got by climbing the parents, which the kept one must always equal.
bool Climbed(const GameObject* go) {
    for (; go; go = go->parent())
        if (!go->activeSelf()) return false;
    return true;
}

// Parent first, then the children in sibling order. The expected strings below are written in this
// tree order.
void Collect(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    for (size_t i = 0; i < go->childCount(); ++i) Collect(go->child(i), out);
}

std::vector<GameObject*> EveryObject() {
    std::vector<GameObject*> out;
    Scene& scene = Scene::Current();
    for (size_t i = 0; i < scene.rootCount(); ++i) Collect(scene.root(i), out);
    return out;
}

// The objects (and components) whose kept answer differs from the climbed one.
std::string Stale() {
    // Stays empty when everything agrees, so a failing comparison prints the names of the objects
    // at fault.
    std::string stale;
    for (GameObject* go : EveryObject()) {
        if (go->activeInHierarchy() != Climbed(go)) stale += " " + go->name();
        for (const auto& c : go->components())
            if (c->isActiveAndEnabled() != (c->enabled() && Climbed(go)))
                stale += " " + go->name() + "'s component";
    }
    return stale;
}

// The names of the objects active in the hierarchy, in tree order.
std::string ActiveNames() {
    std::string names;
    for (GameObject* go : EveryObject())
        if (go->activeInHierarchy()) names += (names.empty() ? "" : " ") + go->name();
    return names;
}

// Notes its hooks and whether any object's answer was stale while it ran; each on... runs
// once, at the hook's next call.
class Watch : public Component {
public:
    // One-shot actions a test sets to change the tree from inside a hook.
    std::function<void()> onEnable, onDisable, onUpdate;

protected:
    void OnEnable() override { Note("enable", onEnable); }
    void OnDisable() override { Note("disable", onDisable); }
    void Update() override { Note("update", onUpdate); }

private:
    void Note(const char* what, std::function<void()>& then) {
        // The stale names become part of the event text, so a wrong answer during a hook breaks
        // the comparison of events. Noting comes before the action, which keeps "a:disable" ahead
        // of whatever the action sets off.
        if (gEvents) gEvents->push_back(gameObject()->name() + ":" + what + Stale());
        // The action is taken out before it runs, so a change that calls the same hook again does
        // not repeat it.
        if (auto once = std::exchange(then, nullptr)) once();
    }
};

}  // namespace

TEST_F(SceneTest, ActiveInHierarchyFollowsEveryChangeOfTheTree) {
    // Handles rather than plain pointers, as some of these objects are destroyed along the way.
    std::map<std::string, Handle<GameObject>> at;
    auto make = [&](const char* name, const char* parent) {
        GameObject* go = GameObject::Create(name, parent ? at[parent].get() : nullptr);
        // The tag equals the object's name, which lets events be matched with objects further
        // down.
        go->AddComponent<Recorder>(name);
        at[name] = go;
    };
    // The starting tree: r holds a and b, a holds a1 (with x under it) and a2, b holds b1, and s
    // is a second root.
    make("r", nullptr);
    make("a", "r");
    make("a1", "a");
    make("x", "a1");
    make("a2", "a");
    make("b", "r");
    make("b1", "b");
    make("s", nullptr);
    auto go = [&](const char* name) { return at[name].get(); };

    struct Step {
        const char* what;
        std::function<void()> act;
        const char* active;  // the objects active in the hierarchy afterwards, in tree order
    };
    // The steps build on one another, so moving or removing one changes what the later ones
    // expect. For example, x is turned off while r is off, and so stays out of the list when r
    // comes back, until its own step turns it on.
    const Step steps[] = {
        {"a off", [&] { go("a")->SetActive(false); }, "r b b1 s"},
        {"x to active b", [&] { go("x")->SetParent(go("b")); }, "r b b1 x s"},
        {"made under inactive a", [&] { make("n", "a"); }, "r b b1 x s"},
        {"a1 to the root", [&] { go("a1")->SetParent(nullptr); }, "r b b1 x s a1"},
        {"b under inactive a", [&] { go("b")->SetParent(go("a")); }, "r s a1"},
        {"a on", [&] { go("a")->SetActive(true); }, "r a a2 n b b1 x s a1"},
        {"r off", [&] { go("r")->SetActive(false); }, "s a1"},
        {"x off under inactive r", [&] { go("x")->SetActive(false); }, "s a1"},
        {"a1 under inactive r, world kept", [&] { go("a1")->SetParent(go("r"), true); }, "s"},
        {"r on", [&] { go("r")->SetActive(true); }, "r a a2 n b b1 a1 s"},
        {"s under x, off by itself", [&] { go("s")->SetParent(go("x")); }, "r a a2 n b b1 a1"},
        {"x on", [&] { go("x")->SetActive(true); }, "r a a2 n b b1 x s a1"},
        {"b destroyed now", [&] { GameObject::DestroyImmediate(go("b")); }, "r a a2 n a1"},
        {"a off, a2 kept on load",
         [&] {
             // Keeping a2 on load takes it out from under a, so it is active again although a is
             // off, and it is listed last, as a root.
             go("a")->SetActive(false);
             GameObject::DontDestroyOnLoad(go("a2"));
         },
         "r a1 a2"},
        {"a destroyed at the frame's end",
         [&] {
             GameObject::Destroy(go("a"));
             Engine::Get().StepFrame(1.0 / 60);
         },
         "r a1 a2"},
        {"r off and on again",
         [&] {
             go("r")->SetActive(false);
             go("r")->SetActive(true);
         },
         "r a1 a2"},
    };
    // The objects whose components the next frame updates, in tree order.
    auto updatedNextFrame = [&] {
        // Marks where this frame's events begin, so updates from earlier frames are not counted.
        const size_t from = events.size();
        Engine::Get().StepFrame(1.0 / 60);
        // Updates need not arrive in tree order, so the names are gathered in a set and then
        // listed by walking the tree.
        std::set<std::string> updated;
        for (size_t i = from; i < events.size(); ++i)
            if (events[i].ends_with(":update")) updated.insert(events[i].substr(0, events[i].find(':')));
        std::string names;
        for (GameObject* o : EveryObject())
            if (updated.count(o->name())) names += (names.empty() ? "" : " ") + o->name();
        return names;
    };
    for (const Step& step : steps) {
        step.act();
        // Three views must agree after each step: the kept answers against the climbed ones, the
        // active names, and the components the next frame really updates.
        EXPECT_EQ(Stale(), "") << step.what;
        EXPECT_EQ(ActiveNames(), step.active) << step.what;
        EXPECT_EQ(updatedNextFrame(), step.active) << step.what;
    }
    // Every component heard of each change once, in order.
    const std::vector<std::string> expectedFor_x{"x:awake",   "x:enable", "x:disable", "x:enable",
                                                 "x:disable", "x:enable", "x:disable", "x:enable",
                                                 "x:disable", "x:destroy"};
    std::vector<std::string> ofX;
    // Start and update are left out because they follow the frames stepped, not the changes.
    // Turning x off under the inactive r adds nothing, as x was already disabled.
    for (const auto& e : events)
        if (e.rfind("x:", 0) == 0 && e != "x:start" && e != "x:update") ofX.push_back(e);
    EXPECT_EQ(ofX, expectedFor_x);
}

// Hooks that change the tree while it is being walked see every answer up to date, and the
// enable and disable hooks keep their order.
TEST_F(SceneTest, HooksThatChangeTheTreeMidWalkSeeCurrentAnswers) {
    GameObject* r = GameObject::Create("r");
    GameObject* a = GameObject::Create("a", r);
    GameObject* c = GameObject::Create("c", a);
    GameObject* b = GameObject::Create("b", r);
    auto* wa = a->AddComponent<Watch>();
    c->AddComponent<Watch>();
    b->AddComponent<Watch>();
    // Drops the enable events from the setup.
    events.clear();

    // a's first hook turns r back on while r's deactivation walks it: the walk stops there, and
    // b, active all along, hears nothing.
    wa->onDisable = [&] { r->SetActive(true); };
    // Not even c, a's own child, is told: it would have been next in the walk.
    r->SetActive(false);
    EXPECT_EQ(events, (std::vector<std::string>{"a:disable", "a:enable"}));
    EXPECT_TRUE(r->activeInHierarchy());
    EXPECT_EQ(Stale(), "");

    // An update that turns off a later object's parent: that object's update does not run.
    events.clear();
    // c moves under b, which is already off, so it is disabled at once. Neither b nor c is updated
    // in this frame.
    wa->onUpdate = [&] {
        b->SetActive(false);
        c->SetParent(b);
    };
    Engine::Get().StepFrame(1.0 / 60);
    EXPECT_EQ(events, (std::vector<std::string>{"a:update", "b:disable", "c:disable"}));

    // Turning a parent on wakes its children in tree order, each already seeing itself active.
    events.clear();
    b->SetActive(true);
    Engine::Get().StepFrame(1.0 / 60);
    // The updates run a, c, b, the order in which the components were added, although b now comes
    // before c in the tree.
    EXPECT_EQ(events, (std::vector<std::string>{"b:enable", "c:enable", "a:update", "c:update", "b:update"}));
}
