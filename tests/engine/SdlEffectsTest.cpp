// Meshes, particles, raw images from code, render targets and image effects, and the
// drawing types templates can name.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/BackendFactory.h"
#include "engine/Camera.h"
#include "engine/DrawingTypes.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Mesh.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/Template.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// Tests here replace the engine's backend, so each one ends by clearing the scene while that
// backend is still in place and then going back to a headless engine.
class DrawingTest : public ::testing::Test {
protected:
    void TearDown() override {
        Scene::Current().Clear();
        Engine::Get().Init(EngineConfig{.headless = true});
    }
};

TEST_F(DrawingTest, StripMeshBendsItsColumnsAndKeepsItsRestShape) {
    // Four segments have five columns of two vertices, 10 in all, and four quads of six indices,
    // 24. Even vertices are on the top edge and odd ones on the bottom.
    Mesh m = Mesh::Strip(2, 1, 4);
    ASSERT_EQ(m.vertices.size(), 10u);
    EXPECT_EQ(m.indices.size(), 24u);
    m.BendStrip([](float t) { return t; });
    EXPECT_FLOAT_EQ(m.vertices[8].y, 0.5f + 1);  // the right end's top, lifted by 1
    EXPECT_FLOAT_EQ(m.vertices[1].y, -0.5f);     // the left end stays
    // Bending by zero brings the top back to 0.5, so each bend starts from the rest shape and does
    // not add to the last one.
    m.BendStrip([](float) { return 0.0f; });
    EXPECT_FLOAT_EQ(m.vertices[8].y, 0.5f);
}

TEST_F(DrawingTest, ParticlesAreBornMoveAndDie) {
    ASSERT_TRUE(Engine::Get().Init(EngineConfig{}, std::make_unique<CountingHeadlessBackend>()));
    GameObject* go = GameObject::Create("Sparks");
    auto* ps = go->AddComponent<ParticleSystem>();
    // With no steady emission, the burst alone accounts for the particles counted.
    ps->emissionRate = 0;
    ps->burst = 10;
    // Equal ends of the range give every particle the same lifetime, so they all die together.
    ps->lifetime = {0.5f, 0.5f};
    ps->duration = 0.2f;
    ps->gravity = {0, -10, 0};
    Engine::Get().StepFrame(0.1);
    EXPECT_EQ(ps->particleCount(), 10u);
    // Five more steps of 0.1 s bring the particles to their 0.5 s lifetime. The 0.2 s duration is
    // over by then, so no new ones are born.
    Engine::Get().StepFrames(5, 0.1);
    EXPECT_EQ(ps->particleCount(), 0u);
    EXPECT_FALSE(ps->isAlive());
}

TEST_F(DrawingTest, HeadlessCountsDrawCallsBatchedByTexture) {
    ASSERT_TRUE(Engine::Get().Init(EngineConfig{}, std::make_unique<CountingHeadlessBackend>()));
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    auto tex = Texture::Create(4, 4);
    for (int i = 0; i < 5; ++i) {
        GameObject* go = GameObject::Create("Img", canvas);
        go->AddComponent<RectTransform>();
        go->AddComponent<RawImage>()->setTexture(tex);
    }
    // The cast holds because this test installed that backend itself. Its own count is compared
    // with the one in the frame's statistics.
    auto* backend = static_cast<CountingHeadlessBackend*>(Engine::Get().backend());
    Engine::Get().StepFrame(1.0 / 60);
    EXPECT_EQ(Graphics::lastFrame().drawCalls, 1);  // five quads of one texture: one batch
    EXPECT_EQ(Graphics::lastFrame().uiItems, 5);
    EXPECT_EQ(backend->drawCalls(), 1);
}

// Turns the camera's image into its blurred, darkened copy.
class DimEffect : public ImageEffect {
public:
    void OnRenderImage(EffectContext& ctx, Texture* source, Texture* destination) override {
        // The blur needs a target apart from its source, so it goes through a temporary texture of
        // the same size before the result is drawn into the destination.
        Texture* blurred = ctx.Temporary(source->width(), source->height());
        ctx.Blur(source, blurred, 2);
        // The mapping returns its coordinates unchanged, so the grid does not distort the image
        // and the tint just halves it: white becomes 0.5 * 255, about 128.
        ctx.BlitGrid(blurred, destination, 4, 4, [](Vec2 uv) { return uv; }, {0.5f, 0.5f, 0.5f, 1});
    }
};

