#pragma once
// Pointer events. A pointer position is hit-tested against the UI first, in reverse
// draw order (so a touch mask blocks what lies under it), then against the colliders
// the cameras see, and what hits neither goes to the background object when one is set.
// The object hit, or the nearest ancestor with a handler, receives enter, exit, down, up,
// click, drag begin, drag, drag end, drop and scroll.
#include <functional>
#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/Input.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

class GameObject;
class Graphic;
class Collider;
class Camera;

struct RaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;    // a UI hit
    Collider* collider = nullptr;  // a world hit
    Camera* camera = nullptr;      // the camera of a world hit
    Vec3 worldPosition;            // canvas units for UI hits, world units for colliders
    float distance = 0;
    bool isValid() const { return gameObject != nullptr; }
};

class PointerEventData {
public:
    int pointerId = -1;
    int button = 0;
    Vec2 position;  // screen pixels, y-up
    Vec2 delta;     // screen pixels since the previous event
    Vec2 pressPosition;
    Vec2 scrollDelta;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    GameObject* pointerEnter = nullptr;
    GameObject* pointerPress = nullptr;
    GameObject* rawPointerPress = nullptr;
    GameObject* pointerDrag = nullptr;
    bool dragging = false;
    bool eligibleForClick = false;
    int clickCount = 0;
    double clickTime = 0;
    bool used = false;

    // Positions in the canvas reference space (y-up, centred).
    Vec2 canvasPosition() const;
    Vec2 canvasDelta() const;
    // The pointer on the plane at world depth z, through the main camera.
    Vec3 WorldPositionAtDepth(float z) const;
    void Use() { used = true; }
};

struct IPointerEnterHandler {
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
struct IPointerExitHandler {
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
struct IInitializePotentialDragHandler {
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
struct IDropHandler {
    virtual ~IDropHandler() = default;
    virtual void OnDrop(PointerEventData& e) = 0;
};
struct IScrollHandler {
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& e) = 0;
};
// Focus for text entry: the selected object hears these.
struct ISelectHandler {
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};
struct IDeselectHandler {
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};

// A component that can turn away the presses (down, up, click) of every control on its
// object and below it, without changing how they look: a window that is closing.
struct IPressGate {
    virtual ~IPressGate() = default;
    virtual bool TakesPresses() const = 0;
};
// No press gate on the object or above it turns presses away.
bool GatesTakePresses(const GameObject* object);

// Pointer events as data: entries of callbacks by event type, added by code.
class EventTrigger : public Component,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IDropHandler,
                     public IScrollHandler {
public:
    enum class Type {
        PointerEnter = 0,
        PointerExit = 1,
        PointerDown = 2,
        PointerUp = 3,
        PointerClick = 4,
        Drag = 5,
        Drop = 6,
        Scroll = 7,
        BeginDrag = 13,
        EndDrag = 14
    };
    const char* TypeName() const override { return "EventTrigger"; }
    using Callback = std::function<void(PointerEventData&)>;
    void Add(Type type, Callback callback) { mEntries.push_back({type, std::move(callback)}); }
    void Clear() { mEntries.clear(); }
    bool Has(Type type) const;

    void OnPointerEnter(PointerEventData& e) override { Run(Type::PointerEnter, e); }
    void OnPointerExit(PointerEventData& e) override { Run(Type::PointerExit, e); }
    void OnPointerDown(PointerEventData& e) override { Run(Type::PointerDown, e); }
    void OnPointerUp(PointerEventData& e) override { Run(Type::PointerUp, e); }
    void OnPointerClick(PointerEventData& e) override { Run(Type::PointerClick, e); }
    void OnBeginDrag(PointerEventData& e) override { Run(Type::BeginDrag, e); }
    void OnDrag(PointerEventData& e) override { Run(Type::Drag, e); }
    void OnEndDrag(PointerEventData& e) override { Run(Type::EndDrag, e); }
    void OnDrop(PointerEventData& e) override { Run(Type::Drop, e); }
    void OnScroll(PointerEventData& e) override { Run(Type::Scroll, e); }

private:
    void Run(Type type, PointerEventData& e);
    struct Entry {
        Type type;
        Callback callback;
    };
    std::vector<Entry> mEntries;
};

class EventSystem {
public:
    // Off: pointer events reach nothing (input still updates).
    static bool enabled;
    // How far (reference units) a pressed pointer moves before a drag begins.
    static float dragThreshold;

    // The topmost hit under a screen point: UI first, then the colliders the cameras see,
    // then the background.
    static RaycastResult Raycast(Vec2 screen);
    // The object that takes what neither the UI nor a collider takes (the tank's water);
    // null for none.
    static void SetBackground(GameObject* object);
    static GameObject* background();
    // Every UI graphic under the point, topmost first (blocked ones included).
    static std::vector<RaycastResult> RaycastUiAll(Vec2 screen);
    // Whether the pointer is over a UI graphic that takes hits.
    static bool IsPointerOverUi();
    static const PointerEventData& pointer();

    // The object that has text focus (an input field); null when none.
    static GameObject* currentSelected();
    static void SetSelected(GameObject* object);

    // Dispatches one frame of pointer events (the input phase calls it).
    static void ProcessFrame(const std::vector<PointerInput>& events);
    static void Process(const PointerInput& event);
    static void Reset();
};

}  // namespace engine
