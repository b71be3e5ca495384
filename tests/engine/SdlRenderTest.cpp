// Draws small scenes through the SDL backend without a display (offscreen video driver
// or an in-memory surface) and checks the screenshot by size and sampled colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <tuple>
#include <vector>

#include "engine/Application.h"
#include "engine/BackendFactory.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/KeptUnder.h"
#include "engine/Paths.h"
#include "engine/RectTransform.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/Sprite.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

GameObject* MakeCanvas() {
    GameObject* go = GameObject::Create("Canvas");
    go->AddComponent<Canvas>();
    return go;
}

Image* MakeImage(GameObject* parent, const char* name, Vec2 pos, Vec2 size, Color color) {
    GameObject* go = GameObject::Create(name, parent);
    auto* rt = go->AddComponent<RectTransform>();
    rt->setAnchoredPosition(pos);
    rt->setSizeDelta(size);
    auto* img = go->AddComponent<Image>();
    img->setColor(color);
    return img;
}

// Colour channels within a tolerance, so filtering or a driver's rounding does not matter.
void ExpectColor(const uint8_t px[4], int r, int g, int b) {
    EXPECT_NEAR(px[0], r, 12);
    EXPECT_NEAR(px[1], g, 12);
    EXPECT_NEAR(px[2], b, 12);
}

}  // namespace

namespace engine {
// Lets test listings name the backend mode instead of printing its bytes.
void PrintTo(SdlBackend::Mode mode, std::ostream* os) {
    *os << (mode == SdlBackend::Mode::Window ? "Window" : "Surface");
}
}  // namespace engine

namespace {

class SdlRenderTest : public ::testing::TestWithParam<SdlBackend::Mode> {
protected:
    void SetUp() override {
        Application::ResetStateForTest();
        config.windowWidth = 270;
        config.windowHeight = 480;
        config.screenshotPath = (std::filesystem::path(Paths::DataDir()) / "shot.png").string();
        auto b = std::make_unique<SdlBackend>(GetParam());
        backend = b.get();
        ASSERT_TRUE(Engine::Get().Init(config, std::move(b)));
    }
    void TearDown() override {
        Scene::Current().Clear();
        // Back to a headless engine; the SDL backend closes as it is replaced.
        Engine::Get().Init(EngineConfig{.headless = true});
    }
    // Every third pixel each way: enough to see any change of a kept picture.
    std::vector<std::array<uint8_t, 4>> Sampled() const {
        std::vector<std::array<uint8_t, 4>> out;
        for (int y = 0; y < Screen::height(); y += 3)
            for (int x = 0; x < Screen::width(); x += 3) {
                std::array<uint8_t, 4> px{};
                backend->ReadPixel(x, y, px.data());
                out.push_back(px);
            }
        return out;
    }
    // One frame drawn without keeping anything, then the keeper set back.
    std::vector<std::array<uint8_t, 4>> DrawnWhole(Graphic* keeper) const {
        SetKeepsUnder(nullptr);
        Engine::Get().StepFrames(1);
        auto picture = Sampled();
        SetKeepsUnder(keeper);
        return picture;
    }
    EngineConfig config;
    SdlBackend* backend = nullptr;
};

TEST_P(SdlRenderTest, CanvasSceneRendersIntoScreenshotOfWindowSize) {
    EXPECT_EQ(Screen::width(), 270);
    EXPECT_FLOAT_EQ(RectTransform::ReferenceSize().y, 1440.0f * 480 / 270);
    GameObject* canvas = MakeCanvas();
    // Left half red, right half blue, a green square on top in the middle.
    MakeImage(canvas, "Left", {-360, 0}, {720, 2560}, {1, 0, 0, 1});
    MakeImage(canvas, "Right", {360, 0}, {720, 2560}, {0, 0, 1, 1});
    MakeImage(canvas, "Middle", {0, 0}, {200, 200}, {0, 1, 0, 1});
    Engine::Get().StepFrames(2);
    EXPECT_GT(backend->drawCalls(), 0);
    ASSERT_TRUE(backend->SaveScreenshot(config.screenshotPath));

    auto shot = Texture::LoadFile(config.screenshotPath);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width(), 270);
    EXPECT_EQ(shot->height(), 480);
    auto sample = [&](int x, int y, int r, int g, int b) {
        const Color c = shot->GetPixel(x, y);
        const uint8_t px[4] = {static_cast<uint8_t>(c.r * 255), static_cast<uint8_t>(c.g * 255),
                               static_cast<uint8_t>(c.b * 255), 255};
        ExpectColor(px, r, g, b);
    };
    sample(40, 240, 255, 0, 0);
    sample(230, 240, 0, 0, 255);
    sample(135, 240, 0, 255, 0);
}

