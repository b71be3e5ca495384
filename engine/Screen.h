#pragma once
// The drawable surface: its size in pixels, the safe area, and the mapping between
// screen pixels (y-up, origin at the lower-left) and the UI canvas reference space
// (1440 wide, y-up, origin at the centre). The canvas is the phone's portrait screen: it
// fits inside any window, centred, with bars beside it on a window wider than 9:16; a
// window narrower than that gets a taller canvas instead, so a tall phone is filled.
#include <functional>
#include <optional>

#include "engine/Math.h"

namespace engine {

class Screen {
public:
    static int width() { return sWidth; }
    static int height() { return sHeight; }
    static float dpi() { return sDpi; }
    // Sets the pixel size; the backend calls it on start and on every resize. The canvas
    // takes its fit for the new size and every UI tree is laid out again.
    static void SetSize(int width, int height);
    static void SetDpi(float dpi) { sDpi = dpi; }

    // The part of the screen free of notches and rounded corners, in pixels (y-up).
    // Defaults to the whole screen; tests and the developer build may set one.
    static Rect safeArea();
    static void SetSafeArea(std::optional<Rect> area) { sSafeArea = area; }

    static bool fullScreen() { return sFullScreen; }
    // Asks the backend to enter or leave full screen (F11 toggles it too).
    static void SetFullScreen(bool on);
    static void SetFullScreenHandler(std::function<void(bool)> handler) {
        sFullScreenHandler = std::move(handler);
    }
    static void NoteFullScreen(bool on) { sFullScreen = on; }

    // How the canvas sits in a window of that many pixels: its reference size (1440 wide and
    // 2560 tall, taller where the window is narrower than 9:16) and the pixels per unit that
    // fit it inside the window, centred.
    struct Fit {
        Vec2 reference;
        float scale = 1;
    };
    static Fit FitCanvas(int width, int height);

    // Pixels per canvas reference unit: the reference space is scaled to fit and centred.
    static float canvasScale();
    static Vec2 ScreenToCanvas(Vec2 screen);
    static Vec2 CanvasToScreen(Vec2 canvas);
    // The canvas on the screen, in pixels (y-up); the bars lie outside it.
    static Rect canvasRect();
    // The whole window in canvas units: the reference space and the bars beside it.
    static Rect WindowInCanvas();

private:
    static inline int sWidth = 540, sHeight = 960;
    static inline float sDpi = 96;
    static inline bool sFullScreen = false;
    static inline std::optional<Rect> sSafeArea;
    static inline std::function<void(bool)> sFullScreenHandler;
};

}  // namespace engine
