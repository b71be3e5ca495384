/*
 * Teaches the engine to fill its drawing, UI, physics, particle and audio components from template
 * properties, and to load textures, sprites, fonts and animator controllers from asset files. One
 * entry point runs two registration passes, once per process; they hand callbacks to the
 * registries instead of doing the work themselves. A component's callback gets the component and
 * its TemplateProps and copies values by key into fields or through setters, with shared readers
 * for what graphics, selectables and layout groups have in common. Links to other objects go
 * through ReadReference, whose callback picks the wanted component from the object it is given.
 * Enumerations are looked up in name tables whose order has to mirror the enum.
 */
#include "engine/DrawingTypes.h"

#include <algorithm>
#include <string>

#include "engine/Animator.h"
#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/Font.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Mesh.h"
#include "engine/Physics.h"
#include "engine/RectTransform.h"
#include "engine/Renderer.h"
#include "engine/Resources.h"
#include "engine/Sprite.h"
#include "engine/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// An enumeration written by name; unknown names are logged and leave the value.
template <class E, size_t N>
void ReadName(TemplateProps& p, std::string_view key, E& out, const char* const (&names)[N]) {
    // Nothing is logged here when the key cannot be read; out then keeps what the caller put in
    // it.
    std::string s;
    if (!p.Read(key, s)) return;
    for (size_t i = 0; i < N; ++i)
        if (s == names[i]) {
            // The position in names becomes the enum value, so each table must list the
            // enumerators in declaration order, starting at 0 and without gaps. With the blend
            // names, "Multiply" is found at index 2 and becomes BlendMode::Multiply. Inserting an
            // enumerator without its name in the same place shifts the later ones silently.
            out = static_cast<E>(i);
            return;
        }
    Log::Error("template: " + p.where() + ": " + std::string(key) + " has no value \"" + s + "\"");
}

// "sheet#name" is a sprite of a sheet; anything else is one image file.
std::shared_ptr<Sprite> SpriteRef(const std::string& ref) {
    // Only the first '#' splits: "ui#ok" asks for sprite "ok" of sheet "ui", and "a#b#c" for "b#c"
    // of sheet "a".
    const size_t hash = ref.find('#');
    if (hash == std::string::npos) return Sprites::Load(ref);
    return Sprites::Find(ref.substr(0, hash), ref.substr(hash + 1));
}

// set runs before this returns, and only if the key was read, so callers may capture locals by
// reference. A reference that finds no sprite is logged and still passed on as null, which
// replaces the sprite the component had instead of keeping it.
void ReadSprite(TemplateProps& p, std::string_view key, std::function<void(std::shared_ptr<Sprite>)> set) {
    std::string ref;
    if (!p.Read(key, ref)) return;
    auto s = SpriteRef(ref);
    if (!s) Log::Error("template: " + p.where() + ": no sprite " + ref);
    set(s);
}