TEST_P(SdlRenderTest, SpritesTextsAndMasksDrawWhereLaidOut) {
    GameObject* canvas = MakeCanvas();
    MakeImage(canvas, "Bg", {0, 0}, {1440, 2560}, {0, 0, 0, 1});
    // A mask with a big white child: only the mask's rect turns white.
    Image* mask = MakeImage(canvas, "Mask", {0, 400}, {400, 400}, {1, 1, 1, 1});
    mask->gameObject()->AddComponent<Mask>()->showMaskGraphic = false;
    MakeImage(mask->gameObject(), "Inside", {0, 0}, {1400, 1400}, {1, 1, 1, 1});
    // A card sprite from the placeholder sheet, sliced to card size.
    Image* card = MakeImage(canvas, "Card", {0, -400}, {180, 260}, Color::White());
    card->setSprite(Sprites::Find("sprites/Placeholder", "card_back"));
    ASSERT_TRUE(card->sprite());
    card->type = Image::Type::Sliced;
    GameObject* label = GameObject::Create("Label", canvas);
    label->AddComponent<RectTransform>()->setSizeDelta({1200, 200});
    label->GetComponent<RectTransform>()->setAnchoredPosition({0, -900});
    auto* text = label->AddComponent<Text>();
    text->setText("Tidemoor");
    text->fontSize = 120;
    text->alignment = TextAnchor::MiddleCenter;
    text->setColor({1, 1, 0, 1});
    Engine::Get().StepFrames(1);

    uint8_t px[4];
    auto at = [&](Vec2 canvasPoint) {
        const Vec2 s = Screen::CanvasToScreen(canvasPoint);
        EXPECT_TRUE(backend->ReadPixel(static_cast<int>(s.x), static_cast<int>(s.y), px));
    };
    at({0, 400});
    ExpectColor(px, 255, 255, 255);
    at({0, 800});  // inside the child, outside the mask
    ExpectColor(px, 0, 0, 0);
    at({0, -400});  // the card's blue back
    EXPECT_GT(px[2], 120);
    EXPECT_LT(px[0], 120);
    // Somewhere across the text's middle line a yellow pixel shows.
    bool yellow = false;
    for (float x = -500; x <= 500 && !yellow; x += 4) {
        at({x, -900});
        yellow = px[0] > 150 && px[1] > 150 && px[2] < 100;
    }
    EXPECT_TRUE(yellow);
}

TEST_P(SdlRenderTest, SlicedImagesLeaveNoGapsBetweenTheirPieces) {
    // An opaque white sprite drawn nine-sliced at positions and sizes that fall between
    // pixels: every pixel inside it must be white, so the pieces meet without a black seam.
    auto white = Sprites::Find("sprites/Placeholder", "white");
    ASSERT_TRUE(white);
    auto sliced = std::make_shared<Sprite>(*white);
    sliced->border = {5, 5, 5, 5};
    GameObject* canvas = MakeCanvas();
    MakeImage(canvas, "Bg", {0, 0}, {1440, 2560}, {0, 0, 0, 1});
    struct Case {
        Vec2 pos, size;
    } cases[] = {{{-400.3f, 700.7f}, {333.3f, 517.7f}},
                 {{210.55f, -95.2f}, {181.9f, 262.1f}},
                 {{-95.1f, -800.45f}, {60.6f, 99.9f}}};
    for (const Case& c : cases) {
        Image* img = MakeImage(canvas, "Piece", c.pos, c.size, Color::White());
        img->setSprite(sliced);
        img->type = Image::Type::Sliced;
    }
    Engine::Get().StepFrames(1);
    ASSERT_TRUE(backend->SaveScreenshot(config.screenshotPath));
    auto shot = Texture::LoadFile(config.screenshotPath);
    ASSERT_TRUE(shot);
    for (const Case& c : cases) {
        const Vec2 a = Screen::CanvasToScreen(c.pos - c.size * 0.5f);
        const Vec2 b = Screen::CanvasToScreen(c.pos + c.size * 0.5f);
        // One pixel in from every edge, where coverage of the outline itself may round away.
        const int x0 = static_cast<int>(std::ceil(std::min(a.x, b.x))) + 1;
        const int x1 = static_cast<int>(std::floor(std::max(a.x, b.x))) - 1;
        const int y0 = static_cast<int>(std::ceil(std::min(a.y, b.y))) + 1;
        const int y1 = static_cast<int>(std::floor(std::max(a.y, b.y))) - 1;
        ASSERT_LT(x0, x1);
        ASSERT_LT(y0, y1);
        int dark = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) dark += shot->GetPixel(x, y).r < 0.8f;
        EXPECT_EQ(dark, 0) << "image at " << c.pos.x << ", " << c.pos.y;
    }
}

