#include "aquarium/WaterBackdrop.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "aquarium/DistortPostEffect.h"
#include "aquarium/GameController.h"
#include "aquarium/WaterCauticsPostEffect.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Mesh.h"
#include "engine/Texture.h"
#include "engine/Time.h"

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

// Whether the next frame comes whatever this one draws (a loop that never rests, or something
// already due within a frame).
bool NextFrameComesAnyway() {
    const engine::Engine& engine = engine::Engine::Get();
    if (engine.config().headless || engine.config().fixedDeltaTime > 0) return true;
    const float rate = engine::Time::targetFrameRate();
    return engine.SecondsUntilDue() <= (rate > 0 ? 1.0 / rate : 0);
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
    mNextPicture.reset();
    mAheadPlan.reset();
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

WaterBackdrop::Look WaterBackdrop::LookNow(engine::RenderContext& ctx, Vec2 size, float time) {
    Look look;
    look.layer = LayerNow(ctx);
    look.water = {size.x, size.y};
    if (DistortPostEffect* d = Distortion()) {
        // At rest the picture stands still whatever the time.
        const bool rests = WaterRestsForTheCards();
        look.water.insert(look.water.end(), {1, rests ? 1.0f : 0.0f, rests ? 0 : time, d->DistortStrength,
                                             d->DistortTimeFactor});
        look.noise = {d->NoiseTexture.get(), d->NoiseTexture ? d->NoiseTexture->version() : 0};
    }
    return look;
}

// The plane and its floor as they draw now, over the camera's background.
void WaterBackdrop::DrawLayer(engine::RenderContext& ctx, Texture* into, const Layer& layer) {
    ctx.list->SetTarget(into);
    ctx.list->ClearTarget({layer.clear[0], layer.clear[1], layer.clear[2], 1});
    for (engine::MeshRenderer* r : {mPlane, mFloor})
        if (r && r->gameObject()->activeInHierarchy()) r->Draw(ctx);
}

bool WaterBackdrop::NextLook(engine::RenderContext& ctx, Vec2 size, Look* out) {
    if (!mFloor || !mLight || !mLight->isActiveAndEnabled() || WaterRestsForTheCards()) return false;
    std::shared_ptr<Texture> next = mLight->nextFrame();
    double at = 0;
    if (!next || next == mFloor->texture || !WaterBeat::Next(&at)) return false;
    std::shared_ptr<Texture> now = mFloor->texture;
    mFloor->texture = next;
    *out = LookNow(ctx, size, static_cast<float>(at));
    mFloor->texture = now;
    return true;
}

namespace {

// What drawing these triangles costs, in pixels filled: a lone opaque quad (the tank's picture)
// goes as a plain copy, a tenth of what a blended or bent one costs.
float CostOf(const engine::DrawCommand& c, const engine::DrawVertex* v, const uint32_t* idx, uint32_t n) {
    float area = 0;
    for (uint32_t j = 0; j + 3 <= n; j += 3) {
        const engine::DrawVertex &a = v[idx[j]], &b = v[idx[j + 1]], &d = v[idx[j + 2]];
        area += std::abs((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y)) / 2;
    }
    return engine::DrawList::DrawsOpaque(c) && c.indexCount <= 6 ? area / 10 : area;
}

}  // namespace

// Everything the next beat's picture draws, written down to be played over the quiet frames.
void WaterBackdrop::PlanAhead(engine::RenderContext& ctx, Look look, int w, int h) {
    auto plan = std::make_unique<Ahead>();
    plan->width = w;
    plan->height = h;
    Texture* layer = Kept(mNextLayer, w, h);
    engine::RenderContext into{&plan->work, ctx.projection, ctx.alpha, false};
    std::shared_ptr<Texture> now = mFloor->texture;
    mFloor->texture = mLight->nextFrame();
    DrawLayer(into, layer, look.layer);
    plan->holds = {mNextLayer, mPlane ? mPlane->texture : nullptr, mPlane ? mPlane->sprite : nullptr,
                   mFloor->texture};
    mFloor->texture = now;
    if (DistortPostEffect* d = Distortion()) {
        engine::EffectContext effects(plan->work);
        d->DrawAt(effects, layer, Kept(mNextPicture, w, h), look.water[4]);
        plan->holds.push_back(mNextPicture);
        plan->distorted = true;
    }
    const engine::DrawList& work = plan->work;
    for (const engine::DrawCommand& c : work.commands())
        if (c.kind == engine::DrawCommand::Kind::Geometry)
            plan->cost += CostOf(c, work.vertices().data() + c.firstVertex,
                                 work.indices().data() + c.firstIndex, c.indexCount);
    plan->look = std::move(look);
    mAheadPlan = std::move(plan);
}

void WaterBackdrop::PlayAhead(engine::DrawList& list, float cost) {
    Ahead& a = *mAheadPlan;
    const std::vector<engine::DrawCommand>& commands = a.work.commands();
    if (a.command >= commands.size()) return;
    const auto clip = list.clip();
    if (a.target) list.SetTarget(a.target);
    float spent = 0;
    while (a.command < commands.size() && (cost < 0 || spent < cost)) {
        const engine::DrawCommand& c = commands[a.command];
        if (c.kind != engine::DrawCommand::Kind::Geometry) {
            if (c.kind == engine::DrawCommand::Kind::SetTarget || c.target != list.target()) {
                a.target = c.target;
                list.SetTarget(c.target);
            }
            if (c.kind == engine::DrawCommand::Kind::Clear) list.ClearTarget(c.clearColor);
            ++a.command;
            continue;
        }
        const engine::DrawVertex* v = a.work.vertices().data() + c.firstVertex;
        const uint32_t* idx = a.work.indices().data() + c.firstIndex;
        // Whole quads, six indices from the batch's start, so the backend pairs the triangles as
        // it would in one batch and every pixel comes out the same.
        uint32_t end = a.index, low = UINT32_MAX, high = 0;
        while (end < c.indexCount && (cost < 0 || spent < cost)) {
            const uint32_t n = std::min<uint32_t>(6, c.indexCount - end);
            spent += CostOf(c, v, idx + end, n);
            for (uint32_t k = end; k < end + n; ++k)
                low = std::min(low, idx[k]), high = std::max(high, idx[k]);
            end += n;
        }
        mRebased.clear();
        for (uint32_t k = a.index; k < end; ++k) mRebased.push_back(idx[k] - low);
        list.SetClip(c.clip);
        if (!mRebased.empty())
            list.AddTriangles(c.texture, v + low, high - low + 1, mRebased.data(), mRebased.size(), c.blend);
        a.index = end;
        if (end >= c.indexCount) {
            ++a.command;
            a.index = 0;
        }
    }
    list.SetClip(clip);
    a.cost -= spent;
}

void WaterBackdrop::Draw(engine::RenderContext& ctx) {
    if (!Carries()) return;
    FindLayers();
    engine::DrawList& list = *ctx.list;
    Texture* target = list.target();
    const Vec2 size = engine::EffectContext::SizeOf(target);
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    Look look = LookNow(ctx, size, DistortPostEffect::SteppedTime());
    if (!mShown || !(look == mLook)) {
        mLook = std::move(look);
        ++mComposed;
        if (mAheadPlan && mAheadPlan->look == mLook && mAheadPlan->width == w && mAheadPlan->height == h) {
            // What is left of it, if the quiet frames were too few.
            PlayAhead(list, -1);
            std::swap(mLayer, mNextLayer);
            std::swap(mPicture, mNextPicture);
            mShown = mAheadPlan->distorted ? mPicture.get() : mLayer.get();
            ++mAhead;
        } else {
            DrawLayer(ctx, Kept(mLayer, w, h), mLook.layer);
            mShown = mLayer.get();
            if (DistortPostEffect* d = Distortion()) {
                engine::EffectContext effects(list);
                d->OnRenderImage(effects, mLayer.get(), Kept(mPicture, w, h));
                mShown = mPicture.get();
            }
        }
        mAheadPlan.reset();
    } else if (!NextFrameComesAnyway()) {
        // A resting loop draws a frame only when something asks for one: drawing ahead would
        // change this frame's picture, which asks for the next, and save the beat nothing.
    } else if (Look next; NextLook(ctx, size, &next)) {
        if (!mAheadPlan || !(mAheadPlan->look == next) || mAheadPlan->width != w || mAheadPlan->height != h)
            PlanAhead(ctx, std::move(next), w, h);
        // The quiet frames left before the beat is due share what is left of it evenly (six
        // of them at 60 frames a second).
        double due = 0;
        WaterBeat::Next(&due);
        const double step = std::max(static_cast<double>(engine::Time::deltaTime()), 1e-4);
        const int frames =
            std::max(1, static_cast<int>(std::ceil((due - engine::Time::time()) / step - 1e-3)));
        PlayAhead(list, std::max(mAheadPlan->cost, 0.0f) / static_cast<float>(frames));
    } else {
        mAheadPlan.reset();
    }
    if (list.target() != target) list.SetTarget(target);
    const Vec2 pos[4] = {{0, size.y}, {0, 0}, {size.x, 0}, {size.x, size.y}};
    const Vec2 uv[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    list.AddQuad(mShown, pos, uv, engine::Color::White(), engine::BlendMode::Opaque);
}
