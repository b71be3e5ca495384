/*
 * Gathers what the UI has to draw from the current scene into a sorted list of layers. CollectUi
 * sends a Collector down from each scene root: Find looks for the outermost enabled canvases, and
 * Walk then takes everything beneath one, handing alpha, raycast blocking and clip down from
 * parent to child. Nested canvases that override sorting open layers of their own. The helpers
 * beside it answer questions about single objects, such as a rectangle's bounds or whether its
 * groups allow interaction.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/RectTransform.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/ui/Graphic.h"

namespace engine {

// Looks at the ancestors alone. A disabled canvas above does not count, so switching one off can
// make this canvas a root.
bool Canvas::isRootCanvas() const {
    for (GameObject* p = gameObject()->parent(); p; p = p->parent())
        if (auto* c = p->GetComponent<Canvas>(); c && c->enabled()) return false;
    return true;
}

float Canvas::scaleFactor() {
    return Screen::canvasScale();
}

void Canvas::Awake() {
    // A RectTransform already there keeps its settings.
    if (gameObject()->GetComponent<RectTransform>()) return;
    auto* rt = gameObject()->AddComponent<RectTransform>();
    if (isRootCanvas()) {
        rt->setAnchors({0, 0}, {1, 1});
        rt->setSizeDelta({0, 0});
    }
}

// The upright box around the four corners. For a rectangle turned to the corners (5,0), (10,5),
// (5,10), (0,5) it is 10 by 10 at (0,0), larger than the shape itself.
Rect CanvasRectOf(const RectTransform* rect) {
    Vec3 c[4];
    rect->GetWorldCorners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vec3& p : c) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// Climbs from the object outwards, and the first enabled group to decide wins. An interactable
// group that ignores its parents ends the climb with true, even under a group that forbids
// interaction.
bool GroupsAllowInteraction(const GameObject* object) {
    for (const GameObject* go = object; go; go = go->parent()) {
        for (const auto& comp : go->components()) {
            auto* g = dynamic_cast<CanvasGroup*>(comp.get());
            if (!g || !g->enabled()) continue;
            if (!g->interactable) return false;
            if (g->ignoreParentGroups) return true;
        }
    }
    return true;
}

namespace {

// Passed by value down the tree, so what one child changes never reaches its siblings. No clip
// means unclipped, while an empty rectangle clips everything.
struct WalkState {
    float alpha = 1;
    bool blocks = true;
    std::optional<Rect> clip;
};

Rect Intersect(Rect a, Rect b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    // Rectangles that miss each other give zero size, not a negative one: x 0 to 10 against 20 to
    // 25 gives x0 = 20, x1 = 10 and width 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

class Collector {
public:
    explicit Collector(std::vector<UiLayer>& out) : mOut(out) {}

    void Find(GameObject* go) {
        if (!go->activeSelf()) return;
        if (auto* c = go->GetComponent<Canvas>(); c && c->enabled()) {
            mOut.push_back({c,
                            SortingLayers::IndexOf(c->sortingLayerName),
                            c->sortingOrder,
                            mSeq++,
                            c->worldCamera,
                            {}});
            Walk(go, WalkState{}, mOut.size() - 1, c);
            // Stops here because Walk covers the whole subtree; searching on would collect nested
            // canvases twice.
            return;
        }
        for (size_t i = 0; i < go->childCount(); ++i) Find(go->child(i));
    }

private:
    void Walk(GameObject* go, WalkState st, size_t layer, Canvas* root) {
        if (!go->activeSelf()) return;
        Mask* mask = nullptr;
        // Groups, masks and nested canvases are read before any item is added, so the order of
        // components on an object does not matter.
        for (const auto& comp : go->components()) {
            Component* c = comp.get();
            if (!c->enabled()) continue;
            if (auto* nested = dynamic_cast<Canvas*>(c)) {
                // The walk starts on the root's own object, whose layer Find has already added. A
                // nested canvas without overrideSorting draws into the current layer.
                if (nested != root && nested->overrideSorting) {
                    mOut.push_back({nested,
                                    SortingLayers::IndexOf(nested->sortingLayerName),
                                    nested->sortingOrder,
                                    mSeq++,
                                    mOut[layer].camera,
                                    {}});
                    layer = mOut.size() - 1;
                }
            } else if (auto* g = dynamic_cast<CanvasGroup*>(c)) {
                // Alphas multiply down the tree: 0.5 under 0.5 gives 0.25, but 0.5 if the inner
                // group ignores its parents.
                st.alpha = g->ignoreParentGroups ? g->alpha : st.alpha * g->alpha;
                st.blocks = g->ignoreParentGroups ? g->blocksRaycasts : st.blocks && g->blocksRaycasts;
            } else if (auto* m = dynamic_cast<Mask*>(c)) {
                mask = m;
            }
        }
        for (const auto& comp : go->components()) {
            Component* c = comp.get();
            if (!c->enabled()) continue;
            if (auto* g = dynamic_cast<Graphic*>(c)) {
                // Items take the clip as it stood above this object, so a mask's own graphic is
                // not cut by its mask.
                mOut[layer].items.push_back({g, g, st.alpha, st.clip, st.blocks && g->raycastTarget(),
                                             !mask || mask->showMaskGraphic});
            } else if (auto* r = dynamic_cast<Renderer*>(c)) {
                mOut[layer].items.push_back({r, nullptr, st.alpha, st.clip, false, true});
            }
        }
        if (mask)
            if (auto* rt = go->GetComponent<RectTransform>()) {
                const Rect r = CanvasRectOf(rt);
                st.clip = st.clip ? Intersect(*st.clip, r) : r;
            }
        // The layer index goes by value too: after a nested canvas's subtree, later siblings draw
        // into the parent's layer again. An index also survives the vector growing, which a
        // reference would not.
        for (size_t i = 0; i < go->childCount(); ++i) Walk(go->child(i), st, layer, root);
    }

    std::vector<UiLayer>& mOut;
    int mSeq = 0;
};

}  // namespace

void CollectUi(std::vector<UiLayer>& out) {
    out.clear();
    Collector collector(out);
    Scene& scene = Scene::Current();
    for (size_t i = 0; i < scene.rootCount(); ++i) collector.Find(scene.root(i));
    // Canvases drawn by a camera come with that camera (in camera order); the others
    // are drawn over everything, each group by sorting layer, then order, then scene order.
    std::stable_sort(out.begin(), out.end(), [](const UiLayer& a, const UiLayer& b) {
        const bool aOverlay = a.camera == nullptr, bOverlay = b.camera == nullptr;
        if (aOverlay != bOverlay) return !aOverlay;
        // Cameras of equal depth fall through to the sorting keys, so their layers may interleave.
        if (!aOverlay && a.camera->depth != b.camera->depth) return a.camera->depth < b.camera->depth;
        if (a.sortingLayer != b.sortingLayer) return a.sortingLayer < b.sortingLayer;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        return a.sequence < b.sequence;
    });
}

}  // namespace engine