TEST_P(SdlRenderTest, HiddenOpaqueAndTranslucentQuadsShowAsLaidOut) {
    GameObject* canvas = MakeCanvas();
    MakeImage(canvas, "TouchMask", {0, 0}, {1440, 2560}, {1, 0, 0, 0.5f});  // hidden by the felt
    MakeImage(canvas, "Felt", {0, 0}, {1440, 2560}, {0, 0, 1, 1});
    MakeImage(canvas, "Shadow", {-400, 600}, {300, 300}, {0, 0, 0, 0.25f});
    Image* turned = MakeImage(canvas, "Turned", {400, 600}, {300, 300}, {0, 1, 0, 1});
    turned->transform()->setLocalEulerAngles({0, 0, 30});
    // An opaque texture: drawn unblended at full alpha, blended at half.
    auto red = Texture::Create(8, 8);
    red->Fill({1, 0, 0, 1});
    red->Apply();
    for (auto [name, x, alpha] : {std::tuple{"Opaque", -200.0f, 1.0f}, std::tuple{"Half", 200.0f, 0.5f}}) {
        GameObject* go = GameObject::Create(name, canvas);
        auto* rt = go->AddComponent<RectTransform>();
        rt->setAnchoredPosition({x, -600});
        rt->setSizeDelta({300, 300});
        auto* raw = go->AddComponent<RawImage>();
        raw->setTexture(red);
        raw->setColor({1, 1, 1, alpha});
    }
    Engine::Get().StepFrames(1);
    EXPECT_EQ(Graphics::lastFrame().hidden, 2);  // the mask's two triangles

    uint8_t px[4];
    auto at = [&](Vec2 canvasPoint, int r, int g, int b) {
        SCOPED_TRACE(testing::Message() << canvasPoint.x << ", " << canvasPoint.y);
        const Vec2 p = Screen::CanvasToScreen(canvasPoint);
        ASSERT_TRUE(backend->ReadPixel(static_cast<int>(p.x), static_cast<int>(p.y), px));
        ExpectColor(px, r, g, b);
    };
    at({0, 0}, 0, 0, 255);       // felt: the mask under it does not tint it
    at({-400, 600}, 0, 0, 191);  // a quarter black over the felt
    at({400, 600}, 0, 255, 0);   // the turned quad's middle
    at({540, 740}, 0, 0, 255);   // where its corner would be unturned: felt
    at({-200, -600}, 255, 0, 0);
    at({200, -600}, 128, 0, 128);  // half red over the felt
}

