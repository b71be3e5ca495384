// The water's image effects on the tank's camera: the dialog blur's size and its copy at size 0,
// the distortion and caustics that rest under the cards from the second level on, the caustic
// frames' order, the surface caustics' water level, and the wipe mask with its brush. Drawn in
// software, the water's next beat is drawn ahead over the quiet frames and the blurred tank kept
// between beats; a beat shows the time it was due.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "aquarium/BGCamera.h"
#include "aquarium/Caustics.h"
#include "aquarium/DistortPostEffect.h"
#include "aquarium/PostGaussianBlur.h"
#include "aquarium/ScreenClearPostEffect.h"
#include "aquarium/WaterBackdrop.h"
#include "aquarium/WaterCauticsPostEffect.h"
#include "aquarium/WaterShaders.h"
#include "data/DataStatistics.h"
#include "engine/DrawList.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Mesh.h"
#include "engine/Texture.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/ui/Graphic.h"
#include "tests/aquarium/AquariumTest.h"
#include "tests/engine/TestSupport.h"

namespace {

class WaterEffectsTest : public AquariumTest {
protected:
    void SetUp() override {
        AquariumTest::SetUp();
        camera = gc->mainCamera->gameObject();
        distort = gc->distortPostEffect;
        ASSERT_NE(distort, nullptr);
        blur = gc->postGaussianBlur();
    }
    // The sizes of the render targets one frame draws into.
    std::set<std::pair<int, int>> Targets() {
        engine::DrawList list;
        engine::Graphics::BuildFrame(list);
        std::set<std::pair<int, int>> sizes;
        for (const auto& c : list.commands())
            if (c.kind == engine::DrawCommand::Kind::SetTarget && c.target)
                sizes.insert({c.target->width(), c.target->height()});
        return sizes;
    }
    void PlayCards(int roundOrder) {
        DataStatistics::Instance()->dataSave.roundOrder = roundOrder;
        gc->IsGaming = true;
    }

