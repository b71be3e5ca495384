#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"

using namespace engine;

namespace {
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
    Engine::Get().StepFrame(1.0 / 60);
    EXPECT_EQ(events, (std::vector<std::string>{"a:awake", "a:enable", "a:start", "a:update", "a:update",
                                                "a:update", "a:disable", "a:destroy"}));
}

TEST_F(SceneTest, ComponentOnInactiveObjectWakesOnActivation) {
    GameObject* parent = GameObject::Create("p");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("c", parent);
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
    EXPECT_FLOAT_EQ(top->transform()->localPosition().y, 1270);
}

TEST(EngineTest, ShutdownRunsHooksAddedByOtherShutdownHooks) {
    Engine& engine = Engine::Get();
    ASSERT_TRUE(engine.Init({.headless = true}));
    int ran = 0;
    engine.AddShutdownHook([&] {
        ++ran;
        engine.AddShutdownHook([&] { ++ran; });
    });
    engine.Shutdown();
    EXPECT_EQ(ran, 2);
}