TEST_P(SdlRenderTest, AnUprightCellOfASqueezedPictureShowsThePicture) {
    // A ripple's cell: an upright square on screen over texture corners that name no rectangle,
    // squeezed to under two texels high.
    auto picture = Texture::Create(540, 960);
    picture->Fill({0.4f, 0.5f, 0.3f, 1});
    picture->Apply();
    const Vec2 pos[4] = {{50, 50}, {50, 66}, {66, 66}, {66, 50}};
    const Vec2 uv[4] = {
        {0.27462f, 0.57639f}, {0.27153f, 0.57804f}, {0.30345f, 0.57684f}, {0.30247f, 0.57674f}};
    DrawVertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = DrawList::MakeVertex(pos[i], uv[i], Color::White());
    const uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
    DrawList list;
    list.SetTarget(nullptr);
    list.ClearTarget(Color::Black());
    list.AddTriangles(picture.get(), v, 4, idx, 6, BlendMode::Opaque);
    backend->Execute(list);
    backend->Present();
    uint8_t px[4];
    ASSERT_TRUE(backend->ReadPixel(58, Screen::height() - 58, px));
    ExpectColor(px, 102, 128, 77);
}

TEST_P(SdlRenderTest, AScaledImageAtRestKeepsItsPixelsAndFollowsItsTexture) {
    // A soft-edged gradient drawn scaled down, as cards are: the frames after the first may
    // draw it from a kept copy, and must show exactly what the first one did.
    auto tex = Texture::Create(64, 96);
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 64; ++x)
            tex->SetPixel(x, y, {x / 63.0f, y / 95.0f, 0.5f, x < 4 || y < 4 ? 0.5f : 1.0f});
    tex->Apply();
    GameObject* canvas = MakeCanvas();
    MakeImage(canvas, "Bg", {0, 0}, {1440, 2560}, {0, 0, 1, 1});
    GameObject* go = GameObject::Create("Card", canvas);
    auto* rt = go->AddComponent<RectTransform>();
    rt->setAnchoredPosition({-100.3f, 200.6f});
    rt->setSizeDelta({250, 370});
    go->AddComponent<RawImage>()->setTexture(tex);
    auto pixels = [&] {
        std::vector<std::array<uint8_t, 4>> out;
        const Vec2 a = Screen::CanvasToScreen({-260, 0}), b = Screen::CanvasToScreen({60, 400});
        for (int y = static_cast<int>(a.y); y <= static_cast<int>(b.y); ++y)
            for (int x = static_cast<int>(a.x); x <= static_cast<int>(b.x); ++x) {
                std::array<uint8_t, 4> px{};
                backend->ReadPixel(x, y, px.data());
                out.push_back(px);
            }
        return out;
    };
    Engine::Get().StepFrames(1);
    const auto first = pixels();
    for (int frame = 2; frame <= 4; ++frame) {
        Engine::Get().StepFrames(1);
        EXPECT_TRUE(pixels() == first) << "frame " << frame;
    }
    tex->Fill({1, 0, 0, 1});
    tex->Apply();
    Engine::Get().StepFrames(1);
    uint8_t px[4];
    const Vec2 middle = Screen::CanvasToScreen({-100, 200});
    ASSERT_TRUE(backend->ReadPixel(static_cast<int>(middle.x), static_cast<int>(middle.y), px));
    ExpectColor(px, 255, 0, 0);
    rt->setSizeDelta({100, 100});  // the kept size no longer applies
    Engine::Get().StepFrames(3);
    const Vec2 outside = Screen::CanvasToScreen({-100, 300});
    ASSERT_TRUE(backend->ReadPixel(static_cast<int>(outside.x), static_cast<int>(outside.y), px));
    ExpectColor(px, 0, 0, 255);
}

