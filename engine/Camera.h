#pragma once
// Cameras draw the world renderers of their culling mask. The tank's camera is a
// perspective one at negative z looking to +z; the UI canvas needs no camera (it is
// drawn over everything) unless a canvas names one to draw with.
#include <functional>
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/DrawList.h"
#include "engine/Math.h"
#include "engine/Renderer.h"
#include "engine/Texture.h"

namespace engine {

class Camera : public Component {
public:
    enum class ClearFlags { SolidColor, Nothing };
    const char* TypeName() const override { return "Camera"; }

    bool orthographic = false;
    // On the screen the view height is the phone canvas's height (Screen::canvasScale() x 2560
    // pixels), so the world and the canvas keep their sizes against each other on any window.
    float orthographicSize = 5;  // half the view height in units
    float fieldOfView = 60;      // vertical, degrees
    float nearClipPlane = 0.01f;
    float depth = 0;           // cameras draw in increasing depth
    int32_t cullingMask = -1;  // layers drawn
    int32_t eventMask = -1;    // layers whose colliders take pointer events
    ClearFlags clearFlags = ClearFlags::SolidColor;
    Color backgroundColor{0.1f, 0.2f, 0.3f, 1};
    // Draws into this render target instead of the screen when set.
    std::shared_ptr<Texture> targetTexture;

    // The first enabled camera tagged "MainCamera", else the first enabled camera.
    static Camera* main();
    static std::vector<Camera*> allCameras();

    int pixelWidth() const;
    int pixelHeight() const;
    Projection projection() const;

    // Screen pixels (y-up, origin lower-left) and z = distance in front of the camera.
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // A screen point (z = distance in front of the camera) back in the world.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    // The screen point on the plane at world depth z.
    Vec3 ScreenToWorldAtDepth(Vec2 screen, float worldZ) const;
    // How much a sprite at world depth z is scaled against one at z = 0:
    // |camera z| / (|camera z| + z) for the tank camera.
    float ScaleAtDepth(float worldZ) const;
    // Half width and height of the view on the plane z = 0.
    Vec2 HalfExtentsAtZero() const;
};

// An image effect sits on a camera's object and redraws the camera's image.
class EffectContext;
class ImageEffect : public Component {
public:
    // What it does with the coming frame: draws through its source; would only copy it (the
    // camera leaves it out); or shows a picture it kept (nothing before it is drawn).
    enum class Frame { Draw, Copy, Keep };
    virtual Frame NextFrame() { return Frame::Draw; }
    // How large, against the camera's own, the first effect of a chain wants the camera's picture:
    // one that shrinks it first anyway takes it drawn small.
    virtual float SourceScale() const { return 1; }
    // Draws source into destination (null destination: the next stage, usually the screen).
    virtual void OnRenderImage(EffectContext& ctx, Texture* source, Texture* destination) = 0;
};

// Drawing helpers for image effects: copies, distortion grids and blurred copies.
class EffectContext {
public:
    explicit EffectContext(DrawList& list) : mList(list) {}
    DrawList& list() { return mList; }
    // A render target of that size for this frame (reused across frames).
    Texture* Temporary(int width, int height);
    // Gives a temporary back before the frame ends: later draws this frame may reuse it.
    void Release(Texture* temporary);
    // A target's size in pixels (null: the screen).
    static Vec2 SizeOf(Texture* target);
    // Copies source over destination's whole area.
    void Blit(Texture* source, Texture* destination, Color tint = Color::White(),
              BlendMode blend = BlendMode::Opaque);
    // Copies through a grid of cols x rows cells whose texture coordinates the function moves
    // (it gets and answers uv in 0..1, v down): a full-screen distortion.
    void BlitGrid(Texture* source, Texture* destination, int cols, int rows,
                  const std::function<Vec2(Vec2)>& uvAt, Color tint = Color::White(),
                  BlendMode blend = BlendMode::Opaque);
    // A blurred copy: halves the image `levels` times and scales it back up.
    void Blur(Texture* source, Texture* destination, int levels = 2);

private:
    DrawList& mList;
};

}  // namespace engine
