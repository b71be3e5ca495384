// The animator: states play their clips to the end, triggers and at-end transitions
// switch states, tracks move, scale, fade and switch children, and bad controllers are
// refused with a message.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/BackendFactory.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"

using namespace engine;

namespace {

// The controller the fixture loads, and the source of the numbers the tests expect. Idle has no
// clip, Open lasts 0.5 s and then goes to Idle by itself, Close lasts 0.3 s and leads nowhere, and
// Pulse repeats every second. "In" is taken from any state, "Out" from Idle alone. Changing a key
// time or a length here means working out the expected poses again.
const char* kWindow = R"({
  "default": "Idle",
  "clips": {
    "Open": {"length": 0.5, "tracks": [
      {"path": "Panel", "property": "scale", "keys": [{"t": 0, "v": 0.5}, {"t": 0.5, "v": 1}]},
      {"path": "", "property": "alpha", "keys": [{"t": 0, "v": 0}, {"t": 0.25, "v": 1}]},
      {"path": "Panel/Glow", "property": "active", "keys": [{"t": 0, "v": false}, {"t": 0.4, "v": true}]}],
      "events": [{"t": 0.5, "name": "Opened"}]},
    "Close": {"length": 0.3, "tracks": [
      {"path": "Panel", "property": "position", "keys": [{"t": 0, "v": [0, 0]}, {"t": 0.3, "v": [0, -600], "ease": "InQuad"}]}]},
    "Pulse": {"length": 1, "loop": true, "tracks": [
      {"path": "Panel", "property": "rotation", "keys": [{"t": 0, "v": 0}, {"t": 1, "v": 360}]}]}
  },
  "states": {"Idle": {}, "Open": {"clip": "Open", "next": "Idle"}, "Close": {"clip": "Close"}, "Pulse": {"clip": "Pulse"}},
  "transitions": [{"from": "*", "to": "Open", "trigger": "In"}, {"from": "Idle", "to": "Close", "trigger": "Out"}]
})";

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Engine::Get().Init(EngineConfig{}, std::make_unique<CountingHeadlessBackend>()));
        // Track paths in kWindow are matched by object name from the animator's object down: an
        // empty path is Window itself, and "Panel/Glow" is its grandchild. The names and parents
        // given here have to agree with them.
        window = GameObject::Create("Window");
        window->AddComponent<Canvas>();
        group = window->AddComponent<CanvasGroup>();
        panel = GameObject::Create("Panel", window);
        panel->AddComponent<RectTransform>();
        glow = GameObject::Create("Glow", panel);
        animator = window->AddComponent<Animator>();
        animator->setController(AnimatorController::FromJson(nlohmann::json::parse(kWindow), "window"));
        // FromJson returns null for a controller it refuses, so a mistake in kWindow stops the
        // test here rather than showing up as odd poses later.
        ASSERT_TRUE(animator->hasController());
    }
    void TearDown() override { Scene::Current().Clear(); }
    // Advances n steps of 0.05 s, so 10 frames play exactly the 0.5 s of Open.
    void Frames(int n) { Engine::Get().StepFrames(n, 0.05); }

    GameObject* window = nullptr;
    GameObject* panel = nullptr;
    GameObject* glow = nullptr;
    CanvasGroup* group = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, StatePlaysToItsEndAndMovesOn) {
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Idle"));
    EXPECT_TRUE(animator->HasState("Close"));
    EXPECT_FALSE(animator->HasState("Missing"));
    std::vector<std::string> events;
    animator->onEvent.AddListener([&](std::string e) { events.push_back(e); });
    animator->Play("Open");
    // Play switches at once; the new state is visible before a frame has run.
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Open"));
    Frames(1);
    // After 0.05 s the scale is a tenth of the way from 0.5 to 1, which gives 0.55, and alpha is
    // 0.05 / 0.25 = 0.2.
    EXPECT_NEAR(panel->transform()->localScale().x, 0.55f, 1e-4f);
    EXPECT_NEAR(group->alpha, 0.2f, 1e-4f);
    EXPECT_FALSE(glow->activeSelf());
    Frames(4);  // 0.25 s
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.5f, 1e-4f);
    // The alpha track's last key is at 0.25 s, half way through the clip; from there on its value
    // holds.
    EXPECT_NEAR(group->alpha, 1, 1e-4f);
    Frames(4);  // 0.45 s
    // Past the key at 0.4 s the child is switched on, while the event at 0.5 s is still to come.
    EXPECT_TRUE(glow->activeSelf());
    EXPECT_TRUE(events.empty());
    Frames(1);  // 0.5 s: the end, the last pose, then the next state
    // The event lies exactly on the clip's end, so it must fire in the same frame that leaves the
    // state, and once only. The scale stays at 1 because Idle has no clip to pose Panel.
    EXPECT_EQ(events, std::vector<std::string>{"Opened"});
    EXPECT_NEAR(panel->transform()->localScale().x, 1, 1e-4f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Idle"));
}

TEST_F(AnimatorTest, StateWithoutNextStaysAtItsEnd) {
    animator->Play("Close");
    // 0.5 s, well past the 0.3 s clip. The position track drives anchoredPosition on a
    // RectTransform, and its last key stays applied.
    Frames(10);
    const auto info = animator->GetCurrentAnimatorStateInfo();
    EXPECT_TRUE(info.IsName("Close"));
    EXPECT_GE(info.normalizedTime, 1);
    EXPECT_NEAR(panel->GetComponent<RectTransform>()->anchoredPosition().y, -600, 1e-3f);
}

