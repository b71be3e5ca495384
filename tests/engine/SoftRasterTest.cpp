// Our triangle filler against SDL's own: the same draw lists played both ways through the
// software renderer, into the window (RGB888), the memory surface (ARGB8888) and render
// targets, must give the same pixels.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Paths.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/Texture.h"
#include "engine/sdl/SdlBackend.h"

using namespace engine;

namespace engine {
// GoogleTest finds this by argument-dependent lookup when it prints a test's parameter, so it has
// to be declared in the namespace that holds SdlBackend.
void PrintTo(SdlBackend::Mode mode, std::ostream* os);
}

namespace {

DrawVertex V(float x, float y, float u, float v, std::array<uint8_t, 4> c = {255, 255, 255, 255}) {
    return {x, y, c[0], c[1], c[2], c[3], u, v};
}

// A picture with every channel varying, alpha from clear to full, and a hard border.
std::shared_ptr<Texture> Pattern(int w, int h, bool opaque) {
    auto t = Texture::Create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Steps through 0, 0.1 and so on up to 1: x 2, y 1 gives 17 % 11 = 6, so alpha 0.6.
            // Neighbours differ, so a sample taken from the wrong texel tends to show in the
            // blended result.
            const float a = opaque ? 1.0f : ((x * 7 + y * 3) % 11) / 10.0f;
            const bool border = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            t->SetPixel(x, y,
                        border ? Color{1, 1, 0, 1}
                               : Color{(x * 37 % 256) / 255.0f, (y * 53 % 256) / 255.0f,
                                       ((x + y) * 29 % 256) / 255.0f, a});
        }
    t->Apply();
    return t;
}

