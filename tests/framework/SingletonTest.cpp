/*
 * Checks the two singleton bases and the EventManager channel. Instance finds a component placed
 * in the scene or makes one on a persistent object, while Peek looks without making any. For the
 * first base, losing the serving instance marks the type as destroyed, and Instance then answers
 * null instead of building another. The second base differs in how it names its object and in
 * removing the object of a later instance.
 */
#include <functional>

#include "framework/EventManager.h"
#include "framework/Singleton.h"
#include "tests/framework/FrameworkTest.h"

namespace fwtest {
class SomeManager : public Singleton<SomeManager> {};
class OtherManager : public Reefholm::Singleton<OtherManager> {};
}  // namespace fwtest

using fwtest::SomeManager;

class SingletonTest : public FrameworkTest {};

TEST_F(SingletonTest, a_manager_not_in_the_scene_is_made_on_a_persistent_object_named_after_its_full_type) {
    SomeManager* made = SomeManager::Instance();
    ASSERT_NE(made, nullptr);
    // The name carries the full type with a dot in place of the C++ scope marks.
    EXPECT_EQ(made->gameObject()->name(), "(singleton) fwtest.SomeManager");
    EXPECT_TRUE(made->gameObject()->isPersistent());
    // The made object must survive a scene change, or the next Instance call would find the type
    // destroyed.
    engine::Scene::Current().UnloadNonPersistent();
    EXPECT_EQ(SomeManager::Instance(), made);
}

TEST_F(SingletonTest, two_placed_instances_log_the_error_and_the_first_serves_every_time) {
    enginetest::LogCapture log;
    auto* first = engine::GameObject::Create("A")->AddComponent<SomeManager>();
    engine::GameObject::Create("B")->AddComponent<SomeManager>();
    EXPECT_EQ(SomeManager::Instance(), first);
    EXPECT_TRUE(log.Contains(
        "[Singleton] Something went really wrong  - there should never be more than 1 singleton!"));
    EXPECT_EQ(SomeManager::Instance(), first);
}

TEST_F(SingletonTest,
       after_the_instance_is_destroyed_the_type_answers_null_with_the_warning_and_makes_nothing) {
    SomeManager* made = SomeManager::Instance();
    engine::GameObject::DestroyImmediate(made->gameObject());
    enginetest::LogCapture log;
    // Asking again must not build a replacement; the scene search below confirms that none was
    // left behind.
    EXPECT_EQ(SomeManager::Instance(), nullptr);
    EXPECT_TRUE(
        log.Contains("[Singleton] Instance 'fwtest.SomeManager' already destroyed on application quit."));
    EXPECT_EQ(engine::Scene::Current().FindComponent<SomeManager>(true), nullptr);
}

TEST_F(SingletonTest, destroying_a_stray_duplicate_does_not_mark_the_type_destroyed) {
    auto* first = engine::GameObject::Create("A")->AddComponent<SomeManager>();
    auto* stray = engine::GameObject::Create("B")->AddComponent<SomeManager>();
    // This call settles which instance serves before the other is destroyed. Destroying that other
    // one must not set the mark that makes Instance answer null.
    ASSERT_EQ(SomeManager::Instance(), first);
    engine::GameObject::DestroyImmediate(stray->gameObject());
    EXPECT_EQ(SomeManager::Instance(), first);
}

TEST_F(SingletonTest, peek_finds_an_instance_the_moment_it_can_be_found_however_it_comes) {
    using engine::GameObject;
    // A remembered "none" is the risk here: each later step that makes the component findable must
    // discard it.
    EXPECT_EQ(SomeManager::Peek(), nullptr);  // a search that finds none, kept
    GameObject* parent = GameObject::Create("P");
    parent->SetActive(false);
    GameObject* holder = GameObject::Create("A");
    holder->SetActive(false);
    auto* m = holder->AddComponent<SomeManager>();
    engine::Handle<GameObject> second;
    struct Step {
        const char* what;
        std::function<void()> act;
        bool found;
    };
    // The steps run in order and each starts from the state the one before left, so they cannot be
    // reordered or run alone. An instance counts as found while it is enabled and its object and
    // parents are active.
    const Step steps[] = {
        {"added on an inactive object", [] {}, false},
        {"its object turned on", [&] { holder->SetActive(true); }, true},
        {"disabled", [&] { m->setEnabled(false); }, false},
        {"enabled", [&] { m->setEnabled(true); }, true},
        {"moved under an inactive parent", [&] { holder->SetParent(parent); }, false},
        {"the parent turned on", [&] { parent->SetActive(true); }, true},
        {"the parent off, then moved out",
         [&] {
             parent->SetActive(false);
             // Peeking between the two changes makes it answer null first, so the move out of the
             // parent has to undo that answer by itself.
             EXPECT_EQ(SomeManager::Peek(), nullptr);
             holder->SetParent(nullptr);
         },
         true},
        {"destroyed", [&] { GameObject::DestroyImmediate(holder); }, false},
        {"added on an active object",
         [&] {
             second = GameObject::Create("B");
             second->AddComponent<SomeManager>();
         },
         true},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(SomeManager::Peek() != nullptr, step.found) << step.what;
        // A fresh scene search is the reference, so Peek must give the very same instance and not
        // just any.
        EXPECT_EQ(SomeManager::Peek(), engine::Scene::Current().FindComponent<SomeManager>()) << step.what;
    }
}

TEST_F(SingletonTest, the_second_base_names_its_object_shortly_and_a_later_instance_removes_its_own_object) {
    fwtest::OtherManager* made = fwtest::OtherManager::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject()->name(), "OtherManager");
    EXPECT_TRUE(made->gameObject()->isPersistent());
    // A handle is used because the object is expected to be destroyed, which a raw pointer could
    // not tell.
    engine::Handle<engine::GameObject> second(engine::GameObject::Create("Extra"));
    second->AddComponent<fwtest::OtherManager>();
    // The removal is deferred, so it takes effect when the pending destroys are flushed.
    engine::Scene::Current().FlushDestroys();
    EXPECT_FALSE(second);
    EXPECT_EQ(fwtest::OtherManager::Instance(), made);
}

TEST_F(SingletonTest, event_channel_runs_listeners_in_order_twice_when_added_twice_and_ignores_unheard_ids) {
    auto& channel = EventManager<eEventType>::instance();
    channel.TriggerEvent(eEventType::newEvent, {});  // nobody listens: nothing happens
    std::vector<int> calls;
    // Parameters travel as std::any, so the cast must name the exact type sent; any_cast throws on
    // another type, and at(0) throws on an empty list.
    auto listener = [&](const std::vector<std::any>& p) { calls.push_back(std::any_cast<int>(p.at(0))); };
    auto a = channel.AddListener(eEventType::newEvent, listener);
    // Adding the same callable again makes a second registration with its own token, so releasing
    // b leaves a in place.
    auto b = channel.AddListener(eEventType::newEvent, listener);
    channel.TriggerEvent(eEventType::newEvent, {7});
    EXPECT_EQ(calls, (std::vector<int>{7, 7}));
    b.Reset();
    channel.TriggerEvent(eEventType::newEvent, {8});
    EXPECT_EQ(calls, (std::vector<int>{7, 7, 8}));
    // Another id has its own listeners, so this 9 reaches nobody.
    channel.TriggerEvent(eEventType::behavior, {9});
    EXPECT_EQ(calls.size(), 3u);
}
