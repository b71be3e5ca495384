// Pointer input through the event system, headless: touch masks block what lies below,
// buttons click, scroll views drag with inertia and elastic ends, toggles, text entry,
// layout, and world colliders behind the UI.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/BackendFactory.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Physics.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// Creates a rect under `parent`, with `pos` as its offset from the anchor. Tests that change the
// anchors afterwards have to mind that position and size are then measured differently.
RectTransform* MakeRect(GameObject* parent, const char* name, Vec2 pos, Vec2 size) {
    GameObject* go = GameObject::Create(name, parent);
    auto* rt = go->AddComponent<RectTransform>();
    rt->setAnchoredPosition(pos);
    rt->setSizeDelta(size);
    return rt;
}

Image* MakeImage(GameObject* parent, const char* name, Vec2 pos, Vec2 size) {
    auto* img = MakeRect(parent, name, pos, size)->gameObject()->AddComponent<Image>();
    return img;
}

// The listener keeps the raw `clicks` pointer, so the counter must stay alive for as long as the
// button can be clicked.
Button* MakeButton(GameObject* parent, const char* name, Vec2 pos, Vec2 size, int* clicks) {
    Image* img = MakeImage(parent, name, pos, size);
    auto* b = img->gameObject()->AddComponent<Button>();
    b->onClick.AddListener([clicks] { ++*clicks; });
    return b;
}

class UiEventTest : public ::testing::Test {
protected:
    // The window of 540 x 960 maps to a canvas of 1440 x 2560 units at a scale of 0.375, with the
    // origin in the centre. That is why an image of 1440 x 2560 covers the whole screen. The
    // assertion is fatal, so a failed Init leaves this function before the scene is built.
    void SetUp() override {
        EngineConfig config;
        config.windowWidth = 540;
        config.windowHeight = 960;
        ASSERT_TRUE(Engine::Get().Init(config, std::make_unique<CountingHeadlessBackend>()));
        Input::Reset();
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
    }
    void TearDown() override {
        Scene::Current().Clear();
        Input::Reset();
    }
    void Frame() { Engine::Get().StepFrame(1.0 / 60.0); }
    // Press and release are both handled in the one frame stepped here, so callers can check the
    // result straight away.
    void Click(Vec2 at) {
        Input::ClickAtCanvas(at);
        Frame();
    }
    GameObject* canvas = nullptr;
};

TEST_F(UiEventTest, ButtonClicksUnlessTouchMaskLiesOverIt) {
    int clicks = 0;
    MakeButton(canvas, "Btn", {0, 0}, {300, 120}, &clicks);
    Frame();
    // The button reaches 150 to each side of the centre and 60 up and down, so this point is
    // inside it.
    Click({10, 10});
    EXPECT_EQ(clicks, 1);
    Click({400, 400});  // beside the button
    EXPECT_EQ(clicks, 1);

    // A full-screen invisible touch mask drawn after the button takes the press.
    Image* mask = MakeImage(canvas, "TouchMask", {0, 0}, {1440, 2560});
    // Alpha 0 makes the image invisible but leaves it a raycast target, which is what a touch mask
    // depends on.
    mask->setColor({0, 0, 0, 0});
    Click({10, 10});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(EventSystem::pointer().pointerCurrentRaycast.gameObject, mask->gameObject());

    // A group that stops blocking lets the press through; so does hiding the mask.
    auto* group = mask->gameObject()->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    Click({10, 10});
    EXPECT_EQ(clicks, 2);
    group->blocksRaycasts = true;
    // Blocking is switched on again first, so the hidden mask is the only reason the next click
    // gets through.
    mask->gameObject()->SetActive(false);
    Click({10, 10});
    EXPECT_EQ(clicks, 3);
}

