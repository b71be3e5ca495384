// What a frame's draw list leaves out: triangles and clears hidden under opaque quads drawn
// later into the same target.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/DrawList.h"
#include "engine/Texture.h"

using namespace engine;

namespace {

constexpr int kW = 100, kH = 200;

// A quad from x0, y0 to x1, y1 in target pixels.
void Quad(DrawList& list, Texture* texture, float x0, float y0, float x1, float y1, float alpha = 1,
          BlendMode blend = BlendMode::Alpha) {
    const Vec2 pos[4] = {{x0, y1}, {x0, y0}, {x1, y0}, {x1, y1}};
    const Vec2 uv[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    list.AddQuad(texture, pos, uv, {0.2f, 0.4f, 0.6f, alpha}, blend);
}

// Triangles still drawn, batch by batch, and whether a clear is left.
std::vector<uint32_t> Drawn(const DrawList& list) {
    std::vector<uint32_t> out;
    for (const DrawCommand& c : list.commands())
        if (c.kind == DrawCommand::Kind::Geometry) out.push_back(c.indexCount / 3);
    return out;
}
bool Clears(const DrawList& list) {
    for (const DrawCommand& c : list.commands())
        if (c.kind == DrawCommand::Kind::Clear) return true;
    return false;
}

TEST(DrawListCull, WhatAnOpaqueQuadDrawnLaterHidesIsLeftOut) {
    auto opaque = Texture::Create(2, 2);
    opaque->Fill(Color::White());
    opaque->Apply();
    auto edged = Texture::Create(2, 2);  // one texel not quite opaque
    edged->Fill(Color::White());
    edged->SetPixel(1, 1, {1, 1, 1, 0.99f});
    edged->Apply();
    auto other = Texture::Create(2, 2);
    struct Case {
        const char* name;
        Texture* coverTexture;
        float coverAlpha;
        BlendMode coverBlend;
        float x0, y0, x1, y1;  // the cover
        bool hidden;
    } cases[] = {
        {"untextured full cover", nullptr, 1, BlendMode::Alpha, 0, 0, kW, kH, true},
        {"opaque texture", opaque.get(), 1, BlendMode::Alpha, 0, 0, kW, kH, true},
        {"drawn as opaque", other.get(), 1, BlendMode::Opaque, 0, 0, kW, kH, true},
        {"cover a shade translucent", nullptr, 0.99f, BlendMode::Alpha, 0, 0, kW, kH, false},
        {"texture with a translucent texel", edged.get(), 1, BlendMode::Alpha, 0, 0, kW, kH, false},
        {"additive cover", nullptr, 1, BlendMode::Additive, 0, 0, kW, kH, false},
        {"cover exactly the quad's pixels", nullptr, 1, BlendMode::Alpha, 10, 20, 30, 40, true},
        {"cover one pixel short", nullptr, 1, BlendMode::Alpha, 10, 20, 29, 40, false},
        // A cover from 10.6 paints pixel 10 on some rasterisers only.
        {"cover edge between pixels", nullptr, 1, BlendMode::Alpha, 10.6f, 20, 31, 40, false},
        {"cover edge between pixels, one pixel wider", nullptr, 1, BlendMode::Alpha, 8.6f, 19.4f, 31, 41,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawList list;
        list.SetTarget(nullptr);
        list.ClearTarget(Color::Black());
        Quad(list, other.get(), 10, 20, 30, 40);  // the quad that may be hidden
        Quad(list, c.coverTexture, c.x0, c.y0, c.x1, c.y1, c.coverAlpha, c.coverBlend);
        const int dropped = list.CullCovered(kW, kH);
        EXPECT_EQ(dropped, c.hidden ? 2 : 0);
        EXPECT_EQ(Drawn(list), (std::vector<uint32_t>{c.hidden ? 0u : 2u, 2u}));
        // Only a cover of the whole screen makes its clear pointless.
        EXPECT_EQ(Clears(list), !(c.hidden && c.x1 - c.x0 >= kW));
        EXPECT_EQ(list.drawCalls(), c.hidden ? 1 : 2);
    }
}

TEST(DrawListCull, OnlyWhatWentBeforeIntoTheSameTargetAndInsideTheClipIsHidden) {
    auto target = Texture::CreateRenderTarget(kW, kH);
    auto sprite = Texture::Create(2, 2);
    DrawList list;
    list.SetTarget(nullptr);
    Quad(list, sprite.get(), 10, 10, 20, 20);  // into the screen, before the target switch
    list.SetTarget(target.get());
    list.ClearTarget(Color::Clear());
    Quad(list, sprite.get(), 50, 50, 60, 60);  // under the clipped cover, outside its clip
    list.SetClip(PixelRect{0, 0, kW, 55});
    Quad(list, nullptr, 0, 0, kW, kH);  // the cover, clipped to the top 55 rows
    list.SetClip(std::nullopt);
    Quad(list, sprite.get(), 30, 30, 40, 40);  // drawn after the cover: on top of it
    list.SetTarget(nullptr);
    EXPECT_EQ(list.CullCovered(kW, kH), 0);
    EXPECT_EQ(Drawn(list), (std::vector<uint32_t>{2, 2, 2, 2}));
    EXPECT_TRUE(Clears(list));  // the clipped cover leaves rows of the target to the clear
}

TEST(DrawListCull, ASwitchToTheTargetAlreadySetAndAnOpaqueRenderTargetStillHide) {
    // The screen cleared, then a camera drawing into the screen copies its kept picture.
    auto picture = Texture::CreateRenderTarget(kW, kH, true);
    DrawList list;
    list.SetTarget(nullptr);
    list.ClearTarget(Color::Black());
    Quad(list, nullptr, 10, 10, 20, 20, 0.5f);
    list.SetTarget(nullptr);
    Quad(list, picture.get(), 0, 0, kW, kH);
    EXPECT_EQ(list.CullCovered(kW, kH), 2);
    EXPECT_EQ(Drawn(list), (std::vector<uint32_t>{0, 2}));
    EXPECT_FALSE(Clears(list));
}

TEST(DrawListCull, QuadsOfOneBatchHideEachOtherAndTheRestOfTheBatchStays) {
    // A window's touch mask and the felt in one untextured batch, a card on the felt.
    auto card = Texture::Create(2, 2);
    DrawList list;
    list.SetTarget(nullptr);
    list.ClearTarget(Color::Black());
    Quad(list, nullptr, 0, 0, kW, kH, 0.5f);  // the mask
    Quad(list, nullptr, 0, 0, kW, kH);        // the felt
    Quad(list, card.get(), 10, 10, 40, 60);
    ASSERT_EQ(Drawn(list), (std::vector<uint32_t>{4, 2}));
    EXPECT_EQ(list.CullCovered(kW, kH), 2);
    EXPECT_EQ(Drawn(list), (std::vector<uint32_t>{2, 2}));
    EXPECT_FALSE(Clears(list));
    // The felt's own quad is what remains of its batch.
    const DrawCommand& felt = list.commands()[1];
    for (uint32_t i = 0; i < felt.indexCount; ++i)
        EXPECT_EQ(list.vertices()[felt.firstVertex + list.indices()[felt.firstIndex + i]].a, 255);
}

TEST(DrawListCull, ATextureIsOpaqueUntilAWrittenPixelSaysOtherwise) {
    auto t = Texture::Create(3, 3);
    EXPECT_FALSE(t->isOpaque());  // blank: transparent black
    t->Fill(Color::White());
    t->Apply();
    EXPECT_TRUE(t->isOpaque());
    t->SetPixel(2, 0, {1, 1, 1, 0.5f});
    t->Apply();
    EXPECT_FALSE(t->isOpaque());
    auto a8 = Texture::Create(2, 1, TextureFormat::Alpha8);
    a8->Fill(Color::White());
    a8->Apply();
    EXPECT_TRUE(a8->isOpaque());
    EXPECT_FALSE(Texture::CreateRenderTarget(4, 4)->isOpaque());
}

}  // namespace
