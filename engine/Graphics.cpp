#include "engine/Graphics.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/KeptUnder.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/ShownFrame.h"
#include "engine/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {

void ResetEffectTemporaries();  // Camera.cpp

Color Graphics::clearColor = Color::Black();
bool Graphics::drawsInSoftware = false;

namespace {

FrameStats gStats;

// Everything drawn into the screen up to a graphic that keeps what is under it: the list of
// the last frame, and once a frame has drawn the same again, the picture of it.
struct KeptUnder {
    ShownFrame last;
    std::shared_ptr<Texture> picture;
    bool valid = false;
};
KeptUnder gUnder;
Handle<Graphic> gKeeper;
bool gUnderDone = false;  // one keep a frame, the lowest
// Where this frame's copy of the kept picture is in the list (-1: none), and whether the
// picture was only copied, not drawn, this frame.
int64_t gUnderCopyAt = -1;
bool gUnderCopied = false;

// A batch of triangles over the keeping graphic, wherever it lies in its list.
struct Batch {
    const Texture* texture;
    uint64_t version;
    BlendMode blend;
    std::optional<PixelRect> clip;
    std::vector<DrawVertex> vertices;
    std::vector<uint32_t> indices;
};

Batch Take(const DrawList& list, const DrawCommand& c) {
    const auto v = list.vertices().begin() + c.firstVertex;
    const auto i = list.indices().begin() + c.firstIndex;
    return {c.texture,
            c.texture ? c.texture->version() : 0,
            c.blend,
            c.clip,
            {v, v + c.vertexCount},
            {i, i + c.indexCount}};
}

bool Same(const Batch& b, const DrawList& list, const DrawCommand& c) {
    return b.texture == c.texture && b.version == (c.texture ? c.texture->version() : 0) &&
           b.blend == c.blend && b.clip == c.clip && b.vertices.size() == c.vertexCount &&
           b.indices.size() == c.indexCount &&
           std::memcmp(b.vertices.data(), list.vertices().data() + c.firstVertex,
                       b.vertices.size() * sizeof(DrawVertex)) == 0 &&
           std::memcmp(b.indices.data(), list.indices().data() + c.firstIndex,
                       b.indices.size() * sizeof(uint32_t)) == 0;
}

// What lies over the keeping graphic and stays as it was (a still table over the felt) joins
// a second picture: the kept one with the batches over it that were the same in the last
// frame, drawn into it once; the frames after copy that and draw only what follows them.
struct KeptOver {
    std::vector<Batch> last;  // the batches over the keeping graphic in the last frame
    std::vector<Batch> held;  // the first of them, as the picture holds them
    std::shared_ptr<Texture> picture;
    bool valid = false;
};
KeptOver gOver;

// One opaque copy of a screen-sized picture over the whole screen.
void AddScreenCopy(DrawList& list, Texture* picture) {
    const float w = static_cast<float>(picture->width()), h = static_cast<float>(picture->height());
    const Vec2 pos[4] = {{0, h}, {0, 0}, {w, 0}, {w, h}};
    const Vec2 uv[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    list.AddQuad(picture, pos, uv, Color::White(), BlendMode::Opaque);
}

// Called right after a keeping graphic drew into the screen.
void KeepUnder(DrawList& list) {
    gUnderDone = true;
    KeptUnder& k = gUnder;
    const int w = Screen::width(), h = Screen::height();
    if (!k.last.Matches(list)) {
        k.last.Keep(list);
        k.valid = false;
        return;
    }
    if (!k.picture || k.picture->width() != w || k.picture->height() != h) {
        k.picture = Texture::CreateRenderTarget(w, h, true);
        k.valid = false;
    }
    gUnderCopied = k.valid;
    if (k.valid) {
        list.Reset();
    } else {
        // The second frame alike: this one draws it into the picture, later ones copy it.
        list.RetargetScreen(k.picture.get());
        k.valid = true;
    }
    list.SetTarget(nullptr);
    gUnderCopyAt = static_cast<int64_t>(list.commands().size());
    AddScreenCopy(list, k.picture.get());
}

// Called once the frame's list is whole.
void KeepOver(DrawList& list) {
    KeptOver& o = gOver;
    if (gUnderCopyAt < 0) {
        o.last.clear();
        o.held.clear();
        o.valid = false;
        return;
    }
    const std::vector<DrawCommand>& commands = list.commands();
    const size_t copy = static_cast<size_t>(gUnderCopyAt), first = copy + 1;
    // Only plain batches into the screen: a switch of target or a picture drawn this frame ends it.
    size_t end = first;
    while (end < commands.size() && commands[end].kind == DrawCommand::Kind::Geometry &&
           !(commands[end].texture && commands[end].texture->isRenderTarget()))
        ++end;
    const int w = Screen::width(), h = Screen::height();
    if (!gUnderCopied || !o.picture || o.picture->width() != w || o.picture->height() != h) o.valid = false;
    size_t held = 0;
    if (o.valid) {
        while (held < o.held.size() && first + held < end && Same(o.held[held], list, commands[first + held]))
            ++held;
        if (held < o.held.size()) o.valid = false;
    }
    if (!o.valid) held = 0;
    // Batches after those that were the same in the last frame join the picture now.
    size_t more = 0;
    if (gUnderCopied)
        while (held + more < o.last.size() && first + held + more < end &&
               Same(o.last[held + more], list, commands[first + held + more]))
            ++more;
    o.last.clear();
    for (size_t i = first; i < end; ++i) o.last.push_back(Take(list, commands[i]));
    if (!o.valid && more == 0) return;

    if (!o.picture || o.picture->width() != w || o.picture->height() != h)
        o.picture = Texture::CreateRenderTarget(w, h, true);
    list.SetClip(std::nullopt);
    AddScreenCopy(list, o.picture.get());
    const DrawCommand shown = list.commands().back();
    std::vector<DrawCommand> order(commands.begin(), commands.begin() + static_cast<std::ptrdiff_t>(copy));
    DrawCommand into;
    into.kind = DrawCommand::Kind::SetTarget;
    if (more > 0) {
        into.target = o.picture.get();
        order.push_back(into);
        if (!o.valid) {
            order.push_back(commands[copy]);  // the picture under the keeping graphic first
            o.held.clear();
        }
        for (size_t i = first + held; i < first + held + more; ++i) {
            order.push_back(commands[i]);
            o.held.push_back(o.last[i - first]);
        }
        into.target = nullptr;
        order.push_back(into);
        o.valid = true;
    }
    order.push_back(shown);
    order.insert(order.end(), commands.begin() + static_cast<std::ptrdiff_t>(first + held + more),
                 commands.end() - 1);
    list.Reorder(order);
}

void CollectRenderers(GameObject* go, std::vector<Renderer*>& out) {
    if (!go->activeSelf()) return;
    for (const auto& comp : go->components()) {
        if (auto* c = dynamic_cast<Canvas*>(comp.get()); c && c->enabled()) return;  // drawn as UI
    }
    for (const auto& comp : go->components())
        if (auto* r = dynamic_cast<Renderer*>(comp.get()); r && r->enabled()) out.push_back(r);
    for (size_t i = 0; i < go->childCount(); ++i) CollectRenderers(go->child(i), out);
}

Projection CanvasProjection(int width, int height) {
    Projection p;
    p.scale = Screen::canvasScale() * (static_cast<float>(width) / std::max(1, Screen::width()));
    p.center = {width * 0.5f, height * 0.5f};
    return p;
}

void DrawUiLayer(DrawList& list, const UiLayer& layer, const Projection& proj) {
    RenderContext ctx{&list, proj, 1, true};
    for (const UiItem& item : layer.items) {
        if (!item.drawn) continue;
        if (item.clip) {
            const Rect& r = *item.clip;
            const int x0 = static_cast<int>(proj.center.x + r.x * proj.scale);
            const int y0 = static_cast<int>(proj.center.y - (r.y + r.height) * proj.scale);
            const int x1 = static_cast<int>(proj.center.x + (r.x + r.width) * proj.scale + 0.999f);
            const int y1 = static_cast<int>(proj.center.y - r.y * proj.scale + 0.999f);
            list.SetClip(PixelRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
        } else {
            list.SetClip(std::nullopt);
        }
        ctx.alpha = item.alpha;
        if (item.graphic)
            item.graphic->Draw(ctx);
        else
            static_cast<Renderer*>(item.drawable)->Draw(ctx);
        ++gStats.uiItems;
        if (item.graphic && item.graphic == gKeeper.get() && Graphics::drawsInSoftware && !list.target() &&
            !gUnderDone) {
            list.SetClip(std::nullopt);
            KeepUnder(list);
        }
    }
    list.SetClip(std::nullopt);
}

// Each effect draws the one before's picture into the next stage, the last into the target.
void RunChain(EffectContext& effects, const std::vector<ImageEffect*>& chain, Texture* source,
              Texture* target, const Camera& cam) {
    for (size_t i = 0; i < chain.size(); ++i) {
        Texture* dest =
            i + 1 == chain.size() ? target : effects.Temporary(cam.pixelWidth(), cam.pixelHeight());
        chain[i]->OnRenderImage(effects, source, dest);
        source = dest;
    }
}

}  // namespace

void SetKeepsUnder(Graphic* graphic) {
    gKeeper = graphic;
    gUnder = {};
    gOver = {};
}

const FrameStats& Graphics::lastFrame() {
    return gStats;
}

void Graphics::BuildFrame(DrawList& list) {
    ResetEffectTemporaries();
    gStats = {};
    gUnderDone = false;
    gUnderCopyAt = -1;
    gUnderCopied = false;
    list.Reset();
    list.SetTarget(nullptr);
    list.ClearTarget(clearColor);

    Scene& scene = Scene::Current();
    std::vector<Renderer*> renderers;
    for (size_t i = 0; i < scene.rootCount(); ++i) CollectRenderers(scene.root(i), renderers);
    std::vector<UiLayer> layers;
    CollectUi(layers);

    struct Sorted {
        Renderer* r;
        int layer, order;
        float depth;
        size_t index;
    };
    std::vector<Sorted> sorted;
    EffectContext effects(list);
    for (Camera* cam : Camera::allCameras()) {
        std::vector<ImageEffect*> chain;
        bool kept = false;  // an effect shows a kept picture: nothing before it is drawn
        for (const auto& comp : cam->gameObject()->components())
            if (auto* e = dynamic_cast<ImageEffect*>(comp.get()); e && e->enabled()) {
                const ImageEffect::Frame frame = e->NextFrame();
                if (frame == ImageEffect::Frame::Copy) continue;
                if (frame == ImageEffect::Frame::Keep) {
                    chain.clear();
                    kept = true;
                }
                chain.push_back(e);
            }
        Texture* target = cam->targetTexture.get();
        const float shrink =
            chain.empty() || kept ? 1 : std::clamp(chain.front()->SourceScale(), 0.01f, 1.0f);
        const int drawW = std::max(1, static_cast<int>(std::lround(cam->pixelWidth() * shrink)));
        const int drawH = std::max(1, static_cast<int>(std::lround(cam->pixelHeight() * shrink)));
        Texture* drawTarget = chain.empty() ? target : effects.Temporary(drawW, drawH);
        list.SetTarget(drawTarget);
        if (kept) {
            RunChain(effects, chain, drawTarget, target, *cam);
            list.SetTarget(nullptr);
            continue;
        }
        if (cam->clearFlags == Camera::ClearFlags::SolidColor) list.ClearTarget(cam->backgroundColor);

        sorted.clear();
        for (size_t i = 0; i < renderers.size(); ++i) {
            Renderer* r = renderers[i];
            const int layer = r->gameObject()->layer();
            if (!(static_cast<uint32_t>(cam->cullingMask) & (1u << (layer & 31)))) continue;
            sorted.push_back({r, r->sortingLayer(), r->sortingOrder(), r->SortDepth(), i});
        }
        std::sort(sorted.begin(), sorted.end(), [](const Sorted& a, const Sorted& b) {
            if (a.layer != b.layer) return a.layer < b.layer;
            if (a.order != b.order) return a.order < b.order;
            if (a.depth != b.depth) return a.depth > b.depth;  // far to near
            return a.index < b.index;
        });
        Projection projection = cam->projection();
        if (shrink < 1) {
            projection.scale *= static_cast<float>(drawH) / static_cast<float>(cam->pixelHeight());
            projection.center = {drawW * 0.5f, drawH * 0.5f};
        }
        RenderContext ctx{&list, projection, 1, false};
        for (const Sorted& s : sorted) s.r->Draw(ctx);
        gStats.renderers += static_cast<int64_t>(sorted.size());

        for (const UiLayer& layer : layers)
            if (layer.camera == cam) DrawUiLayer(list, layer, CanvasProjection(drawW, drawH));

        RunChain(effects, chain, drawTarget, target, *cam);
        list.SetTarget(nullptr);
    }
    const Projection overlay = CanvasProjection(Screen::width(), Screen::height());
    for (const UiLayer& layer : layers)
        if (!layer.camera) DrawUiLayer(list, layer, overlay);
    KeepOver(list);
    gStats.hidden = list.CullCovered(Screen::width(), Screen::height());
    gStats.drawCalls = list.drawCalls();
    gStats.vertices = static_cast<int64_t>(list.vertices().size());
}

}  // namespace engine