TEST_P(SdlRenderTest, WhatIsKeptUnderAGraphicShowsAsDrawnAndFollowsEveryChange) {
    // A picture under a see-through felt, a card over it: the frames that copy what lies under
    // the felt must show exactly what drawing it all shows, and a change under it at once.
    auto tex = Texture::Create(64, 96);
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 64; ++x) tex->SetPixel(x, y, {x / 63.0f, y / 95.0f, 0.5f, 1});
    tex->Apply();
    GameObject* canvas = MakeCanvas();
    GameObject* under = GameObject::Create("Under", canvas);
    auto* underRect = under->AddComponent<RectTransform>();
    underRect->setSizeDelta({1200, 2000});
    under->AddComponent<RawImage>()->setTexture(tex);
    Image* felt = MakeImage(canvas, "Felt", {0, 0}, {1440, 2560}, {0.04f, 0.26f, 0.30f, 0.72f});
    Image* card = MakeImage(canvas, "Card", {100, 100}, {300, 400}, {1, 1, 1, 1});
    auto screen = [&] { return Sampled(); };
    auto drawnWhole = [&] { return DrawnWhole(felt); };
    auto expected = drawnWhole();
    const int64_t whole = Graphics::lastFrame().vertices;
    for (int frame = 1; frame <= 4; ++frame) {
        Engine::Get().StepFrames(1);
        EXPECT_TRUE(screen() == expected) << "frame " << frame;
    }
    EXPECT_LT(Graphics::lastFrame().vertices, whole);
    EXPECT_EQ(Graphics::lastFrame().vertices, 4);              // the still card is kept too: one copy
    card->rectTransform()->setAnchoredPosition({-200, -300});  // over the felt: nothing kept changes
    expected = drawnWhole();
    Engine::Get().StepFrames(2);
    EXPECT_TRUE(screen() == expected);
    underRect->setAnchoredPosition({150, 0});  // under it
    Engine::Get().StepFrames(1);
    const auto moved = screen();
    EXPECT_FALSE(moved == expected);
    EXPECT_TRUE(moved == drawnWhole());
    tex->Fill({1, 0, 0, 1});  // a new version of a picture under it
    tex->Apply();
    Engine::Get().StepFrames(1);
    const auto refilled = screen();
    EXPECT_TRUE(refilled == drawnWhole());
    Engine::Get().StepFrames(2);
    EXPECT_TRUE(screen() == refilled);
}

TEST_P(SdlRenderTest, WhatStaysStillOverTheKeepingGraphicIsKeptAndFollowsEveryChange) {
    // Cards over the felt: those that stay as they were join the kept picture, and every frame
    // after any change over it must still show exactly what drawing it all shows.
    GameObject* canvas = MakeCanvas();
    MakeImage(canvas, "Under", {0, 0}, {1200, 2000}, {0.2f, 0.5f, 0.9f, 1});
    Image* felt = MakeImage(canvas, "Felt", {0, 0}, {1440, 2560}, {0.04f, 0.26f, 0.30f, 0.72f});
    std::vector<Image*> cards;
    for (int i = 0; i < 4; ++i)
        cards.push_back(MakeImage(canvas, "Card", {-300.0f + 200 * i, 100.0f + 150 * i}, {300, 400},
                                  {1, 1 - 0.2f * i, 0.5f, 0.8f}));
    auto screen = [&] { return Sampled(); };
    auto drawnWhole = [&] { return DrawnWhole(felt); };
    auto settle = [&] {
        Engine::Get().StepFrames(4);
        EXPECT_EQ(Graphics::lastFrame().vertices, 4) << "all of it one kept picture";
    };
    SetKeepsUnder(felt);
    settle();
    GameObject* added = nullptr;
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"the top card moves",
         [&] {
             cards[3]->rectTransform()->setAnchoredPosition({0, -500});
         }},
        {"the lowest card moves",
         [&] {
             cards[0]->rectTransform()->setAnchoredPosition({-100, -200});
         }},
        {"a middle card goes", [&] { cards[1]->gameObject()->SetActive(false); }},
        {"a middle card comes back", [&] { cards[1]->gameObject()->SetActive(true); }},
        {"a card changes colour",
         [&] {
             cards[2]->setColor({0.3f, 1, 0.3f, 1});
         }},
        {"a card comes on top",
         [&] {
             added = MakeImage(canvas, "New", {200, -800}, {300, 400}, {1, 1, 1, 1})->gameObject();
         }},
        {"the felt moves",
         [&] {
             felt->rectTransform()->setAnchoredPosition({20, 0});
         }},
    };
    for (const auto& [what, change] : changes) {
        change();
        std::vector<std::vector<std::array<uint8_t, 4>>> frames;
        for (int frame = 0; frame < 4; ++frame) {
            Engine::Get().StepFrames(1);
            frames.push_back(screen());
        }
        const auto expected = drawnWhole();
        for (size_t frame = 0; frame < frames.size(); ++frame)
            EXPECT_TRUE(frames[frame] == expected) << what << ", frame " << frame + 1;
        settle();
        EXPECT_TRUE(screen() == expected) << what << ", kept";
    }
    ASSERT_TRUE(added);
}

