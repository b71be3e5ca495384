// The phone-shaped canvas in windows of every shape, after a resize from the phone's size: it
// fits inside the window, centred, a backdrop that fills the window is drawn over the bars,
// pointer presses in screen pixels reach what is drawn there, and the tank camera's world
// keeps its size against the canvas.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>

#include "engine/BackendFactory.h"
#include "engine/Camera.h"
#include "engine/DrawList.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Input.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

using namespace engine;

namespace {

struct Shape {
    const char* name;
    int width, height;
};
void PrintTo(const Shape& s, std::ostream* os) {
    *os << s.width << "x" << s.height;
}

class CanvasFitTest : public ::testing::TestWithParam<Shape> {
protected:
    void SetUp() override {
        EngineConfig config;
        config.windowWidth = 540;
        config.windowHeight = 960;
        ASSERT_TRUE(Engine::Get().Init(config, std::make_unique<CountingHeadlessBackend>()));
        Input::Reset();
    }
    void TearDown() override {
        Scene::Current().Clear();
        Input::Reset();
        Screen::SetSize(540, 960);
    }
    static void Frame() { Engine::Get().StepFrame(1.0 / 60.0); }
};

TEST_P(CanvasFitTest, CanvasFitsTheWindowBackdropFillsItAndPressesLandWhereDrawn) {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* window = GameObject::Create("Wnd", canvas);  // a window over the whole canvas
    auto* wrt = window->AddComponent<RectTransform>();
    wrt->setAnchors({0, 0}, {1, 1});
    wrt->setSizeDelta({0, 0});
    GameObject* backdrop = GameObject::Create("Backdrop", window);
    backdrop->AddComponent<RectTransform>()->setFillsWindow(true);
    backdrop->AddComponent<Image>()->setColor({0, 0.4f, 0.4f, 1});
    // A button in the phone's top right corner, anchored there.
    GameObject* corner = GameObject::Create("Corner", window);
    auto* crt = corner->AddComponent<RectTransform>();
    crt->setAnchors({1, 1}, {1, 1});
    crt->setPivot({1, 1});
    crt->setSizeDelta({200, 160});
    corner->AddComponent<Image>();
    int clicks = 0;
    corner->AddComponent<Button>()->onClick.AddListener([&clicks] { ++clicks; });

    const Shape shape = GetParam();
    Screen::SetSize(shape.width, shape.height);  // the backend's resize
    Frame();
    const float w = static_cast<float>(shape.width), h = static_cast<float>(shape.height);

    // 1440 wide, 2560 tall or taller, scaled to fit and centred: two opposite sides touch.
    const Vec2 ref = RectTransform::ReferenceSize();
    EXPECT_EQ(ref.x, 1440);
    EXPECT_FLOAT_EQ(ref.y, std::max(2560.0f, 1440 * h / w));
    const Rect c = Screen::canvasRect();
    EXPECT_NEAR(c.x, w - c.x - c.width, 0.01f);
    EXPECT_NEAR(c.y, h - c.y - c.height, 0.01f);
    EXPECT_TRUE(std::abs(c.width - w) < 0.01f || std::abs(c.height - h) < 0.01f);
    EXPECT_LE(c.width, w + 0.01f);
    EXPECT_LE(c.height, h + 0.01f);
    const Vec2 p{123, -456};
    const Vec2 back = Screen::ScreenToCanvas(Screen::CanvasToScreen(p));
    EXPECT_NEAR(back.x, p.x, 1e-3f);
    EXPECT_NEAR(back.y, p.y, 1e-3f);

    // The backdrop is drawn over the whole window, bars included.
    DrawList list;
    Graphics::BuildFrame(list);
    float x0 = w, y0 = h, x1 = 0, y1 = 0;
    for (const DrawVertex& v : list.vertices())
        x0 = std::min(x0, v.x), y0 = std::min(y0, v.y), x1 = std::max(x1, v.x), y1 = std::max(y1, v.y);
    EXPECT_NEAR(x0, 0, 0.5f);
    EXPECT_NEAR(y0, 0, 0.5f);
    EXPECT_NEAR(x1, w, 0.5f);
    EXPECT_NEAR(y1, h, 0.5f);

    // A press at the window's very corner (a bar on a wide window) finds the backdrop; one at
    // the button's drawn place clicks it.
    EXPECT_EQ(EventSystem::Raycast({1, 1}).gameObject, backdrop);
    const Rect b = CanvasRectOf(crt);
    const Vec2 at = Screen::CanvasToScreen(b.Center());
    EXPECT_LT(at.x, w);
    EXPECT_LT(at.y, h);
    Input::PointerDown(at);
    Frame();
    Input::PointerUp(at);
    Frame();
    EXPECT_EQ(clicks, 1);

    // The tank's camera: a world point lands on the same canvas point on every window.
    GameObject* camGo = GameObject::Create("TankCamera");
    camGo->transform()->setPosition({0, 0, -10});
    auto* cam = camGo->AddComponent<Camera>();
    cam->fieldOfView = 60;
    const float unitsPerWorld = 1280 / std::tan(30 * kDeg2Rad) / 10;  // at 540x960, at z = 0
    for (const Vec3 world : {Vec3{1.5f, 2, 0}, Vec3{-3, -4, 6}}) {
        const Vec3 px = cam->WorldToScreenPoint(world);
        const Vec2 onCanvas = Screen::ScreenToCanvas({px.x, px.y});
        const float k = unitsPerWorld * cam->ScaleAtDepth(world.z);
        EXPECT_NEAR(onCanvas.x, world.x * k, 0.05f) << world.z;
        EXPECT_NEAR(onCanvas.y, world.y * k, 0.05f) << world.z;
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, CanvasFitTest,
                         ::testing::Values(Shape{"w9x16", 540, 960}, Shape{"w3x4", 768, 1024},
                                           Shape{"w1x1", 1000, 1000}, Shape{"w16x9", 1920, 1080},
                                           Shape{"w21x9", 2560, 1080}, Shape{"VeryTall", 600, 1800}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
