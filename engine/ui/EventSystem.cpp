/*
 * Turns pointer input into calls on the handler interfaces of game objects. Process stores the new
 * position, raycasts for a target, updates the hover and then dispatches by phase. Down records
 * the press and drag objects that later Move and Up events work with, so without a Down those two
 * only affect the hover. Pointer state, selection and background are shared statics held through
 * handles, which are read again after callbacks because a handler may destroy objects or change
 * the state.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {

bool EventSystem::enabled = true;
float EventSystem::dragThreshold = 20;

namespace {

constexpr double kDoubleClickSeconds = 0.3;

// The handles are the lasting record; the raw object pointers inside data are copies that Refresh
// makes from them.
struct PointerState {
    PointerEventData data;
    Handle<GameObject> enter, press, rawPress, drag, lastPress;
    bool pressed = false;
};

PointerState& P() {
    static PointerState p;
    return p;
}

Handle<GameObject>& Background() {
    static Handle<GameObject> background;
    return background;
}

Handle<GameObject>& Selected() {
    static Handle<GameObject> selected;
    return selected;
}

// Walks from go up to the root, passing over inactive objects and disabled components. An
// EventTrigger implements most of these interfaces, so the cast alone would let it stop events it
// has no entry for; the Has check lets them go on to an ancestor. A null go gives a null pair.
template <class H>
std::pair<GameObject*, H*> FindHandler(GameObject* go, EventTrigger::Type kind) {
    for (; go; go = go->parent()) {
        if (!go->activeInHierarchy()) continue;
        for (const auto& comp : go->components()) {
            if (!comp->enabled()) continue;
            H* h = dynamic_cast<H*>(comp.get());
            if (!h) continue;
            if (auto* t = dynamic_cast<EventTrigger*>(comp.get()); t && !t->Has(kind)) continue;
            return {go, h};
        }
    }
    return {nullptr, nullptr};
}

// Run before each dispatch, so that a handler does not see a raw pointer to an object destroyed
// since the last one.
void Refresh(PointerState& p) {
    p.data.pointerEnter = p.enter.get();
    p.data.pointerPress = p.press.get();
    p.data.rawPointerPress = p.rawPress.get();
    p.data.pointerDrag = p.drag.get();
}

// Runs the handler of type H nearest to go (go itself or an ancestor); answers its object.
template <class H, class Fn>
GameObject* Execute(GameObject* go, EventTrigger::Type kind, Fn fn) {
    auto [owner, handler] = FindHandler<H>(go, kind);
    if (!handler) return nullptr;
    // The handler may destroy its own object; the caller then gets null rather than a dangling
    // pointer.
    Handle<GameObject> keep(owner);
    Refresh(P());
    fn(handler, P().data);
    return keep.get() ? owner : nullptr;
}

// Exit runs before enter is replaced, so its handler still sees the old object in pointerEnter.
// Both calls search ancestors, so moving between two children of one handler sends it an exit and
// then an enter.
void UpdateHover(GameObject* now) {
    PointerState& p = P();
    GameObject* old = p.enter.get();
    if (old == now) return;
    if (old)
        Execute<IPointerExitHandler>(
            old, EventTrigger::Type::PointerExit,
            [](IPointerExitHandler* h, PointerEventData& e) { h->OnPointerExit(e); });
    p.enter = Handle<GameObject>(now);
    if (now)
        Execute<IPointerEnterHandler>(
            now, EventTrigger::Type::PointerEnter,
            [](IPointerEnterHandler* h, PointerEventData& e) { h->OnPointerEnter(e); });
}

void ProcessDrag() {
    PointerState& p = P();
    GameObject* drag = p.drag.get();
    if (!drag) return;
    if (!p.data.dragging) {
        // Measured in canvas units, so the threshold does not depend on the screen's resolution.
        // At 2 pixels per unit, a move of 30 pixels is 15 units and stays under the default of 20.
        const Vec2 moved =
            Screen::ScreenToCanvas(p.data.position) - Screen::ScreenToCanvas(p.data.pressPosition);
        if (moved.Length() < EventSystem::dragThreshold) return;
        p.data.dragging = true;
        Execute<IBeginDragHandler>(drag, EventTrigger::Type::BeginDrag,
                                   [](IBeginDragHandler* h, PointerEventData& e) { h->OnBeginDrag(e); });
        // The begin handler may have destroyed the dragged object.
        drag = p.drag.get();
        if (!drag) return;
    }
    // A drag taken by another object (a scroll view under a button) cancels the press.
    if (GameObject* press = p.press.get(); press && press != drag) {
        // The pressed object gets its up now, and clearing press keeps the release from sending a
        // second one. When one object holds both press and drag, the press stays and a release
        // over it still clicks.
        Execute<IPointerUpHandler>(press, EventTrigger::Type::PointerUp,
                                   [](IPointerUpHandler* h, PointerEventData& e) { h->OnPointerUp(e); });
        p.data.eligibleForClick = false;
        p.press = Handle<GameObject>();
    }
    if ((drag = p.drag.get()))
        Execute<IDragHandler>(drag, EventTrigger::Type::Drag,
                              [](IDragHandler* h, PointerEventData& e) { h->OnDrag(e); });
}

}  // namespace

bool EventTrigger::Has(Type type) const {
    return std::any_of(mEntries.begin(), mEntries.end(), [&](const Entry& e) { return e.type == type; });
}

// Looks at the object and all its ancestors, and one closed gate is enough to refuse. Whether the
// gate component is enabled plays no part.
bool GatesTakePresses(const GameObject* object) {
    for (const GameObject* go = object; go; go = go->parent())
        for (const auto& comp : go->components())
            if (auto* gate = dynamic_cast<const IPressGate*>(comp.get()); gate && !gate->TakesPresses())
                return false;
    return true;
}

// Gates hold back down, up and click only; hover, drag, drop and scroll entries run regardless.
void EventTrigger::Run(Type type, PointerEventData& e) {
    const bool press = type == Type::PointerDown || type == Type::PointerUp || type == Type::PointerClick;
    if (press && !GatesTakePresses(gameObject())) return;
    const auto entries = mEntries;  // a callback may add or clear entries
    for (const auto& entry : entries)
        if (entry.type == type && entry.callback) entry.callback(e);
}

Vec2 PointerEventData::canvasPosition() const {
    return Screen::ScreenToCanvas(position);
}
// A difference has no origin, so only the scale is divided out: 30 pixels at scale 2 give 15
// units.
Vec2 PointerEventData::canvasDelta() const {
    return delta / Screen::canvasScale();
}

// Without a main camera the screen pixels pass through unchanged as x and y.
Vec3 PointerEventData::WorldPositionAtDepth(float z) const {
    Camera* cam = Camera::main();
    return cam ? cam->ScreenToWorldAtDepth(position, z) : Vec3{position.x, position.y, z};
}

// Layers and their items come in back to front, so walking both in reverse puts the topmost hit
// first, which Raycast relies on.
std::vector<RaycastResult> EventSystem::RaycastUiAll(Vec2 screen) {
    std::vector<RaycastResult> out;
    std::vector<UiLayer> layers;
    CollectUi(layers);
    const Vec2 c = Screen::ScreenToCanvas(screen);
    for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer)
        for (auto item = layer->items.rbegin(); item != layer->items.rend(); ++item) {
            // Renderers have no graphic and can't be hit. The drawn flag is not consulted, so a
            // mask's hidden graphic can still take hits.
            if (!item->graphic || !item->blocksRaycasts) continue;
            if (item->clip && !item->clip->Contains(c)) continue;
            const Vec3 local = item->graphic->transform()->InverseTransformPoint({c.x, c.y, 0});
            if (!item->graphic->HitTest(local.xy())) continue;
            RaycastResult r;
            r.gameObject = item->graphic->gameObject();
            r.graphic = item->graphic;
            r.worldPosition = {c.x, c.y, 0};
            out.push_back(r);
        }
    return out;
}

// Cameras are tried from last to first, and the first with a hit wins, even if another camera has
// a nearer collider. A collider has to pass both the event mask and the culling mask of the
// camera.
RaycastResult EventSystem::Raycast(Vec2 screen) {
    auto ui = RaycastUiAll(screen);
    if (!ui.empty()) return ui.front();
    auto cams = Camera::allCameras();
    for (auto it = cams.rbegin(); it != cams.rend(); ++it) {
        Camera* cam = *it;
        auto hit =
            Physics::Raycast(Physics::ScreenPointToRay(*cam, screen), cam->eventMask & cam->cullingMask);
        if (!hit) continue;
        RaycastResult r;
        r.gameObject = hit->collider->gameObject();
        r.collider = hit->collider;
        r.camera = cam;
        r.worldPosition = hit->point;
        r.distance = hit->distance;
        return r;
    }
    RaycastResult r;
    // With no active background the result keeps a null gameObject, so isValid is false.
    if (GameObject* bg = Background().get(); bg && bg->activeInHierarchy()) {
        r.gameObject = bg;
        Camera* cam = Camera::main();
        r.camera = cam;
        r.worldPosition = cam ? cam->ScreenToWorldAtDepth(screen, 0) : Vec3{screen.x, screen.y, 0};
    }
    return r;
}

void EventSystem::SetBackground(GameObject* object) {
    Background() = Handle<GameObject>(object);
}

GameObject* EventSystem::background() {
    return Background().get();
}

// Tests the last processed position against the UI alone; colliders and the background don't
// count.
bool EventSystem::IsPointerOverUi() {
    return !RaycastUiAll(P().data.position).empty();
}

const PointerEventData& EventSystem::pointer() {
    Refresh(P());
    return P().data;
}

GameObject* EventSystem::currentSelected() {
    return Selected().get();
}

// The new selection is stored before the callbacks, so currentSelected already answers it inside
// OnDeselect, and selecting the same object again from there returns at once. Only the object's
// own components hear of it, not its ancestors.
void EventSystem::SetSelected(GameObject* object) {
    GameObject* old = Selected().get();
    if (old == object) return;
    Selected() = Handle<GameObject>(object);
    if (old)
        for (const auto& comp : old->components())
            if (auto* h = dynamic_cast<IDeselectHandler*>(comp.get())) h->OnDeselect();
    if (object)
        for (const auto& comp : object->components())
            if (auto* h = dynamic_cast<ISelectHandler*>(comp.get())) h->OnSelect();
}

void EventSystem::ProcessFrame(const std::vector<PointerInput>& events) {
    for (const PointerInput& e : events) Process(e);
}

void EventSystem::Process(const PointerInput& in) {
    PointerState& p = P();
    PointerEventData& d = p.data;
    // The position is tracked even while events are disabled, so the first delta after enabling
    // covers one event and not the whole distance moved meanwhile.
    d.delta = in.phase == PointerPhase::Scroll ? Vec2{} : in.position - d.position;
    d.position = in.position;
    d.button = in.button;
    d.scrollDelta = in.scroll;
    d.used = false;
    if (!enabled) return;
    const RaycastResult hit = Raycast(in.position);
    d.pointerCurrentRaycast = hit;
    GameObject* target = hit.gameObject;
    UpdateHover(target);

    switch (in.phase) {
        case PointerPhase::Down: {
            d.pressPosition = in.position;
            d.delta = {};
            d.eligibleForClick = true;
            d.dragging = false;
            d.pointerPressRaycast = hit;
            p.rawPress = Handle<GameObject>(target);
            p.pressed = true;
            // A press outside the selected object and its children drops the focus. This comes
            // before the down handlers, so one of them can select something new.
            if (GameObject* sel = Selected().get();
                sel && (!target || (target != sel && !target->IsChildOf(sel))))
                SetSelected(nullptr);
            GameObject* press = Execute<IPointerDownHandler>(
                target, EventTrigger::Type::PointerDown,
                [](IPointerDownHandler* h, PointerEventData& e) { h->OnPointerDown(e); });
            // A control that handles clicks but not downs still has to be recorded as pressed, or
            // the release could not click it.
            if (!press)
                press = FindHandler<IPointerClickHandler>(target, EventTrigger::Type::PointerClick).first;
            const double now = Time::unscaledTime();
            // Counted from down to down on the same object. Downs at 1.0, 1.2 and 1.4 seconds
            // count 1, 2 and 3; another at 1.8 comes 0.4 after the last and starts again at 1.
            // lastPress is kept apart because press is cleared on release.
            d.clickCount = (press && press == p.lastPress.get() && now - d.clickTime < kDoubleClickSeconds)
                               ? d.clickCount + 1
                               : 1;
            d.clickTime = now;
            p.press = Handle<GameObject>(press);
            p.lastPress = Handle<GameObject>(press);
            // Looked up separately from the press, so a button can hold the press while a scroll
            // view above it holds the drag.
            p.drag = Handle<GameObject>(FindHandler<IDragHandler>(target, EventTrigger::Type::Drag).first);
            if (GameObject* drag = p.drag.get())
                Execute<IInitializePotentialDragHandler>(
                    drag, EventTrigger::Type::Drag,
                    [](IInitializePotentialDragHandler* h, PointerEventData& e) {
                        h->OnInitializePotentialDrag(e);
                    });
            break;
        }
        case PointerPhase::Move:
            if (p.pressed) ProcessDrag();
            break;
        case PointerPhase::Up: {
            // A release whose down was never dispatched, for instance because events were disabled
            // then, does nothing more.
            if (!p.pressed) break;
            // The release may itself have moved past the threshold; the drag then begins here and
            // can still cancel the press before the click is decided.
            if (p.drag.get()) ProcessDrag();
            GameObject* press = p.press.get();
            if (press)
                Execute<IPointerUpHandler>(
                    press, EventTrigger::Type::PointerUp,
                    [](IPointerUpHandler* h, PointerEventData& e) { h->OnPointerUp(e); });
            // A click needs the release to lead to the same handler as the press, so sliding
            // between two children of one button still clicks it. A drop is sent only when no
            // click is, and ahead of the drag end.
            GameObject* clickHandler =
                FindHandler<IPointerClickHandler>(target, EventTrigger::Type::PointerClick).first;
            if ((press = p.press.get()) && press == clickHandler && d.eligibleForClick)
                Execute<IPointerClickHandler>(
                    press, EventTrigger::Type::PointerClick,
                    [](IPointerClickHandler* h, PointerEventData& e) { h->OnPointerClick(e); });
            else if (d.dragging && p.drag.get() && target)
                Execute<IDropHandler>(target, EventTrigger::Type::Drop,
                                      [](IDropHandler* h, PointerEventData& e) { h->OnDrop(e); });
            if (d.dragging)
                if (GameObject* drag = p.drag.get())
                    Execute<IEndDragHandler>(
                        drag, EventTrigger::Type::EndDrag,
                        [](IEndDragHandler* h, PointerEventData& e) { h->OnEndDrag(e); });
            // Cleared after the dispatches, so the up, click, drop and drag end handlers still see
            // the press and drag objects.
            p.press = Handle<GameObject>();
            p.rawPress = Handle<GameObject>();
            p.drag = Handle<GameObject>();
            d.dragging = false;
            d.eligibleForClick = false;
            p.pressed = false;
            break;
        }
        case PointerPhase::Scroll:
            Execute<IScrollHandler>(target, EventTrigger::Type::Scroll,
                                    [](IScrollHandler* h, PointerEventData& e) { h->OnScroll(e); });
            break;
    }
    // Copies the final handles into data, so that after a release its press and drag pointers are
    // null.
    Refresh(p);
}

// Restores enabled as well, but leaves dragThreshold as it was set.
void EventSystem::Reset() {
    P() = PointerState{};
    Selected() = Handle<GameObject>();
    Background() = Handle<GameObject>();
    enabled = true;
}

}  // namespace engine