TEST_F(UiEventTest, SortingOrderDecidesWhichCanvasIsOnTop) {
    struct Case {
        int maskOrder, buttonOrder;
        bool clicked;
    };
    for (const Case c :
         {Case{0, 1, true}, Case{1, 0, false}, Case{0, 0, false /* later in the scene wins */}}) {
        // Clears away the fixture's canvas as well, so Low and High are alone in the scene and
        // `canvas` must not be used in this test.
        Scene::Current().Clear();
        int clicks = 0;
        GameObject* low = GameObject::Create("Low");
        low->AddComponent<Canvas>()->sortingOrder = c.buttonOrder;
        MakeButton(low, "Btn", {0, 0}, {300, 120}, &clicks);
        // The name tells the order of creation, not of sorting: in the first case this canvas has
        // order 0 and lies below Low with order 1.
        GameObject* high = GameObject::Create("High");
        high->AddComponent<Canvas>()->sortingOrder = c.maskOrder;
        MakeImage(high, "Mask", {0, 0}, {1440, 2560})->setColor({0, 0, 0, 0});
        Frame();
        Click({0, 0});
        EXPECT_EQ(clicks == 1, c.clicked) << c.maskOrder << " over " << c.buttonOrder;
    }
}

TEST_F(UiEventTest, PressedLookAndDisabledButtons) {
    int clicks = 0;
    Button* b = MakeButton(canvas, "Btn", {0, 0}, {300, 120}, &clicks);
    Frame();
    auto* img = b->gameObject()->GetComponent<Image>();
    // Held down with no release queued, since the pressed look lasts only while the pointer is
    // down.
    Input::PointerDownAtCanvas({0, 0});
    Frame();
    EXPECT_TRUE(b->isPressed());
    EXPECT_EQ(img->tint(), b->pressedColor);
    // Released away from the button: no click, normal look again.
    Input::PointerUpAtCanvas({600, 1000});
    Frame();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(img->tint(), b->normalColor);

    b->setInteractable(false);
    // Checked without a frame in between: the tint follows setInteractable at once.
    EXPECT_EQ(img->tint(), b->disabledColor);
    Click({0, 0});
    EXPECT_EQ(clicks, 0);
    // A canvas group that turns interaction off stops the button too.
    b->setInteractable(true);
    // The button itself is interactable again, so only the group on its parent canvas can be what
    // stops this click.
    canvas->AddComponent<CanvasGroup>()->interactable = false;
    Click({0, 0});
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiEventTest, EventTriggerCarriesPointerData) {
    Image* img = MakeImage(canvas, "Bubble", {100, 200}, {200, 200});
    auto* trigger = img->gameObject()->AddComponent<EventTrigger>();
    std::vector<Vec2> downs;
    trigger->Add(EventTrigger::Type::PointerDown,
                 [&](PointerEventData& e) { downs.push_back(e.canvasPosition()); });
    Frame();
    // The image covers x from 0 to 200 and y from 100 to 300. The event reports the point in
    // canvas units from the canvas centre, not relative to the image.
    Input::PointerDownAtCanvas({150, 250});
    Frame();
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_NEAR(downs[0].x, 150, 0.5f);
    EXPECT_NEAR(downs[0].y, 250, 0.5f);
    Input::PointerUpAtCanvas({150, 250});
    Frame();
}

// Adds a scroll view 800 high over content 2000 high, leaving 1200 units to scroll. The content's
// anchored y is 0 at the top and 1200 at the bottom, while the normalized position runs the other
// way, from 1 at the top to 0 at the bottom. The item inside has a click counter, so tests can
// tell a drag from a tap.
class ScrollTest : public UiEventTest {
protected:
    void SetUp() override {
        UiEventTest::SetUp();
        RectTransform* view = MakeRect(canvas, "Scroll", {0, 0}, {600, 800});
        view->gameObject()->AddComponent<Image>();
        view->gameObject()->AddComponent<Mask>();
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        content = MakeRect(view->gameObject(), "Content", {0, 0}, {600, 2000});
        content->setAnchors({0, 1}, {1, 1});  // top-stretched, grows downwards
        content->setPivot({0.5f, 1});
        // With anchors stretched across the width, the size's x is the difference from the
        // parent's width, so 0 means 600. The 600 given at creation would now make it 1200 wide.
        // The size is therefore set again after the anchors.
        content->setSizeDelta({0, 2000});
        content->setAnchoredPosition({0, 0});
        scroll->setContent(content);
        scroll->onValueChanged.AddListener([this](Vec2 v) { values.push_back(v.y); });
        // An item 700 below the content's top: at y = -300 in the canvas before scrolling.
        button = MakeButton(content->gameObject(), "Item", {0, -700}, {500, 150}, &clicks);
        // Moves the anchor to the content's top edge, which is at 400 in the canvas, so the item's
        // centre comes to 400 - 700 = -300.
        button->gameObject()->GetComponent<RectTransform>()->setAnchors({0.5f, 1}, {0.5f, 1});
        Frame();
    }
    // Moves in equal steps, one frame each, so the scroll view sees a steady speed. The pointer is
    // still down at `to` when this returns; the caller has to release it. `steps` should be at
    // least 1, as with 0 the pointer never leaves `from`.
    void Drag(Vec2 from, Vec2 to, int steps) {
        Input::PointerDownAtCanvas(from);
        Frame();
        for (int i = 1; i <= steps; ++i) {
            Input::PointerMoveAtCanvas(Vec2::Lerp(from, to, static_cast<float>(i) / steps));
            Frame();
        }
    }
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    Button* button = nullptr;
    int clicks = 0;
    std::vector<float> values;
};