// Starts the engine on a real SDL backend in the mode given by the test parameter, and offers the
// helpers that play one draw list through either filler and compare the frames.
class SoftRasterTest : public ::testing::TestWithParam<SdlBackend::Mode> {
protected:
    void SetUp() override {
        Application::ResetStateForTest();
        // Backdrop's corners and the column arithmetic in the unblended copies test are written
        // for this 200 by 160 size, so change them together.
        config.windowWidth = 200;
        config.windowHeight = 160;
        config.screenshotPath = (std::filesystem::path(Paths::DataDir()) / "shot.png").string();
        auto b = std::make_unique<SdlBackend>(GetParam());
        // Taken before the move, which leaves b null. The engine owns the backend from then on,
        // and this pointer is only borrowed.
        backend = b.get();
        ASSERT_TRUE(Engine::Get().Init(config, std::move(b)));
        backdrop = Pattern(64, 48, true);
        picture = Pattern(37, 23, false);
    }
    // The engine is a single shared instance, so it is started again headless rather than left on
    // this test's window settings for whatever test runs next.
    void TearDown() override {
        Scene::Current().Clear();
        Engine::Get().Init(EngineConfig{.headless = true});
    }
    // A varied opaque backdrop (drawn as a copy) for the blends to land on.
    void Backdrop(DrawList& list) {
        const Vec2 pos[4] = {{0, 160}, {0, 0}, {200, 0}, {200, 160}};
        const Vec2 uv[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
        // Goes back to the screen, which matters when the list was last drawing into a render
        // target, as in the soup test.
        list.SetTarget(nullptr);
        list.ClearTarget({0.2f, 0.3f, 0.4f, 1});
        list.AddQuad(backdrop.get(), pos, uv, Color::White(), BlendMode::Opaque);
    }
    // Draws the list with the chosen filler and reads the frame back row by row, so pixel (x, y)
    // is at y * width + x. The filler has to be chosen before Execute, and it stays chosen until
    // the next Play.
    std::vector<std::array<uint8_t, 4>> Play(const DrawList& list, bool own) {
        backend->UseOwnFiller(own);
        backend->Execute(list);
        backend->Present();
        std::vector<std::array<uint8_t, 4>> out;
        for (int y = 0; y < Screen::height(); ++y)
            for (int x = 0; x < Screen::width(); ++x) {
                std::array<uint8_t, 4> px{};
                backend->ReadPixel(x, y, px.data());
                out.push_back(px);
            }
        return out;
    }
    // Pixels that differ between the two fillers, and how many there are.
    void ExpectSame(const DrawList& list, const std::string& name) {
        // The same list is played twice, so it must set up everything it draws on. Each list here
        // starts by clearing its targets, and nothing from the first run shows in the second.
        const auto sdl = Play(list, false), own = Play(list, true);
        int differ = 0, first = -1;
        for (size_t i = 0; i < sdl.size(); ++i)
            if (sdl[i] != own[i]) {
                // Keeps the index of the first difference, which the message turns back into a
                // position: 1234 on a 200 wide screen is x 34, y 6.
                if (first < 0) first = static_cast<int>(i);
                ++differ;
            }
        EXPECT_EQ(differ, 0) << name << ": first at x " << first % Screen::width() << ", y "
                             << first / Screen::width();
        // The case drew something.
        const auto bare = [&] {
            // Two fillers that both dropped the batch would agree with each other. Comparing with
            // a frame of the backdrop alone makes such a case fail.
            DrawList b;
            Backdrop(b);
            return Play(b, true);
        }();
        EXPECT_NE(bare, own) << name << " drew nothing";
    }
    EngineConfig config;
    SdlBackend* backend = nullptr;
    std::shared_ptr<Texture> backdrop, picture;
};

// One batch to play over the backdrop. The defaults give a textured alpha blend without a clip, so
// a case names only what it changes.
struct Case {
    const char* name;
    std::vector<DrawVertex> triangles;
    BlendMode blend = BlendMode::Alpha;
    bool textured = true;
    std::optional<PixelRect> clip;
};

TEST_P(SoftRasterTest, TrianglesFillAsSdlFillsThem) {
    const std::array<uint8_t, 4> tint{200, 120, 60, 180};
    // Two triangles sharing the diagonal from (20.3, 10.7) to (170.5, 140.1). With a translucent
    // picture, a pixel on that edge that is filled twice or missed changes the result. The
    // fractional corners keep the edges off whole pixels.
    const std::vector<DrawVertex> quad = {V(20.3f, 10.7f, 0, 0),   V(150.9f, 30.2f, 1, 0),
                                          V(170.5f, 140.1f, 1, 1), V(20.3f, 10.7f, 0, 0),
                                          V(170.5f, 140.1f, 1, 1), V(35.6f, 120.4f, 0, 1)};
    auto withBlend = [&](const char* name, BlendMode blend) { return Case{name, quad, blend}; };
    const std::vector<Case> cases = {
        withBlend("alpha, two triangles sharing an edge", BlendMode::Alpha),
        withBlend("additive", BlendMode::Additive),
        withBlend("multiply", BlendMode::Multiply),
        withBlend("opaque", BlendMode::Opaque),
        {"a sliver under a pixel wide",
         {V(50.2f, 5.1f, 0.1f, 0.2f), V(50.9f, 150.3f, 0.9f, 0.8f), V(51.1f, 150.0f, 0.95f, 0.85f)}},
        {"a sliver lying down",
         {V(3.5f, 80.2f, 0, 0.5f), V(195.0f, 80.9f, 1, 0.5f), V(195.0f, 81.3f, 1, 0.6f)}},
        {"anticlockwise, magnified to the border texels",
         {V(10, 10, 0, 0), V(10, 150, 0, 1), V(190, 150, 1, 1)},
         BlendMode::Opaque},
        {"one colour, modulated",
         {V(30, 20, 0.1f, 0.1f, tint), V(180, 60, 0.9f, 0.3f, tint), V(60, 150, 0.4f, 0.9f, tint)}},
        {"colours across the corners",
         {V(30, 20, 0.1f, 0.1f, {255, 0, 0, 255}), V(180, 60, 0.9f, 0.3f, {0, 255, 0, 128}),
          V(60, 150, 0.4f, 0.9f, {0, 0, 255, 10})}},
        {"colours across the corners, added",
         {V(30, 20, 0.1f, 0.1f, {255, 0, 0, 255}), V(180, 60, 0.9f, 0.3f, {0, 255, 0, 128}),
          V(60, 150, 0.4f, 0.9f, {0, 0, 255, 10})},
         BlendMode::Additive},
        {"untextured, translucent",
         {V(10, 10, 0, 0, tint), V(190, 40, 0, 0, tint), V(100, 155, 0, 0, tint)},
         BlendMode::Alpha,
         false},
        {"past every side of the target",
         {V(-40.5f, -30.2f, 0, 0), V(260.7f, 20.1f, 1, 0.2f), V(90.3f, 230.8f, 0.5f, 1)}},
        {"clipped", quad, BlendMode::Alpha, true, PixelRect{40, 30, 70, 50}},
    };
    for (const Case& c : cases) {
        DrawList list;
        Backdrop(list);
        // Set after the backdrop, so the backdrop still covers the whole screen and a pixel drawn
        // outside the clip shows up as a difference.
        list.SetClip(c.clip);
        // The corners are already listed triangle by triangle, so the indices just count up: 0 to
        // 5 for the quad.
        std::vector<uint32_t> idx(c.triangles.size());
        for (size_t i = 0; i < idx.size(); ++i) idx[i] = static_cast<uint32_t>(i);
        list.AddTriangles(c.textured ? picture.get() : nullptr, c.triangles.data(), c.triangles.size(),
                          idx.data(), idx.size(), c.blend);
        ExpectSame(list, c.name);
    }
}

// SDL refuses a whole batch when one texture coordinate strays outside 0..1 (a hair past the
// edge, from rounding) and draws none of it; ours draws such a corner at the edge texel.
TEST_P(SoftRasterTest, ATextureCoordinateAHairPastTheEdgeDrawsAtTheEdge) {
    auto draw = [&](float edge, bool own) {
        DrawList list;
        Backdrop(list);
        // The edge value is u at the second corner and v at the third, so both axes are tried. On
        // the 37 texel wide picture, 1.00001 is about 0.0004 of a texel too far.
        const DrawVertex v[3] = {V(20, 20, 0, 0), V(180, 30, edge, 0.2f), V(60, 150, 0.5f, edge)};
        const uint32_t idx[3] = {0, 1, 2};
        list.AddTriangles(picture.get(), v, 3, idx, 3, BlendMode::Alpha);
        return Play(list, own);
    };
    // Our filler with the stray coordinate is held against SDL's with exactly 1, because SDL would
    // draw nothing for the stray one.
    EXPECT_EQ(draw(1.00001f, true), draw(1.0f, false));
}

// A batch of an opaque picture may mix upright quads, copied unblended, with tilted ones; a
// translucent tilted quad between two copies is still blended, by either filler (it was drawn
// with the unblended mode the copy before it left on the texture).
TEST_P(SoftRasterTest, ATranslucentQuadBetweenUnblendedCopiesOfItsBatchIsBlended) {
    auto opaque = Pattern(16, 16, true);
    auto draw = [&](bool withCopies, bool own) {
        std::vector<DrawVertex> v;
        std::vector<uint32_t> idx;
        auto quad = [&](DrawVertex p, DrawVertex q, DrawVertex r, DrawVertex s) {
            // Read before the corners are added, so it is the index of the quad's first corner.
            // The second quad starts at 4 and gets 4, 5, 6, 4, 6, 7.
            const auto at = static_cast<uint32_t>(v.size());
            v.insert(v.end(), {p, q, r, s});
            idx.insert(idx.end(), {at, at + 1, at + 2, at, at + 2, at + 3});
        };
        auto upright = [&](float y) {
            quad(V(150, y, 0, 0), V(150, y + 40, 0, 1), V(190, y + 40, 1, 1), V(190, y, 1, 0));
        };
        const std::array<uint8_t, 4> half{255, 255, 255, 128};
        if (withCopies) upright(10);
        // Stays between x 20 and 130, clear of the copies at 150 to 190, so cutting their columns
        // away loses nothing of it.
        quad(V(20, 30, 0, 0, half), V(40, 130, 0, 1, half), V(130, 120, 1, 1, half), V(110, 20, 1, 0, half));
        if (withCopies) upright(100);
        DrawList list;
        Backdrop(list);
        list.AddTriangles(opaque.get(), v.data(), v.size(), idx.data(), idx.size(), BlendMode::Alpha);
        auto frame = Play(list, own);
        // Earlier rows are already cut to 140 pixels, so row y now starts at y * 140 and its last
        // 60 pixels at (y + 1) * 140. For row 1 that removes 280 to 339, and 140 by 160 pixels
        // remain at the end.
        for (int y = 0; y < Screen::height(); ++y)  // the copies' column left out
            frame.erase(frame.begin() + (y + 1) * 140, frame.begin() + (y + 1) * 140 + 60);
        return frame;
    };
    // Each filler is compared with itself, with and without the copies, so this holds or fails for
    // each one separately.
    for (bool own : {true, false}) EXPECT_EQ(draw(true, own), draw(false, own)) << (own ? "ours" : "SDL's");
}

// Many triangles of every kind at once, with render targets as destination and source.
TEST_P(SoftRasterTest, ATriangleSoupIntoTheScreenAndTargetsFillsAsSdlFillsIt) {
    // The seed is fixed, so a failing soup can be played again with the same build. The list is
    // built once and both fillers play that same list, so the comparison doesn't depend on which
    // numbers come out.
    std::mt19937 rng(11);
    // Positions reach 20 pixels past each side of the screen, and further past the smaller
    // targets, to exercise clipping. Texture coordinates stay within 0 to 1, since SDL would
    // refuse the batch otherwise.
    std::uniform_real_distribution<float> x(-20, 220), y(-20, 180), t(0, 1);
    std::uniform_int_distribution<int> byte(0, 255), kind(0, 3);
    auto soup = [&](DrawList& list, Texture* texture, int count) {
        for (int i = 0; i < count; ++i) {
            // Values 0 and 1 of four, so about half the triangles have one colour and the rest
            // differ at each corner. A separate draw from kind picks the blend below.
            const bool same = kind(rng) < 2;
            const std::array<uint8_t, 4> c0{static_cast<uint8_t>(byte(rng)), static_cast<uint8_t>(byte(rng)),
                                            static_cast<uint8_t>(byte(rng)), static_cast<uint8_t>(byte(rng))};
            DrawVertex v[3];
            for (auto& vertex : v) {
                const std::array<uint8_t, 4> c =
                    same ? c0
                         : std::array<uint8_t, 4>{
                               static_cast<uint8_t>(byte(rng)), static_cast<uint8_t>(byte(rng)),
                               static_cast<uint8_t>(byte(rng)), static_cast<uint8_t>(byte(rng))};
                vertex = V(x(rng), y(rng), t(rng), t(rng), c);
            }
            const uint32_t idx[3] = {0, 1, 2};
            list.AddTriangles(texture, v, 3, idx, 3, static_cast<BlendMode>(kind(rng)));
        }
    };
    auto target = Texture::CreateRenderTarget(120, 90, true);
    auto translucentTarget = Texture::CreateRenderTarget(120, 90, false);
    DrawList list;
    for (Texture* into : {target.get(), translucentTarget.get()}) {
        list.SetTarget(into);
        // The targets outlive a single Play, so without this clear the second filler would blend
        // onto what the first one left there.
        list.ClearTarget({0.5f, 0.1f, 0.7f, 0.6f});
        soup(list, picture.get(), 40);
    }
    // Switches from the targets to the screen before they are used as source pictures below.
    Backdrop(list);
    soup(list, picture.get(), 80);
    soup(list, nullptr, 20);
    // The targets drawn through warped triangles, as the water's grid draws its picture.
    soup(list, target.get(), 30);
    soup(list, translucentTarget.get(), 30);
    ExpectSame(list, "soup");
}

// Runs the four tests above once in each mode, eight in all.
INSTANTIATE_TEST_SUITE_P(Modes, SoftRasterTest,
                         ::testing::Values(SdlBackend::Mode::Window, SdlBackend::Mode::Surface));

}  // namespace