TEST_F(AnimatorTest, TriggersSwitchStatesAndAreUsedUp) {
    animator->SetTrigger("Out");
    // A trigger is acted on by the next frame, and the transition that takes it clears it.
    Frames(1);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Close"));
    EXPECT_FALSE(animator->IsTriggerSet("Out"));
    // "Out" leaves only Idle, so set during Close it waits; reset, it is gone.
    animator->SetTrigger("Out");
    Frames(1);
    EXPECT_TRUE(animator->IsTriggerSet("Out"));
    animator->ResetTrigger("Out");
    EXPECT_FALSE(animator->IsTriggerSet("Out"));
    animator->SetTrigger("In");  // from any state
    Frames(1);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Open"));
}

// While it has something to play the animator keeps the engine from resting, and only then.
TEST_F(AnimatorTest, AnAnimatorAsksForFramesWhileItHasSomethingToPlay) {
    // Runs one frame and then asks how long the engine may rest: infinity means nothing wants a
    // frame, 0 means one is wanted now. Each call also moves the clock by 0.05 s, which counts
    // towards the clip times below.
    auto due = [&] {
        Frames(1);
        return Engine::Get().SecondsUntilDue();
    };
    Frames(2);
    EXPECT_TRUE(std::isinf(due())) << "idle";
    animator->Play("Open");
    EXPECT_EQ(due(), 0) << "a clip playing";
    // With the frame inside due() this makes 0.55 s, enough for Open to end and hand over to Idle.
    Frames(10);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Idle"));
    EXPECT_TRUE(std::isinf(due())) << "back to idle";
    animator->SetTrigger("Out");
    // Asked directly, not through due(), because a frame would already take the trigger; setting
    // it must be enough to wake the engine.
    EXPECT_EQ(Engine::Get().SecondsUntilDue(), 0) << "a trigger set between frames";
    // Close is entered and its 0.3 s clip runs out, so that only the waiting trigger could still
    // ask for frames.
    Frames(10);
    animator->SetTrigger("Out");  // Close has no way out on it
    Frames(1);
    EXPECT_TRUE(std::isinf(due())) << "a trigger nothing takes";
    animator->Play("Pulse");
    // Two seconds are two full turns of the clip, so a loop must keep asking after its length has
    // passed.
    Frames(40);
    EXPECT_EQ(due(), 0) << "a loop";
}

TEST_F(AnimatorTest, LoopingStateWrapsAndDisabledAnimatorHolds) {
    animator->Play("Pulse");
    Frames(25);  // 1.25 s
    // The angle wraps, a quarter of 360 being 90, but normalizedTime goes on counting whole turns
    // and reads 1.25.
    EXPECT_NEAR(panel->transform()->localEulerAngles().z, 90, 1e-2f);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo().normalizedTime, 1.25f, 1e-4f);
    animator->setEnabled(false);
    // Had it kept playing, these 0.25 s would have turned the panel on to 180 degrees.
    Frames(5);
    EXPECT_NEAR(panel->transform()->localEulerAngles().z, 90, 1e-2f);
}

TEST(AnimatorControllerTest, MalformedControllersAreRefusedWithAMessage) {
    // A controller to refuse and a piece of the message it must log; the rest of the wording is
    // free to change.
    struct Case {
        const char* json;
        const char* message;
    };
    // The text of each case has to be valid JSON, since it is parsed before FromJson sees it. Keep
    // one mistake per case, because exactly one message is expected.
    const Case cases[] = {
        {R"([])", "not a JSON object"},
        {R"({"clips": {"A": {"tracks": [{"property": "wobble", "keys": []}]}}})", "unknown property"},
        {R"({"clips": {"A": {"tracks": [{"property": "alpha", "keys": [{"v": 1}]}]}}})", "without \"t\""},
        {R"({"clips": {"A": {"tracks": [{"property": "alpha", "keys": [{"t": 0, "v": 1, "ease": "Wobbly"}]}]}}})",
         "unknown ease"},
        {R"({"states": {"S": {"clip": "Nope"}}})", "missing clip"},
        {R"({"states": {"S": {}}, "transitions": [{"from": "S", "to": "T", "trigger": "x"}]})",
         "missing state T"},
        {R"({"states": {"S": {}}, "default": "Q"})", "default state Q"},
    };
    std::vector<std::string> lines;
    // The lambda captures nothing and reaches the vector through the user pointer. It copies each
    // message into a string, so nothing depends on how long the view stays valid.
    Log::SetTestSink([](LogLevel, std::string_view m,
                        void* u) { static_cast<std::vector<std::string>*>(u)->emplace_back(m); },
                     &lines);
    for (const Case& c : cases) {
        // Emptied for each case, so the count below covers that case's messages alone.
        lines.clear();
        EXPECT_EQ(AnimatorController::FromJson(nlohmann::json::parse(c.json), "test"), nullptr) << c.json;
        ASSERT_EQ(lines.size(), 1u) << c.json;
        EXPECT_NE(lines[0].find(c.message), std::string::npos) << lines[0];
    }
    Log::SetTestSink(nullptr, nullptr);
}

}  // namespace