// Rows from top to bottom, left to right within a row: index / 3 is the row and index % 3 the
// column, so "MiddleRight" at 5 is row 1, column 2. Layout groups and Text both read their
// alignment through this table, so both enums must keep this order.
const char* const kAnchors[] = {"UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
                                "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};
// Indexed by the value of Selectable's transition; buttons, toggles and input fields all reach it
// through ReadSelectable.
const char* const kTransitions[] = {"None", "ColorTint", "SpriteSwap", "Animation"};

// Props shared by Image, RawImage and Text. Each value goes through a local copy because the
// graphic offers accessors here, not fields that p.Read could fill.
void ReadGraphic(Graphic& g, TemplateProps& p) {
    Color c = g.color();
    if (p.Read("color", c)) g.setColor(c);
    bool rt = g.raycastTarget();
    if (p.Read("raycastTarget", rt)) g.setRaycastTarget(rt);
    const char* const blends[] = {"Alpha", "Additive", "Multiply", "Opaque"};
    // Starts from the current mode because setBlendMode below runs even when the key is absent or
    // its name unknown; the graphic then gets back the mode it had.
    BlendMode b = g.blendMode();
    ReadName(p, "blend", b, blends);
    g.setBlendMode(b);
}

void ReadSelectable(Selectable& s, TemplateProps& p) {
    bool on = s.interactable();
    if (p.Read("interactable", on)) s.setInteractable(on);
    ReadName(p, "transition", s.transition, kTransitions);
    p.Read("normalColor", s.normalColor);
    p.Read("pressedColor", s.pressedColor);
    p.Read("disabledColor", s.disabledColor);
    ReadSprite(p, "pressedSprite", [&](auto sp) { s.pressedSprite = sp; });
    ReadSprite(p, "disabledSprite", [&](auto sp) { s.disabledSprite = sp; });
    // The callback holds a copy of the pointer and nothing from this stack frame, so it stays
    // valid after this function returns as long as the component itself lives.
    Selectable* self = &s;
    p.ReadReference("target",
                    [self](GameObject* go) { self->setTargetGraphic(go->GetComponent<Graphic>()); });
}

void ReadLayout(LayoutGroup& l, TemplateProps& p) {
    // All or nothing: padding changes only if the value is an array of exactly four numbers, whole
    // or fractional. [10, 20, 5, 0] means left 10, right 20, top 5, bottom 0; a three-element
    // array or one holding a string is logged and leaves padding untouched.
    if (const auto* pad = p.Raw("padding")) {
        if (pad->is_array() && pad->size() == 4 &&
            std::all_of(pad->begin(), pad->end(), [](const auto& v) { return v.is_number(); }))
            l.padding = {(*pad)[0].get<float>(), (*pad)[1].get<float>(), (*pad)[2].get<float>(),
                         (*pad)[3].get<float>()};
        else
            engine::Log::Error("template: " + p.componentType() +
                               ".padding is not [left, right, top, bottom] (" + p.where() + ")");
    }
    ReadName(p, "childAlignment", l.childAlignment, kAnchors);
    p.Read("resizeToContent", l.resizeToContent);
}

// The string given to Register is the type name a template uses, and the keys inside the callbacks
// are the property names, so renaming either breaks existing templates. The C++ members can be
// renamed freely.
void RegisterComponents() {
    ComponentRegistry::Register<Canvas>("Canvas", [](Canvas& c, TemplateProps& p) {
        p.Read("overrideSorting", c.overrideSorting);
        p.Read("sortingOrder", c.sortingOrder);
        p.Read("sortingLayer", c.sortingLayerName);
    });
    ComponentRegistry::Register<CanvasGroup>("CanvasGroup", [](CanvasGroup& g, TemplateProps& p) {
        p.Read("alpha", g.alpha);
        p.Read("interactable", g.interactable);
        p.Read("blocksRaycasts", g.blocksRaycasts);
        p.Read("ignoreParentGroups", g.ignoreParentGroups);
    });
    ComponentRegistry::Register<Mask>(
        "Mask", [](Mask& m, TemplateProps& p) { p.Read("showMaskGraphic", m.showMaskGraphic); });
    ComponentRegistry::Register<Image>("Image", [](Image& img, TemplateProps& p) {
        ReadGraphic(img, p);
        ReadSprite(p, "sprite", [&](auto s) { img.setSprite(s); });
        const char* const types[] = {"Simple", "Sliced", "Filled"};
        const char* const methods[] = {"Horizontal", "Vertical", "Radial360"};
        ReadName(p, "imageType", img.type, types);  // "type" names the component
        ReadName(p, "fillMethod", img.fillMethod, methods);
        p.Read("fillAmount", img.fillAmount);
        p.Read("fillOrigin", img.fillOrigin);
        p.Read("fillClockwise", img.fillClockwise);
        p.Read("preserveAspect", img.preserveAspect);
        p.Read("pixelsPerUnitMultiplier", img.pixelsPerUnitMultiplier);
    });
    ComponentRegistry::Register<RawImage>("RawImage", [](RawImage& img, TemplateProps& p) {
        ReadGraphic(img, p);
        std::string tex;
        // The whole string goes to LoadTexture; the "sheet#name" split of SpriteRef does not apply
        // to this key.
        if (p.Read("texture", tex)) img.setTexture(Sprites::LoadTexture(tex));
    });
    ComponentRegistry::Register<Text>("Text", [](Text& t, TemplateProps& p) {
        ReadGraphic(t, p);
        // One scratch string serves three keys. That works because each setter runs only right
        // after its own successful Read, so text left from an earlier key is not applied. With
        // both "text" and "key" given, setKey comes second.
        std::string s;
        if (p.Read("text", s)) t.setText(s);
        if (p.Read("key", s)) t.setKey(s);
        if (p.Read("font", s)) t.setFont(Font::Load(s));
        p.Read("fontSize", t.fontSize);
        ReadName(p, "alignment", t.alignment, kAnchors);
        p.Read("wrap", t.wrap);
        p.Read("bold", t.bold);
        p.Read("outlineWidth", t.outlineWidth);
        p.Read("outlineColor", t.outlineColor);
    });
    ComponentRegistry::Register<Button>("Button", [](Button& b, TemplateProps& p) { ReadSelectable(b, p); });
    ComponentRegistry::Register<Toggle>("Toggle", [](Toggle& t, TemplateProps& p) {
        ReadSelectable(t, p);
        // The false is only a placeholder for Read: without "isOn" the toggle keeps its own state
        // and is not switched off.
        bool on = false;
        if (p.Read("isOn", on)) t.SetIsOnWithoutNotify(on);
        Toggle* self = &t;
        p.ReadReference("graphic", [self](GameObject* go) { self->setGraphic(go->GetComponent<Graphic>()); });
        p.ReadReference("group", [self](GameObject* go) { self->setGroup(go->GetComponent<ToggleGroup>()); });
    });
    ComponentRegistry::Register<ToggleGroup>(
        "ToggleGroup", [](ToggleGroup& g, TemplateProps& p) { p.Read("allowSwitchOff", g.allowSwitchOff); });
    ComponentRegistry::Register<ScrollRect>("ScrollRect", [](ScrollRect& s, TemplateProps& p) {
        ScrollRect* self = &s;
        p.ReadReference("content",
                        [self](GameObject* go) { self->setContent(go->GetComponent<RectTransform>()); });
        p.ReadReference("viewport",
                        [self](GameObject* go) { self->setViewport(go->GetComponent<RectTransform>()); });
        p.Read("horizontal", s.horizontal);
        p.Read("vertical", s.vertical);
        const char* const moves[] = {"Unrestricted", "Elastic", "Clamped"};
        ReadName(p, "movementType", s.movementType, moves);
        p.Read("elasticity", s.elasticity);
        p.Read("inertia", s.inertia);
        p.Read("decelerationRate", s.decelerationRate);
        p.Read("scrollSensitivity", s.scrollSensitivity);
    });
    ComponentRegistry::Register<InputField>("InputField", [](InputField& f, TemplateProps& p) {
        ReadSelectable(f, p);
        std::string s;
        if (p.Read("text", s)) f.setText(s);
        p.Read("characterLimit", f.characterLimit);
        InputField* self = &f;
        p.ReadReference("textComponent",
                        [self](GameObject* go) { self->setTextComponent(go->GetComponent<Text>()); });
        p.ReadReference("placeholder",
                        [self](GameObject* go) { self->setPlaceholder(go->GetComponent<Graphic>()); });
    });
    // A row and a column read the same props.
    const auto readLine = [](auto& l, TemplateProps& p) {
        ReadLayout(l, p);
        p.Read("spacing", l.spacing);
    };
    // The generic lambda is instantiated once per class, so l has its concrete type and any class
    // registered with it needs a spacing member besides the LayoutGroup base.
    ComponentRegistry::Register<HorizontalLayoutGroup>("HorizontalLayoutGroup", readLine);
    ComponentRegistry::Register<VerticalLayoutGroup>("VerticalLayoutGroup", readLine);
    ComponentRegistry::Register<GridLayoutGroup>("GridLayoutGroup", [](GridLayoutGroup& l, TemplateProps& p) {
        ReadLayout(l, p);
        p.Read("cellSize", l.cellSize);
        p.Read("spacing", l.spacing);
        const char* const constraints[] = {"Flexible", "FixedColumnCount", "FixedRowCount"};
        ReadName(p, "constraint", l.constraint, constraints);
        p.Read("constraintCount", l.constraintCount);
    });
    // Registered without a reader, so a template can add one but no property is read for it here.
    ComponentRegistry::Register<EventTrigger>("EventTrigger");
    ComponentRegistry::Register<Animator>("Animator", [](Animator& a, TemplateProps& p) {
        std::string path;
        if (p.Read("controller", path)) a.setController(AnimatorController::Load(path));
        p.Read("speed", a.speed);
        p.Read("unscaledTime", a.unscaledTime);
    });
    ComponentRegistry::Register<SpriteRenderer>("SpriteRenderer", [](SpriteRenderer& r, TemplateProps& p) {
        ReadSprite(p, "sprite", [&](auto s) { r.setSprite(s); });
        Color c = r.color();
        if (p.Read("color", c)) r.setColor(c);
        // Shared by both flips; each setter is guarded by its own Read, so flipX does not carry
        // over into flipY.
        bool f = false;
        if (p.Read("flipX", f)) r.setFlipX(f);
        if (p.Read("flipY", f)) r.setFlipY(f);
        std::string layer;
        if (p.Read("sortingLayer", layer)) r.setSortingLayerName(layer);
        int order = 0;
        if (p.Read("sortingOrder", order)) r.setSortingOrder(order);
        const char* const modes[] = {"Simple", "Sliced"};
        // Seeded with the current mode for the same reason as the blend mode in ReadGraphic: the
        // setter below runs whether or not a name was read.
        SpriteRenderer::DrawMode m = r.drawMode();
        ReadName(p, "drawMode", m, modes);
        r.setDrawMode(m);
        // Applied only when given, and after the draw mode is set.
        Vec2 size;
        if (p.Read("size", size)) r.setSize(size);
    });
    ComponentRegistry::Register<Camera>("Camera", [](Camera& c, TemplateProps& p) {
        p.Read("orthographic", c.orthographic);
        p.Read("orthographicSize", c.orthographicSize);
        p.Read("fieldOfView", c.fieldOfView);
        p.Read("nearClipPlane", c.nearClipPlane);
        p.Read("depth", c.depth);
        p.Read("backgroundColor", c.backgroundColor);
        int mask = 0;
        // The culling mask also becomes the event mask, and an explicit "eventMask" then overrides
        // that, so these two lines must stay in this order. cullingMask 5 alone gives 5 for both;
        // with eventMask 1 added, the camera culls with 5 and takes events with 1. Swapped, the
        // culling mask would overwrite the given event mask.
        if (p.Read("cullingMask", mask)) c.cullingMask = c.eventMask = mask;
        if (p.Read("eventMask", mask)) c.eventMask = mask;
        const char* const clears[] = {"SolidColor", "Nothing"};
        ReadName(p, "clearFlags", c.clearFlags, clears);
    });
    ComponentRegistry::Register<CircleCollider>("CircleCollider", [](CircleCollider& c, TemplateProps& p) {
        p.Read("center", c.center);
        p.Read("radius", c.radius);
        p.Read("isTrigger", c.isTrigger);
    });
    ComponentRegistry::Register<SphereCollider>("SphereCollider", [](SphereCollider& c, TemplateProps& p) {
        p.Read("center", c.center);
        p.Read("radius", c.radius);
        p.Read("isTrigger", c.isTrigger);
    });
    ComponentRegistry::Register<BoxCollider>("BoxCollider", [](BoxCollider& c, TemplateProps& p) {
        p.Read("center", c.center);
        p.Read("size", c.size);
        p.Read("isTrigger", c.isTrigger);
    });
    ComponentRegistry::Register<ParticleSystem>("ParticleSystem", [](ParticleSystem& ps, TemplateProps& p) {
        // Assigned straight to the field, so a reference that finds nothing leaves the system with
        // a null sprite.
        ReadSprite(p, "sprite", [&](auto s) { ps.sprite = s; });
        p.Read("duration", ps.duration);
        p.Read("looping", ps.looping);
        p.Read("playOnAwake", ps.playOnAwake);
        p.Read("emissionRate", ps.emissionRate);
        p.Read("burst", ps.burst);
        p.Read("maxParticles", ps.maxParticles);
        p.Read("lifetime", ps.lifetime);
        p.Read("speed", ps.speed);
        p.Read("size", ps.size);
        p.Read("spreadDegrees", ps.spreadDegrees);
        p.Read("shapeRadius", ps.shapeRadius);
        p.Read("gravity", ps.gravity);
        p.Read("startColor", ps.startColor);
        p.Read("endColor", ps.endColor);
        p.Read("worldSpace", ps.worldSpace);
        std::string layer;
        if (p.Read("sortingLayer", layer)) ps.setSortingLayerName(layer);
        int order = 0;
        if (p.Read("sortingOrder", order)) ps.setSortingOrder(order);
    });
    ComponentRegistry::Register<AudioSource>("AudioSource", [](AudioSource& a, TemplateProps& p) {
        // The clip is stored as read; unlike sprites, fonts and controllers, nothing is loaded at
        // this point.
        p.Read("clip", a.clip);
        p.Read("volume", a.volume);
        p.Read("mute", a.mute);
        p.Read("loop", a.loop);
        p.Read("playOnAwake", a.playOnAwake);
    });
}

void RegisterLoaders() {
    // Textures and sprites share these extensions, so the same image file can be loaded as either;
    // the requested type decides which loader runs.
    const std::vector<std::string> images{"png", "svg", "jpg", "jpeg"};
    Resources::RegisterLoader<Texture>("texture", images,
                                       [](const AssetFile& f) { return Texture::LoadFile(f.file); });
    Resources::RegisterLoader<Sprite>("sprite", images, [](const AssetFile& f) -> std::shared_ptr<Sprite> {
        auto t = Texture::LoadFile(f.file);
        // A failed texture load gives a null sprite, and FromTexture is not called without a
        // texture. The sprite takes the asset's name.
        return t ? Sprite::FromTexture(t, f.name) : nullptr;
    });
    // make_shared returns an object or throws, so this loader does not report a bad font file with
    // null as the sprite loader does for an image.
    Resources::RegisterLoader<Font>("font", {"ttf", "otf"},
                                    [](const AssetFile& f) { return std::make_shared<Font>(f.file); });
    // Passes the asset's path where the other loaders pass its file, and ends in the same
    // AnimatorController::Load that the Animator's "controller" property uses.
    Resources::RegisterLoader<AnimatorController>(
        "animator", {"json"}, [](const AssetFile& f) { return AnimatorController::Load(f.path); });
}

}  // namespace

// The only function here visible outside the file; everything above has internal linkage.
void RegisterDrawingTypes() {
    // Set before the registrations run, so a nested call returns at once, and an exception
    // part-way is not followed by a second attempt. It is a plain bool without a lock, so first
    // calls must not overlap on several threads.
    static bool done = false;
    if (done) return;
    done = true;
    RegisterLoaders();
    RegisterComponents();
}

}  // namespace engine