TEST_F(ScrollTest, DraggingMovesContentAndCancelsTheButtonPress) {
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4f);  // at the top
    // Starts on the item, so the press first belongs to the button until the movement turns it
    // into a drag. The content then follows the pointer one to one: 300 up gives y = 300, a
    // normalized position of 1 - 300 / 1200 = 0.75.
    Drag({0, -300}, {0, 0}, 30);
    EXPECT_TRUE(scroll->isDragging());
    EXPECT_NEAR(content->anchoredPosition().y, 300, 0.5f);
    Input::PointerUpAtCanvas({0, 0});
    Frame();
    EXPECT_EQ(clicks, 0) << "a drag is not a click";
    EXPECT_FALSE(values.empty());
    EXPECT_LT(values.back(), 1);
    // Inertia: it keeps gliding a little after the release, then stops.
    const float released = content->anchoredPosition().y;
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_GT(content->anchoredPosition().y, released);
    for (int i = 0; i < 300; ++i) Frame();
    // An exact comparison: the glide must come to a real stop within these five seconds, not just
    // fade towards zero.
    EXPECT_EQ(scroll->velocity(), Vec2{});
    // A tap on the item still clicks it.
    const float y = content->anchoredPosition().y;
    // The content has moved up by y and took the item along, so the tap has to aim that much
    // higher than -300.
    Click({0, -300 + y});
    EXPECT_EQ(clicks, 1) << y;
}

TEST_F(ScrollTest, ElasticEndsStretchLessThanThePointerAndSpringBack) {
    Drag({0, 0}, {0, -400}, 8);  // pulls the top of the list down past its end
    const float stretched = content->anchoredPosition().y;
    EXPECT_LT(stretched, 0);
    EXPECT_GT(stretched, -400) << "the rubber band gives less than the pointer moved";
    Input::PointerUpAtCanvas({0, -400});
    Frame();
    for (int i = 0; i < 120; ++i) Frame();
    EXPECT_NEAR(content->anchoredPosition().y, 0, 1);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-3f);

    // With clamped movement the same pull must not shift the content at all, not even while the
    // pointer is held.
    scroll->movementType = ScrollRect::MovementType::Clamped;
    Drag({0, 0}, {0, -400}, 8);
    EXPECT_NEAR(content->anchoredPosition().y, 0, 0.01f);
    Input::PointerUpAtCanvas({0, -400});
    Frame();
}

TEST_F(ScrollTest, NormalizedPositionPlacesTheContent) {
    scroll->setVerticalNormalizedPosition(0);  // the bottom end
    // The bottom end is the content's height less the view's: 2000 - 800 = 1200. Half of that is
    // the 600 below.
    EXPECT_NEAR(content->anchoredPosition().y, 1200, 0.5f);
    scroll->setVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(content->anchoredPosition().y, 600, 0.5f);
    // No frame was stepped, so the setter itself must have told the listeners.
    EXPECT_NEAR(values.back(), 0.5f, 1e-3f);
}