TEST_F(DrawingTest, ImageEffectsRedrawTheCameraImageAndRawImagesShowCodePixels) {
    EngineConfig config;
    config.windowWidth = 100;
    config.windowHeight = 160;
    auto b = std::make_unique<SdlBackend>(SdlBackend::Mode::Surface);
    // Taken before the pointer is moved into the engine, which owns the backend from then on. It
    // stays valid until TearDown replaces the backend.
    SdlBackend* backend = b.get();
    ASSERT_TRUE(Engine::Get().Init(config, std::move(b)));
    GameObject* camGo = GameObject::Create("Camera");
    auto* cam = camGo->AddComponent<Camera>();
    cam->backgroundColor = {1, 1, 1, 1};
    camGo->AddComponent<DimEffect>();
    // A texture written by code, drawn over the dimmed camera image.
    auto tex = Texture::Create(2, 2);
    // All blue, then one red pixel at (0, 0), the lower-left corner. A picture drawn upside down
    // or mirrored would put red elsewhere and fail the samples below.
    tex->Fill({0, 0, 1, 1});
    tex->SetPixel(0, 0, {1, 0, 0, 1});
    tex->Apply();
    // Without point filtering the red and blue pixels would blend into each other when enlarged.
    tex->setFilterMode(FilterMode::Point);
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* raw = GameObject::Create("Raw", canvas);
    // The rect spans -720 to 0 both ways, so each of the two texture pixels covers 360 units and
    // their centres lie at -540 and -180, where the samples are taken.
    raw->AddComponent<RectTransform>()->setSizeDelta({720, 720});
    raw->GetComponent<RectTransform>()->setAnchoredPosition({-360, -360});  // lower-left quarter
    raw->AddComponent<RawImage>()->setTexture(tex);
    Engine::Get().StepFrame(1.0 / 60);
    uint8_t px[4];
    // Right of the window's middle, where the raw image ends, so only the camera's image shows
    // here.
    ASSERT_TRUE(backend->ReadPixel(90, 150, px));  // the dimmed white background
    EXPECT_NEAR(px[0], 128, 12);
    EXPECT_NEAR(px[2], 128, 12);
    auto at = [](Vec2 canvas) {
        const Vec2 p = Screen::CanvasToScreen(canvas);
        return std::pair{static_cast<int>(p.x), static_cast<int>(p.y)};
    };
    auto [rx, ry] = at({-540, -540});
    ASSERT_TRUE(backend->ReadPixel(rx, ry, px));  // the texture's red lower-left pixel
    // Close to full red: the canvas is drawn after the effect and is not dimmed by it.
    EXPECT_GT(px[0], 200);
    EXPECT_LT(px[2], 60);
    auto [bx, by] = at({-180, -540});
    ASSERT_TRUE(backend->ReadPixel(bx, by, px));  // its blue lower-right pixel
    EXPECT_GT(px[2], 200);
}

TEST_F(DrawingTest, TemplatesMakeUiWidgetsByName) {
    // Makes the type names used in the template known, so it must come before the template is
    // built.
    RegisterDrawingTypes();
    const auto tree = nlohmann::ordered_json::parse(R"({
      "name": "Panel", "components": [{"type": "Canvas"}],
      "children": [
        {"name": "BtnOk", "rect": {"sizeDelta": [300, 100]},
         "components": [{"type": "Image", "sprite": "sprites/Placeholder#button", "imageType": "Sliced", "color": "#FF8000"},
                        {"type": "Button", "pressedColor": [0.5, 0.5, 0.5, 1]}],
         "children": [{"name": "Label", "components": [{"type": "Text", "text": "OK", "fontSize": 48,
                                                        "alignment": "MiddleCenter"}]}]}]})");
    GameObject* root = Template::FromJson(tree, nullptr, "test");
    ASSERT_TRUE(root);
    auto* img = root->FindChild("BtnOk")->GetComponent<Image>();
    ASSERT_TRUE(img);
    ASSERT_TRUE(img->sprite());
    // The part after "#" in the template picks one sprite out of the sheet.
    EXPECT_EQ(img->sprite()->name, "button");
    EXPECT_EQ(img->type, Image::Type::Sliced);
    // Green in #FF8000 is hexadecimal 80, which is 128 of 255. The pressed colour shows the other
    // accepted form, an array of four numbers.
    EXPECT_NEAR(img->color().g, 128 / 255.0f, 1e-3f);
    auto* button = root->FindChild("BtnOk")->GetComponent<Button>();
    ASSERT_TRUE(button);
    EXPECT_EQ(button->pressedColor, (Color{0.5f, 0.5f, 0.5f, 1}));
    auto* text = root->FindChild("BtnOk/Label")->GetComponent<Text>();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), "OK");
    EXPECT_EQ(text->alignment, TextAnchor::MiddleCenter);
    // A width this large shows that the two letters were really measured with a font.
    EXPECT_GT(text->preferredWidth(), 40);
}

}  // namespace