TEST_P(SdlRenderTest, PerspectiveCameraDrawsFarSpritesSmallerAndBehind) {
    GameObject* camGo = GameObject::Create("Camera");
    camGo->setTag("MainCamera");
    camGo->transform()->setLocalPosition({0, 0, -10});
    auto* cam = camGo->AddComponent<Camera>();
    cam->backgroundColor = {0, 0, 0, 1};
    auto white = Sprites::Find("sprites/Placeholder", "white");
    ASSERT_TRUE(white);
    auto makeQuad = [&](const char* name, float z, Color c) {
        GameObject* go = GameObject::Create(name);
        go->transform()->setLocalPosition({0, 0, z});
        go->transform()->setLocalScale({20, 20, 1});  // 16 px at 100 px a unit: 3.2 units
        auto* r = go->AddComponent<SpriteRenderer>();
        r->setSprite(white);
        r->setColor(c);
        return r;
    };
    makeQuad("Near", 0, {1, 0, 0, 1});
    makeQuad("Far", 10, {0, 1, 0, 1});  // twice as far: half the size, drawn first
    Engine::Get().StepFrames(1);
    const Vec3 centre = cam->WorldToScreenPoint({0, 0, 0});
    const Vec3 edgeNear = cam->WorldToScreenPoint({1.6f, 0, 0});
    const Vec3 edgeFar = cam->WorldToScreenPoint({1.6f, 0, 10});
    EXPECT_NEAR(edgeFar.x - centre.x, (edgeNear.x - centre.x) / 2, 0.5f);
    EXPECT_FLOAT_EQ(cam->ScaleAtDepth(10), 0.5f);
    uint8_t px[4];
    ASSERT_TRUE(backend->ReadPixel(static_cast<int>(centre.x), static_cast<int>(centre.y), px));
    ExpectColor(px, 255, 0, 0);
    // Back to the world at that depth.
    const Vec3 back = cam->ScreenToWorldAtDepth(edgeFar.xy(), 10);
    EXPECT_NEAR(back.x, 1.6f, 1e-3f);
    EXPECT_NEAR(back.z, 10, 1e-4f);
}

// A resting window shows a frame only when its picture differs from the last one shown.
TEST_P(SdlRenderTest, ARestingWindowPresentsOnlyAChangedPicture) {
    GameObject* canvas = MakeCanvas();
    Image* square = MakeImage(canvas, "Square", {0, 0}, {400, 400}, {1, 0, 0, 1});
    auto pixels = Texture::Create(4, 4);
    pixels->Fill({1, 1, 1, 1});
    pixels->Apply();
    GameObject* raw = GameObject::Create("Raw", canvas);
    raw->AddComponent<RectTransform>()->setSizeDelta({100, 100});
    raw->AddComponent<RawImage>()->setTexture(pixels);
    backend->PresentChangesOnly(true);
    Engine::Get().StepFrame(1.0 / 60);
    const int64_t shown = backend->framesPresented();
    EXPECT_TRUE(backend->PictureChanged());
    Engine::Get().StepFrames(3);
    EXPECT_EQ(backend->framesPresented(), shown);
    EXPECT_FALSE(backend->PictureChanged());
    square->setColor({0, 1, 0, 1});
    Engine::Get().StepFrame(1.0 / 60);
    EXPECT_EQ(backend->framesPresented(), shown + 1) << "a new colour";
    pixels->SetPixel(0, 0, {0, 0, 0, 1});
    pixels->Apply();
    Engine::Get().StepFrame(1.0 / 60);
    EXPECT_EQ(backend->framesPresented(), shown + 2) << "new pixels in the same texture";
    backend->PresentChangesOnly(false);
    Engine::Get().StepFrames(2);
    EXPECT_EQ(backend->framesPresented(), shown + 4) << "every frame again";
}

INSTANTIATE_TEST_SUITE_P(Backends, SdlRenderTest,
                         ::testing::Values(SdlBackend::Mode::Window, SdlBackend::Mode::Surface),
                         [](const auto& info) {
                             return info.param == SdlBackend::Mode::Window ? "Offscreen" : "Surface";
                         });

}  // namespace