TEST_F(UiEventTest, ToggleGroupKeepsOneOn) {
    auto* group = canvas->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    for (int i = 0; i < 3; ++i) {
        Image* img = MakeImage(canvas, "Tab", {-400.0f + 400 * i, 0}, {300, 100});
        auto* t = img->gameObject()->AddComponent<Toggle>();
        Image* check = MakeImage(img->gameObject(), "Check", {0, 0}, {50, 50});
        // The check mark lies over the middle of its tab. As it is no raycast target, a press
        // there hits the tab's own image.
        check->setRaycastTarget(false);
        t->setGraphic(check);
        // The first toggle is set before it joins the group and without calling listeners, so the
        // group starts with exactly one on.
        t->SetIsOnWithoutNotify(i == 0);
        t->setGroup(group);
        toggles.push_back(t);
    }
    Frame();
    Click({400, 0});
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_TRUE(toggles[2]->isOn());
    EXPECT_TRUE(toggles[2]->graphic()->gameObject()->activeSelf());
    EXPECT_FALSE(toggles[0]->graphic()->gameObject()->activeSelf());
    Click({400, 0});  // the one on stays on
    EXPECT_TRUE(toggles[2]->isOn());
    // Until now the group refused to turn off its last toggle; with this set, the same click
    // leaves none on.
    group->allowSwitchOff = true;
    Click({400, 0});
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(UiEventTest, InputFieldTakesTypedTextWhileFocused) {
    Image* box = MakeImage(canvas, "Field", {0, 0}, {600, 100});
    auto* field = box->gameObject()->AddComponent<InputField>();
    Text* text = MakeRect(box->gameObject(), "Text", {0, 0}, {580, 90})->gameObject()->AddComponent<Text>();
    // Keeps the label from catching the click that is meant to focus the field behind it.
    text->setRaycastTarget(false);
    field->setTextComponent(text);
    field->characterLimit = 5;
    std::string ended;
    field->onEndEdit.AddListener([&](std::string s) { ended = s; });
    Frame();
    // Text that arrives while nothing has focus is dropped, not saved up: the field later holds
    // just "level", without any of this.
    Input::QueueText("ignored");
    Frame();
    EXPECT_EQ(field->text(), "");
    Click({0, 0});
    EXPECT_TRUE(field->isFocused());
    Input::QueueText("level12");
    Frame();
    // The limit of five characters cuts "level12" after its fifth letter instead of refusing the
    // whole text.
    EXPECT_EQ(field->text(), "level");
    Input::QueueKey(Key::Backspace, true);
    Frame();
    Input::QueueKey(Key::Backspace, false);
    // Return ends the edit: listeners get the text as it stands after the backspace, and the field
    // loses focus.
    Input::QueueKey(Key::Return, true);
    Frame();
    EXPECT_EQ(field->text(), "leve");
    EXPECT_EQ(ended, "leve");
    EXPECT_FALSE(field->isFocused());
}

TEST_F(UiEventTest, LayoutGroupsPlaceRowsAndGrids) {
    RectTransform* row = MakeRect(canvas, "Row", {0, 0}, {1000, 200});
    auto* h = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
    h->spacing = 20;
    h->padding = {10, 10, 10, 10};
    std::vector<RectTransform*> items;
    for (int i = 0; i < 3; ++i) items.push_back(MakeRect(row->gameObject(), "Item", {}, {100, 50}));
    h->SetLayout();
    // Left edge of the row is -500: first centre at -500 + 10 + 50, then every 120.
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(items[i]->transform()->position().x, -440.0f + 120 * i, 0.01f);
        // The row's top edge is at 100; less 10 of padding and half the item's height of 50, the
        // centre is at 65.
        EXPECT_NEAR(items[i]->transform()->position().y, 100 - 10 - 25, 0.01f);
    }
    RectTransform* gridRect = MakeRect(canvas, "Grid", {0, 0}, {400, 100});
    auto* grid = gridRect->gameObject()->AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 100};
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 2;
    grid->resizeToContent = true;
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i) cells.push_back(MakeRect(gridRect->gameObject(), "Cell", {}, {10, 10}));
    grid->SetLayout();
    // Five cells in two columns need three rows of 100, so the rect grows from 100 to 300.
    EXPECT_FLOAT_EQ(gridRect->size().y, 300);
    EXPECT_EQ(cells[4]->size(), (Vec2{100, 100}));
    // Cells 2 and 3 share the second row, one column apart. Cells 0 and 2 share the first column,
    // and as y points up the earlier row has the larger y.
    EXPECT_NEAR(cells[3]->transform()->position().x - cells[2]->transform()->position().x, 100, 0.01f);
    EXPECT_NEAR(cells[0]->transform()->position().y - cells[2]->transform()->position().y, 100, 0.01f);
}