    engine::GameObject* camera = nullptr;
    DistortPostEffect* distort = nullptr;
    PostGaussianBlur* blur = nullptr;
};

TEST_F(WaterEffectsTest, TheBlurWorksAtAHeightOf512AndCopiesAtSizeZero) {
    ASSERT_NE(blur->shader, nullptr);
    EXPECT_FALSE(blur->enabled());
    gc->ShowGaussianBlur();
    EXPECT_FLOAT_EQ(blur->rate, 3.75f);
    EXPECT_TRUE(Targets().count({288, 512}));
    blur->BlurSize = 0;
    EXPECT_FALSE(Targets().count({288, 512}));
    // Off again, it lets its material go; on again it makes a new one.
    blur->BlurSize = 0.5f;
    ASSERT_NE(blur->_Material(), nullptr);
    gc->HideGaussianBlur();
    blur->shader = nullptr;
    blur->setEnabled(true);  // without a shader it cannot run and switches itself off
    EXPECT_FALSE(blur->enabled());
    EXPECT_EQ(blur->_Material(), nullptr);
}

TEST_F(WaterEffectsTest, TheWaterRestsUnderTheCardsOnlyFromTheSecondLevelOn) {
    engine::GameObject* floor = gc->bgCamera->gameObject()->FindChild("Caustics");
    ASSERT_NE(floor, nullptr);
    auto* caustics = floor->GetComponent<WaterCauticsPostEffect>();
    ASSERT_NE(caustics, nullptr);
    ASSERT_EQ(caustics->CauticsTexs.size(), 60u);
    struct Case {
        int roundOrder;
        bool rests;
    };
    for (const Case& c : {Case{1, false}, Case{2, true}}) {
        PlayCards(c.roundOrder);
        Frames(2);
        const int frame = caustics->index();
        Seconds(0.5);
        EXPECT_EQ(caustics->index() == frame, c.rests) << c.roundOrder;
        engine::DrawList list;
        engine::Graphics::BuildFrame(list);
        EXPECT_EQ(distort->isGaming(), c.rests) << c.roundOrder;
        const EffectMaterial* m = distort->_Material();
        ASSERT_NE(m, nullptr);
        // The still frame of a game is drawn with no strength at all.
        EXPECT_EQ(m->GetFloat("_DistortStrength"), c.rests ? 0 : distort->DistortStrength) << c.roundOrder;
    }
    gc->IsGaming = false;
    engine::DrawList list;
    engine::Graphics::BuildFrame(list);
    EXPECT_FALSE(distort->isGaming());
    EXPECT_EQ(distort->_Material()->GetFloat("_DistortStrength"), distort->DistortStrength);
}

TEST_F(WaterEffectsTest, CausticFramesStartAtOneAfterTheirTimeAndWrapAfter59) {
    engine::GameObject* go = engine::GameObject::Create("Floor");
    auto* w = go->AddComponent<WaterCauticsPostEffect>();
    for (int i = 0; i < 60; ++i) w->CauticsTexs.push_back(engine::Texture::Create(1, 1));
    auto shown = [&] {
        const engine::Texture* t = w->material().GetTexture("_CauticsTexBottom");
        for (size_t i = 0; i < w->CauticsTexs.size(); ++i)
            if (w->CauticsTexs[i].get() == t) return static_cast<int>(i);
        return -1;
    };
    Frames(6, 0.02);  // 0.12 s, but the frame that passes 0.11 s only counts it
    EXPECT_EQ(shown(), -1);
    Frames(1, 0.02);
    EXPECT_EQ(shown(), 1);
    // The first long frame only counts its time; then one frame a change, 2 ... 59, then 0.
    for (int i = 0; i < 59; ++i) Frames(1, 0.2);
    EXPECT_EQ(shown(), 59);
    Frames(1, 0.2);
    EXPECT_EQ(shown(), 0);
    Frames(1, 0.2);
    EXPECT_EQ(shown(), 1);
}

TEST_F(WaterEffectsTest, SurfaceCausticsFollowTheirWaterLevel) {
    engine::GameObject* surface = engine::GameObject::Create("Surface");
    surface->transform()->setPosition({0, 3, 0});
    engine::GameObject* go = engine::GameObject::Create("Light", surface);
    auto* c = go->AddComponent<Caustics>();
    c->fps = 10;
    c->maxCausticDepth = 4;
    for (int i = 0; i < 3; ++i) c->frames.push_back(engine::Texture::Create(1, 1));
    Frames(1);
    EXPECT_EQ(c->material().GetTexture("_Texture"), c->frames[0].get());
    EXPECT_FLOAT_EQ(c->material().GetFloat("_WaterLevel"), 3);
    EXPECT_FLOAT_EQ(c->material().GetFloat("_DepthFade"), -1);
    Seconds(0.25);  // two more frames at 10 a second
    EXPECT_EQ(c->material().GetTexture("_Texture"), c->frames[2].get());
    surface->transform()->setPosition({0, 5, 0});
    Frames(1);
    EXPECT_FLOAT_EQ(c->waterLevel, 5);
    EXPECT_FLOAT_EQ(c->material().GetFloat("_DepthFade"), 1);
    c->overrideWaterLevel = true;
    c->waterLevel = 2;
    Frames(1);
    EXPECT_FLOAT_EQ(c->material().GetFloat("_WaterLevel"), 2);
}

// The engine as it is with a renderer that fills pixels on the CPU, then as before.
// Frames stepped from here on build no draw list: the tests build the ones they look at.
class InSoftware {
public:
    explicit InSoftware(bool on) : mWas(engine::Graphics::drawsInSoftware) {
        engine::Engine::Get().Init(engine::EngineConfig{.headless = true});
        engine::Graphics::drawsInSoftware = on;
    }
    ~InSoftware() { engine::Graphics::drawsInSoftware = mWas; }

private:
    bool mWas;
};

// Whether a frame's list draws with a texture, and into a target of that size.
bool DrawsWith(const engine::DrawList& list, const engine::Texture* texture) {
    return std::any_of(list.commands().begin(), list.commands().end(), [&](const engine::DrawCommand& c) {
        return c.kind == engine::DrawCommand::Kind::Geometry && c.texture == texture;
    });
}
bool DrawsInto(const engine::DrawList& list, int w, int h) {
    return std::any_of(list.commands().begin(), list.commands().end(), [&](const engine::DrawCommand& c) {
        return c.kind == engine::DrawCommand::Kind::SetTarget && c.target && c.target->width() == w &&
               c.target->height() == h;
    });
}

TEST_F(WaterEffectsTest, InSoftwareTheWaterIsComposedOnlyWhenSomethingInItChanges) {
    InSoftware software(true);
    auto* backdrop = gc->bgCamera->gameObject()->GetComponent<WaterBackdrop>();
    ASSERT_NE(backdrop, nullptr);
    auto* plane = gc->bgCamera->gameObject()->GetComponent<engine::MeshRenderer>();
    auto* floor = gc->bgCamera->gameObject()->FindChild("Caustics")->GetComponent<engine::MeshRenderer>();
    auto picture = engine::Texture::Create(4, 8);
    plane->texture = picture;
    Frames(1);
    EXPECT_FALSE(plane->enabled());  // drawn by the backdrop now
    EXPECT_FALSE(floor->enabled());
    engine::DrawList list;
    engine::Graphics::BuildFrame(list);
    EXPECT_TRUE(DrawsWith(list, picture.get()));
    const int composed = backdrop->composed();
    engine::Graphics::BuildFrame(list);  // the floor under the next caustic frame is drawn ahead
    engine::Graphics::BuildFrame(list);  // nothing moved: the kept picture is copied
    EXPECT_EQ(backdrop->composed(), composed);
    EXPECT_FALSE(DrawsWith(list, picture.get()));
    EXPECT_FALSE(DrawsInto(list, 1080, 1920));  // and the distortion left out of the camera's chain

    struct Case {
        const char* change;
        std::function<void()> make;
    } cases[] = {
        {"the water's next beat", [] { Seconds(0.12); }},
        {"a zoom grows the plane",
         [&] {
             plane->transform()->setLocalScale({1, 2, 1});
         }},
        {"another tank's picture", [&] { plane->texture = engine::Texture::Create(4, 8); }},
        {"a dark floor dims the light", [&] { floor->color.a *= 0.5f; }},
        {"the distortion switched off", [&] { distort->setEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        const int before = backdrop->composed();
        c.make();
        engine::Graphics::BuildFrame(list);
        EXPECT_EQ(backdrop->composed(), before + 1);
        engine::Graphics::BuildFrame(list);
        EXPECT_EQ(backdrop->composed(), before + 1);
    }
    // Under the cards from the second level on the water rests: time passes, nothing is drawn again.
    distort->setEnabled(true);
    PlayCards(2);
    engine::Graphics::BuildFrame(list);
    const int resting = backdrop->composed();
    Seconds(0.5);
    engine::Graphics::BuildFrame(list);
    EXPECT_EQ(backdrop->composed(), resting);
}

// How many triangle corners a frame's list draws into render targets of that size.
size_t CornersInto(const engine::DrawList& list, int w, int h) {
    size_t n = 0;
    bool into = false;
    for (const engine::DrawCommand& c : list.commands()) {
        if (c.kind == engine::DrawCommand::Kind::SetTarget)
            into = c.target && c.target->width() == w && c.target->height() == h;
        else if (c.kind == engine::DrawCommand::Kind::Geometry && into)
            n += c.indexCount;
    }
    return n;
}

TEST_F(WaterEffectsTest, InSoftwareTheNextBeatIsDrawnAheadInSharesSoABeatOnlySwapsItIn) {
    InSoftware software(true);
    auto* backdrop = gc->bgCamera->gameObject()->GetComponent<WaterBackdrop>();
    auto* light = gc->bgCamera->gameObject()->FindChild("Caustics")->GetComponent<WaterCauticsPostEffect>();
    ASSERT_NE(light, nullptr);
    light->CauticsTexs.clear();
    for (int i = 0; i < 4; ++i) light->CauticsTexs.push_back(engine::Texture::Create(4, 4));
    engine::DrawList list;
    int beats = 0;
    std::vector<size_t> shares;  // what each quiet frame since the last beat drew ahead
    for (int frame = 0; frame < 60; ++frame) {
        const auto next = light->nextFrame();
        const int composed = backdrop->composed(), drawnAhead = backdrop->composedAhead();
        Frames(1);
        engine::Graphics::BuildFrame(list);
        const size_t ahead = CornersInto(list, 1080, 1920);
        if (frame < 10) continue;  // the first pictures are composed whole
        if (backdrop->composed() == composed) {
            shares.push_back(ahead);
            continue;
        }
        ++beats;
        // The plane, the floor under its new frame and the distortion were all drawn before.
        EXPECT_EQ(backdrop->composedAhead(), drawnAhead + 1);
        EXPECT_EQ(ahead, 0u);
        EXPECT_FALSE(DrawsWith(list, next.get()));
        if (beats > 1) {
            // Over several quiet frames, none of them drawing most of it.
            size_t total = 0, most = 0, frames = 0;
            for (size_t n : shares) total += n, most = std::max(most, n), frames += n > 0;
            EXPECT_GE(frames, 3u);
            EXPECT_LE(most * 2, total);
        }
        shares.clear();
    }
    EXPECT_GE(beats, 6);
}

// A window's loop rests until something asks for a frame, and a frame whose picture changed asks
// for the next: so the next beat is drawn ahead only on frames that come anyway, or it would keep
// a still dialog drawing every frame.
TEST_F(WaterEffectsTest, InSoftwareDrawingAheadNeverKeepsARestingLoopAwake) {
    InSoftware software(true);
    engine::EngineConfig window;  // not headless: the loop may rest
    window.windowWidth = 1080;
    window.windowHeight = 1920;
    ASSERT_TRUE(engine::Engine::Get().Init(window, std::make_unique<engine::CountingHeadlessBackend>()));
    auto* backdrop = gc->bgCamera->gameObject()->GetComponent<WaterBackdrop>();
    engine::DrawList list;
    size_t asked = 0;
    int resting = 0;
    for (int frame = 0; frame < 60; ++frame) {
        const int composed = backdrop->composed();
        Frames(1);
        if (frame % 2 == 0) engine::Engine::Get().RequestFrame();  // something else wants a frame
        // The water itself asks for the frame of its beat.
        const bool comes = engine::Engine::Get().SecondsUntilDue() <= 1.0 / 60;
        engine::Graphics::BuildFrame(list);
        if (frame < 10 || backdrop->composed() != composed) continue;
        const size_t ahead = CornersInto(list, 1080, 1920);
        if (comes) {
            asked += ahead;
        } else {
            ++resting;
            EXPECT_EQ(ahead, 0u) << "frame " << frame;
        }
    }
    EXPECT_GE(resting, 10);
    EXPECT_GT(asked, 0u);
}

// A beat that follows another shows the time it was due, the last one's plus a step, rather than
// the frame's it lands on (less than a frame later): so its picture is known a beat ahead. A beat
// after a still spell shows its own time.
TEST_F(WaterEffectsTest, ABeatShowsTheTimeItWasDueSoItsPictureIsKnownAhead) {
    auto* light = gc->bgCamera->gameObject()->FindChild("Caustics")->GetComponent<WaterCauticsPostEffect>();
    ASSERT_NE(light, nullptr);
    auto beat = [&] {
        for (int i = 0; i < 30; ++i) {
            const int index = light->index();
            Frames(1);
            if (light->index() != index) return true;
        }
        return false;
    };
    ASSERT_TRUE(beat());
    double last = engine::Time::time(), shown = 0, due = 0;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(WaterBeat::Next(&due));
        EXPECT_DOUBLE_EQ(due, last + DistortPostEffect::kStepSeconds);
        ASSERT_TRUE(beat());
        ASSERT_TRUE(WaterBeat::Recent(&shown));
        EXPECT_DOUBLE_EQ(shown, due);
        EXPECT_FLOAT_EQ(DistortPostEffect::SteppedTime(), static_cast<float>(due));
        EXPECT_LE(shown, engine::Time::time());
        EXPECT_GT(shown, engine::Time::time() - 1.0 / 60);
        last = engine::Time::time();
    }
    light->setEnabled(false);
    Seconds(1.5);
    EXPECT_FALSE(WaterBeat::Next(&due));
    light->setEnabled(true);
    ASSERT_TRUE(beat());
    ASSERT_TRUE(WaterBeat::Recent(&shown));
    EXPECT_DOUBLE_EQ(shown, engine::Time::time());
}

// Where a texture's triangles lie in a frame's list: the middle of their corners.
engine::Vec2 MiddleOf(const engine::DrawList& list, const engine::Texture* texture) {
    engine::Vec2 sum{};
    int n = 0;
    for (const engine::DrawCommand& c : list.commands())
        if (c.kind == engine::DrawCommand::Kind::Geometry && c.texture == texture)
            for (uint32_t i = 0; i < c.vertexCount; ++i, ++n)
                sum = sum + engine::Vec2{list.vertices()[c.firstVertex + i].x,
                                         list.vertices()[c.firstVertex + i].y};
    return n ? engine::Vec2{sum.x / n, sum.y / n} : sum;
}

// The blur shrinks the tank to a height of 512 before it blurs, so in software the camera draws it
// at that size in the first place (a fish in the middle of the screen lands in the middle of the
// shrunk picture): the rows it would throw away are never drawn. On a GPU it draws at full size.
TEST_F(WaterEffectsTest, TheBlurredTankIsKeptBetweenBeatsInSoftwareOnly) {
    auto* fish = engine::GameObject::Create("Fish")->AddComponent<engine::MeshRenderer>();
    fish->mesh = engine::Mesh::Strip(1, 1, 1);
    fish->texture = engine::Texture::Create(4, 4);
    engine::Vec2 small{}, whole{};  // where the fish is drawn
    for (bool software : {true, false}) {
        SCOPED_TRACE(software ? "software" : "GPU");
        InSoftware mode(software);
        Frames(1);
        gc->ShowGaussianBlur();
        engine::DrawList list;
        engine::Graphics::BuildFrame(list);
        EXPECT_TRUE(DrawsInto(list, 288, 512));
        EXPECT_TRUE(DrawsWith(list, fish->texture.get()));
        (software ? small : whole) = MiddleOf(list, fish->texture.get());
        // The next frame of the same beat: in software the kept picture, nothing of the tank drawn.
        engine::Graphics::BuildFrame(list);
        EXPECT_EQ(DrawsInto(list, 288, 512), !software);
        EXPECT_EQ(DrawsWith(list, fish->texture.get()), !software);
        Seconds(0.12);
        engine::Graphics::BuildFrame(list);
        EXPECT_TRUE(DrawsInto(list, 288, 512));
        gc->HideGaussianBlur();
    }
    EXPECT_GT(whole.x, 100);
    EXPECT_NEAR(small.x, whole.x * 512 / 1920, 1);
    EXPECT_NEAR(small.y, whole.y * 512 / 1920, 1);
}

class WipeTest : public AquariumTest {
protected:
    ScreenClearPostEffect* MakeOverlay(int brushW, int brushH) {
        engine::GameObject* go = engine::GameObject::Create("Fog");
        go->AddComponent<engine::RawImage>();
        auto* wipe = go->AddComponent<ScreenClearPostEffect>();
        auto brush = engine::Texture::Create(brushW, brushH);
        brush->Fill({1, 1, 1, 0.5f});
        wipe->mTargetTexture = brush;
        Frames(1);
        return wipe;
    }
};

TEST_F(WipeTest, ARubClearsItsBlockOnceAndUploadsOnlyThatBlock) {
    ScreenClearPostEffect* wipe = MakeOverlay(64, 32);
    const auto& mask = wipe->mask();
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->GetPixel(0, 0).a, 1);
    wipe->SetTexture({0, 0});  // the screen's corner: the block stays inside the mask
    EXPECT_EQ(wipe->clearedCount(), 64 * 32);
    EXPECT_LT(mask->GetPixel(0, 0).a, 1);
    EXPECT_EQ(mask->GetPixel(64, 32).a, 1);
    const auto& dirty = mask->dirtyRect();
    EXPECT_EQ(dirty.x, 0);
    EXPECT_EQ(dirty.y, 1024 - 32);  // rows from the top
    EXPECT_EQ(dirty.width, 64);
    EXPECT_EQ(dirty.height, 32);
    wipe->SetTexture({0, 0});  // the same spot again: darker, not counted again
    EXPECT_EQ(wipe->clearedCount(), 64 * 32);
    EXPECT_NEAR(mask->GetPixel(0, 0).a, 0.25f, 0.01f);
    // The far corner (1080 x 1920 screen): clamped to the mask's top right.
    wipe->SetTexture({1080, 1920});
    EXPECT_LT(mask->GetPixel(1023, 1023).a, 1);
    EXPECT_EQ(wipe->clearedCount(), 2 * 64 * 32);
}

TEST_F(WipeTest, ABrushLargerThanTheMaskIsScaledAndThirtyPercentClearsTheOverlay) {
    ScreenClearPostEffect* wipe = nullptr;
    {
        enginetest::LogCapture log;
        wipe = MakeOverlay(2048, 1200);
        EXPECT_TRUE(std::any_of(log.lines().begin(), log.lines().end(), [](const std::string& l) {
            return l.find("larger than the mask") != l.npos;
        }));
    }
    EXPECT_EQ(wipe->brushWidth(), 1024);
    EXPECT_EQ(wipe->brushHeight(), 600);
    wipe->SetTexture({540, 960});  // 614,400 pixels: past 30 %, the overlay goes
    Frames(1);
    EXPECT_EQ(engine::GameObject::Find("Fog"), nullptr);
}

// Draws a picture of its own through the distortion's shader, whatever the camera saw.
class DistortPicture : public engine::ImageEffect {
public:
    std::shared_ptr<engine::Texture> picture;
    std::unique_ptr<EffectMaterial> material;
    void OnRenderImage(engine::EffectContext& ctx, engine::Texture*, engine::Texture* destination) override {
        BlitThrough(ctx, picture.get(), destination, material.get());
    }
};

class DistortDrawTest : public ::testing::Test {
protected:
    void TearDown() override {
        engine::Scene::Current().Clear();
        engine::Engine::Get().Init(engine::EngineConfig{.headless = true});
    }
};

// A straight edge through noise that rises steadily across the image comes out as a straight
// slope: the picture bends, and no column of it jumps away from its neighbour.
TEST_F(DistortDrawTest, AStraightEdgeStaysUnbroken) {
    constexpr int kW = 240, kH = 400;
    engine::EngineConfig config;
    config.windowWidth = kW;
    config.windowHeight = kH;
    auto b = std::make_unique<engine::SdlBackend>(engine::SdlBackend::Mode::Surface);
    engine::SdlBackend* backend = b.get();
    ASSERT_TRUE(engine::Engine::Get().Init(config, std::move(b)));
    RegisterWaterShaders();
    auto picture = engine::Texture::Create(kW, kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            picture->SetPixel(x, y, y < kH / 2 ? engine::Color::Black() : engine::Color::White());
    picture->Apply();
    auto noise = engine::Texture::Create(16, 1);
    for (int x = 0; x < 16; ++x) noise->SetPixel(x, 0, {0.5f, (x + 0.5f) / 16, 0.5f, 1});
    noise->Apply();
    engine::GameObject* go = engine::GameObject::Create("Camera");
    go->AddComponent<engine::Camera>();
    auto* effect = go->AddComponent<DistortPicture>();
    effect->picture = picture;
    effect->material = PostEffectBase::GenerateMaterial(EffectShader::Find("Tidemoor/Distort"));
    ASSERT_NE(effect->material, nullptr);
    effect->material->SetTexture("_NoiseTex", noise);
    effect->material->SetFloat("_DistortStrength", 0.05f);
    effect->material->SetFloat("_DistortTimeFactor", 0);
    engine::Engine::Get().StepFrame(1.0 / 60);
    // The first white row of each column, away from the edges where the noise wraps.
    auto edgeAt = [&](int x) {
        uint8_t px[4];
        for (int y = 0; y < kH; ++y)
            if (backend->ReadPixel(x, y, px) && px[0] > 128) return y;
        return -1;
    };
    const int from = kW / 8, to = kW - kW / 8;
    int last = edgeAt(from);
    for (int x = from + 1; x < to; ++x) {
        const int y = edgeAt(x);
        ASSERT_LE(std::abs(y - last), 1) << "column " << x;
        last = y;
    }
    EXPECT_GT(std::abs(edgeAt(to) - edgeAt(from)), 10);  // and it did bend
}

}  // namespace
