/*
 * Builds object trees from JSON templates and checks the objects, component values and references
 * that come out, as well as what is logged for bad input. Label stands in for a component
 * registered by a game: its registered reader copies JSON properties into its fields, and Awake
 * records what it found there. A wrong property is logged and the template is still made, while a
 * wrong structure answers null.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "tests/engine/TestSupport.h"

using namespace engine;
using enginetest::LogCapture;
using Json = nlohmann::ordered_json;

namespace {

// A component as a game or UI module would register it.
class Label : public Component {
public:
    const char* TypeName() const override { return "Label"; }
    std::string text;
    float alpha = 1;
    Color color;
    GameObject* target = nullptr;
    // Keeps this marker until Awake runs, so one field tells both whether Awake ran and whether
    // text had been filled in by then.
    std::string textAtAwake = "(not awake)";

protected:
    void Awake() override { textAtAwake = text; }
};

class TemplateTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ComponentRegistry::Register<Label>("Label", [](Label& l, TemplateProps& p) {
            p.Read("text", l.text);
            p.Read("alpha", l.alpha);
            p.Read("color", l.color);
            // Takes a callback rather than a field, since the path may name an object further down
            // the tree, as the popup's root does with "Bg/Text". The lambda keeps a reference to
            // the label, so the label must still exist when it is called.
            p.ReadReference("target", [&l](GameObject* go) { l.target = go; });
        });
    }
    void TearDown() override { Scene::Current().Clear(); }
};

// The root's label points at a descendant, Bg has a "rect" in place of a "transform", and Hidden
// is inactive with a label of its own.
const char* kPopup = R"({
  "name": "TipsPopup", "layer": 5,
  "transform": {"position": [1, 2, 3], "scale": [2, 2, 2]},
  "components": [{"type": "Label", "text": "root", "target": "Bg/Text"}],
  "children": [
    {"name": "Bg", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
     "children": [
       {"name": "Text", "components": [{"type": "Label", "text": "hello", "alpha": 0.5, "color": "#FF000080"}]},
       {"name": "Hidden", "active": false, "components": [{"type": "Label", "text": "asleep"}]}
     ]}
  ]
})";

TEST_F(TemplateTest, NestedChildrenAndRegisteredComponentsAreMadeWithTheirValues) {
    GameObject* parent = GameObject::Create("Layer");
    GameObject* root = Template::FromJson(Json::parse(kPopup), parent, "popup");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->parent(), parent);
    EXPECT_EQ(root->name(), "TipsPopup");
    EXPECT_EQ(root->layer(), 5);
    EXPECT_EQ(root->transform()->localPosition(), Vec3(1, 2, 3));
    EXPECT_EQ(root->transform()->localScale(), Vec3(2, 2, 2));

    GameObject* text = root->FindChild("Bg/Text");
    ASSERT_TRUE(text);
    auto* label = text->GetComponent<Label>();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->textAtAwake, "hello") << "Awake sees the template's values";
    EXPECT_FLOAT_EQ(label->alpha, 0.5f);
    EXPECT_FLOAT_EQ(label->color.r, 1.0f);
    // The last two hex digits are alpha: 80 is 128, so about 0.502.
    EXPECT_NEAR(label->color.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(root->GetComponent<Label>()->target, text);

    auto* rect = root->FindChild("Bg")->GetComponent<RectTransform>();
    ASSERT_TRUE(rect);
    EXPECT_EQ(rect->anchorMax(), Vec2(1, 1));

    GameObject* hidden = root->FindChild("Bg/Hidden");
    ASSERT_TRUE(hidden);
    EXPECT_FALSE(hidden->activeSelf());
    // The label exists, but its object is inactive, so Awake has not run.
    EXPECT_EQ(hidden->GetComponent<Label>()->textAtAwake, "(not awake)");
    // Passing true counts inactive objects too: the labels on the root, Text and Hidden.
    EXPECT_EQ(root->GetComponentsInChildren<Label>(true).size(), 3u);
}

TEST_F(TemplateTest, UnknownPropertiesAreLoggedOnceAndDoNotStopTheTemplate) {
    const Json tree =
        Json::parse(R"({"name": "A", "components": [{"type": "Label", "txet": "typo", "alpha": "x"}]})");
    // One capture spans both builds of the same tree, so a count of 1 shows that the second build
    // did not repeat the message.
    LogCapture log;
    ASSERT_TRUE(Template::FromJson(tree, nullptr, "a"));
    ASSERT_TRUE(Template::FromJson(tree, nullptr, "a"));
    int typo = 0, wrongType = 0;
    for (const auto& line : log.lines()) {
        typo += line.find("\"txet\"") != std::string::npos;
        wrongType += line.find("alpha is not a number") != std::string::npos;
    }
    EXPECT_EQ(typo, 1);
    EXPECT_EQ(wrongType, 1);
}

TEST_F(TemplateTest, AMalformedTemplateAnswersNullAndLeavesNothingBehind) {
    struct Case {
        const char* json;
        const char* logged;
    };
    const Case cases[] = {
        {R"([1, 2])", "not a JSON object"},
        {R"({"name": 3})", "\"name\" is not a text"},
        {R"({"name": "A", "children": {"name": "B"}})", "\"children\" is not a list"},
        {R"({"name": "A", "children": [{"name": "B", "components": [{"text": "x"}]}]})", "has no \"type\""},
        {R"({"name": "A", "components": [{"type": "NoSuchThing"}]})",
         "unknown component type \"NoSuchThing\""},
        {R"({"name": "A", "active": "yes"})", "\"active\" is not true or false"},
    };
    // Shared by every case, so a partly built tree left behind by one would show in its child
    // count. The fourth case fails in a nested child, and its outer object must go as well.
    GameObject* parent = GameObject::Create("Parent");
    for (const auto& c : cases) {
        // A new capture for each case, so a line logged by an earlier one can't satisfy the
        // checks.
        LogCapture log;
        EXPECT_EQ(Template::FromJson(Json::parse(c.json), parent, "broken"), nullptr) << c.json;
        EXPECT_TRUE(log.Contains(c.logged)) << c.json;
        EXPECT_TRUE(log.Contains("template broken")) << "the line names the template";
        EXPECT_EQ(parent->childCount(), 0u) << c.json;
    }
    LogCapture log;
    EXPECT_EQ(Template::Instantiate("No/Such/Template", parent), nullptr);
    EXPECT_TRUE(log.Contains("No/Such/Template"));
}

}  // namespace