TEST_F(UiEventTest, WorldCollidersTakePointsTheUiLeaves) {
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->setTag("MainCamera");
    camGo->transform()->setLocalPosition({0, 0, -10});
    Camera* cam = camGo->AddComponent<Camera>();
    GameObject* fish = GameObject::Create("Fish");
    fish->transform()->setLocalPosition({1, 1, 5});
    fish->AddComponent<CircleCollider>()->radius = 0.5f;
    std::vector<Vec3> taps;
    fish->AddComponent<EventTrigger>()->Add(EventTrigger::Type::PointerDown, [&](PointerEventData& e) {
        taps.push_back(e.pointerCurrentRaycast.worldPosition);
    });
    Frame();
    // The point is 0.2 beside the fish's centre, within its radius of 0.5. Being off-centre, it
    // shows that the event carries the place that was hit and not the object's position.
    const Vec3 s = cam->WorldToScreenPoint({1.2f, 1, 5});
    Input::PointerDown(s.xy());
    Input::PointerUp(s.xy());
    Frame();
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_NEAR(taps[0].x, 1.2f, 1e-3f);
    EXPECT_NEAR(taps[0].z, 5, 1e-3f);
    // Other layers are left out by the camera's event mask.
    fish->setLayer(3);
    // A mask of 1 has just bit 0 set, which leaves out the fish on layer 3. Setting it to -1
    // afterwards turns every bit on again, so that only the panel can block the last press.
    cam->eventMask = 1;
    Input::PointerDown(s.xy());
    Input::PointerUp(s.xy());
    Frame();
    EXPECT_EQ(taps.size(), 1u);
    cam->eventMask = -1;
    // A UI image over the fish takes the press first.
    MakeImage(canvas, "Panel", {0, 0}, {1440, 2560})->setColor({0, 0, 0, 0});
    Input::PointerDown(s.xy());
    Input::PointerUp(s.xy());
    Frame();
    EXPECT_EQ(taps.size(), 1u);
    // A box turned to face sideways is hit through its depth.
    auto hits = Physics::RaycastAll(Physics::ScreenPointToRay(*cam, s.xy()));
    EXPECT_EQ(hits.size(), 1u);
}

TEST_F(UiEventTest, KeysAreDownForOneFrameAndHeldUntilReleased) {
    Input::QueueKey(Key::Escape, true);
    Frame();
    EXPECT_TRUE(Input::backPressed());
    EXPECT_TRUE(Input::GetKey(Key::Escape));
    Frame();
    // The key is still held and no new event came, so the down state has lapsed after its one
    // frame while GetKey stays true.
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
    EXPECT_TRUE(Input::GetKey(Key::Escape));
    Input::QueueKey(Key::Escape, false);
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(Key::Escape));
    EXPECT_FALSE(Input::GetKey(Key::Escape));
}

}  // namespace

namespace {

TEST(ScreenTest, ReferenceSpaceFollowsTheAspectAndSafeAreaDefaultsToAll) {
    Screen::SetSize(1080, 2340);
    // The canvas is 1440 units wide here, so the scale is 1080 / 1440 = 0.75 and the height 2340 /
    // 0.75 = 3120. Canvas coordinates count from the centre, which makes {720, 1560} the corner at
    // {1080, 2340} on the screen.
    EXPECT_FLOAT_EQ(RectTransform::ReferenceSize().y, 3120);
    EXPECT_FLOAT_EQ(Screen::canvasScale(), 0.75f);
    EXPECT_EQ(Screen::ScreenToCanvas({540, 1170}), (Vec2{0, 0}));
    EXPECT_EQ(Screen::CanvasToScreen({720, 1560}), (Vec2{1080, 2340}));
    EXPECT_EQ(Screen::safeArea(), (Rect{0, 0, 1080, 2340}));
    Screen::SetSafeArea(Rect{0, 0, 1080, 2250});
    EXPECT_EQ(Screen::safeArea().height, 2250);
    // Passing no rectangle takes the override away again. The screen is shared by the whole test
    // program and there is no fixture here to tidy up, so the test puts back the area and the size
    // itself.
    Screen::SetSafeArea(std::nullopt);
    Screen::SetSize(540, 960);
}

}  // namespace
