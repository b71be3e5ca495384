#include "aquarium/WaterBackdrop.h"

#include <cstring>

#include "aquarium/DistortPostEffect.h"
#include "aquarium/GameController.h"
#include "aquarium/WaterCauticsPostEffect.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Mesh.h"
#include "engine/Texture.h"

using engine::Texture;
using engine::Vec2;

namespace {

DistortPostEffect* Distortion() {
    auto* gc = GameController::Peek();
    DistortPostEffect* d = gc ? gc->distortPostEffect : nullptr;
    return d && d->isActiveAndEnabled() ? d : nullptr;
}

// A kept target of the size, made again when the size changes.
Texture* Kept(std::shared_ptr<Texture>& t, int w, int h) {
    if (!t || t->width() != w || t->height() != h) t = Texture::CreateRenderTarget(w, h, true);
    return t.get();
}

}  // namespace

bool WaterBackdrop::Layer::operator==(const Layer& o) const {
    return vertices.size() == o.vertices.size() &&
           std::memcmp(vertices.data(), o.vertices.data(), vertices.size() * sizeof(engine::DrawVertex)) ==
               0 &&
           textures == o.textures && clear == o.clear;
}

bool WaterBackdrop::Carries() {
    return engine::Graphics::drawsInSoftware && sCurrent && sCurrent->isActiveAndEnabled();
}

void WaterBackdrop::Awake() {
    // Under the plane (-100) and its floor (-99).
    setSortingOrder(-101);
}

void WaterBackdrop::OnEnable() {
    sCurrent = this;
}

void WaterBackdrop::OnDisable() {
    if (sCurrent == this) sCurrent = nullptr;
    Hand(false);
    mLayer.reset();
    mPicture.reset();
    mNextLayer.reset();
    mHasNext = false;
    mShown = nullptr;
    mLook = {};
}

void WaterBackdrop::FindLayers() {
    if (!mPlane) mPlane = gameObject()->GetComponent<engine::MeshRenderer>();
    if (!mFloor)
        if (engine::GameObject* floor = gameObject()->FindChild("Caustics"))
            mFloor = floor->GetComponent<engine::MeshRenderer>();
    if (!mLight && mFloor) mLight = mFloor->gameObject()->GetComponent<WaterCauticsPostEffect>();
}

// The plane and its floor draw themselves, or are drawn here.
void WaterBackdrop::Hand(bool toBackdrop) {
    FindLayers();
    for (engine::MeshRenderer* r : {mPlane, mFloor})
        if (r && r->enabled() == toBackdrop) r->setEnabled(!toBackdrop);
}

void WaterBackdrop::LateUpdate() {
    Hand(Carries());
}

WaterBackdrop::Layer WaterBackdrop::LayerNow(engine::RenderContext& ctx) {
    Layer layer;
    mProbe.Reset();
    engine::RenderContext probe{&mProbe, ctx.projection, ctx.alpha, false};
    for (engine::MeshRenderer* r : {mPlane, mFloor})
        if (r && r->gameObject()->activeInHierarchy()) r->Draw(probe);
    layer.vertices = mProbe.vertices();
    for (const engine::DrawCommand& c : mProbe.commands())
        if (c.kind == engine::DrawCommand::Kind::Geometry)
            layer.textures.emplace_back(c.texture, c.texture ? c.texture->version() : 0);
    const engine::Camera* cam = GameController::Peek() ? GameController::Peek()->mainCamera : nullptr;
    const engine::Color bg = cam ? cam->backgroundColor : engine::Color::Black();
    layer.clear = {bg.r, bg.g, bg.b};
    return layer;
}

WaterBackdrop::Look WaterBackdrop::LookNow(engine::RenderContext& ctx, Vec2 size) {
    Look look;
    look.layer = LayerNow(ctx);
    look.water = {size.x, size.y};
    if (DistortPostEffect* d = Distortion()) {
        // At rest the picture stands still whatever the time.
        const bool rests = WaterRestsForTheCards();
        look.water.insert(look.water.end(),
                          {1, rests ? 1.0f : 0.0f, rests ? 0 : DistortPostEffect::SteppedTime(),
                           d->DistortStrength, d->DistortTimeFactor});
        look.noise = {d->NoiseTexture.get(), d->NoiseTexture ? d->NoiseTexture->version() : 0};
    }
    return look;
}

// The plane and its floor as they draw now, over the camera's background.
void WaterBackdrop::DrawLayer(engine::RenderContext& ctx, Texture* into) {
    ctx.list->SetTarget(into);
    const Layer& layer = into == mNextLayer.get() ? mNextLook : mLook.layer;
    ctx.list->ClearTarget({layer.clear[0], layer.clear[1], layer.clear[2], 1});
    for (engine::MeshRenderer* r : {mPlane, mFloor})
        if (r && r->gameObject()->activeInHierarchy()) r->Draw(ctx);
}

// The layer of the next caustic frame, drawn on a frame that draws nothing else of the water.
void WaterBackdrop::DrawAhead(engine::RenderContext& ctx, int w, int h) {
    if (mHasNext || !mFloor || !mLight || !mLight->isActiveAndEnabled() || WaterRestsForTheCards()) return;
    std::shared_ptr<Texture> next = mLight->nextFrame();
    if (!next || next == mFloor->texture) return;
    std::shared_ptr<Texture> now = mFloor->texture;
    mFloor->texture = next;
    mNextLook = LayerNow(ctx);
    DrawLayer(ctx, Kept(mNextLayer, w, h));
    mFloor->texture = now;
    mHasNext = true;
}

void WaterBackdrop::Draw(engine::RenderContext& ctx) {
    if (!Carries()) return;
    FindLayers();
    engine::DrawList& list = *ctx.list;
    Texture* target = list.target();
    const Vec2 size = engine::EffectContext::SizeOf(target);
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    Look look = LookNow(ctx, size);
    if (!mShown || !(look == mLook)) {
        mLook = std::move(look);
        ++mComposed;
        if (mHasNext && mNextLook == mLook.layer && mNextLayer->width() == w && mNextLayer->height() == h) {
            std::swap(mLayer, mNextLayer);
            list.SetTarget(mLayer.get());
            ++mAhead;
        } else {
            DrawLayer(ctx, Kept(mLayer, w, h));
        }
        mHasNext = false;
        Texture* layer = mLayer.get();
        mShown = layer;
        if (DistortPostEffect* d = Distortion()) {
            engine::EffectContext effects(list);
            d->OnRenderImage(effects, layer, Kept(mPicture, w, h));
            mShown = mPicture.get();
        }
        list.SetTarget(target);
    } else if (!mHasNext) {
        DrawAhead(ctx, w, h);
        list.SetTarget(target);
    }
    const Vec2 pos[4] = {{0, size.y}, {0, 0}, {size.x, 0}, {size.x, size.y}};
    const Vec2 uv[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    list.AddQuad(mShown, pos, uv, engine::Color::White(), engine::BlendMode::Opaque);
}
