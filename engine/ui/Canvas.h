#pragma once
// The UI canvas: a root of UI objects laid out in the reference space (1440 wide,
// y-up, centred), scaled to fit the screen. Nested canvases may override the sort
// order, canvas groups fade and block subtrees, and masks clip their children.
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Camera;
class Graphic;
class Renderer;
class RectTransform;

class Canvas : public Component {
public:
    const char* TypeName() const override { return "Canvas"; }

    // A nested canvas with override sorting draws as its own layer at its sorting order.
    bool overrideSorting = false;
    int sortingOrder = 0;
    std::string sortingLayerName = "Default";
    // Null: drawn over every camera. Set: drawn right after that camera's world.
    Camera* worldCamera = nullptr;

    bool isRootCanvas() const;
    // Pixels per reference unit.
    static float scaleFactor();

protected:
    void Awake() override;
};

class CanvasGroup : public Component {
public:
    const char* TypeName() const override { return "CanvasGroup"; }
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

// Clips the children to this object's rect (axis-aligned on screen), for drawing and
// for pointer hits. The object's own graphic is drawn unless showMaskGraphic is off.
class Mask : public Component {
public:
    const char* TypeName() const override { return "Mask"; }
    bool showMaskGraphic = true;
};

// One drawable of a canvas in draw order, with what its ancestors decided.
struct UiItem {
    Component* drawable = nullptr;  // a Graphic or a Renderer
    Graphic* graphic = nullptr;     // when the drawable is a Graphic
    float alpha = 1;                // product of the canvas groups above
    std::optional<Rect> clip;       // canvas space
    bool blocksRaycasts = true;
    bool drawn = true;  // false for a mask's hidden graphic
};

// The items of one canvas or of one nested canvas that overrides sorting.
struct UiLayer {
    Canvas* canvas = nullptr;
    int sortingLayer = 0;
    int sortingOrder = 0;
    int sequence = 0;
    Camera* camera = nullptr;
    std::vector<UiItem> items;
};

// Every active canvas of the scene as layers, back to front.
void CollectUi(std::vector<UiLayer>& out);
// True when no canvas group above the object turns interaction off.
bool GroupsAllowInteraction(const class GameObject* object);
// The canvas-space rect of a rect transform (the bounding box of its world corners).
Rect CanvasRectOf(const RectTransform* rect);

}  // namespace engine
