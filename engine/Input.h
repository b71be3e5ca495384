#pragma once
// Keyboard and pointer state for the frame. The backend (or a test) queues what
// happened; at the start of each frame the queue becomes this frame's input and the
// pointer events go to the event system (UI first, then the world's colliders).
// Mouse and touch are one pointer; Escape is the phone's back key.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {

// Printable keys carry their character code.
enum class Key : int32_t {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Alpha0 = '0',
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    BackQuote = '`',
    A = 'a',
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Delete = 127,
    F1 = 0x100,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Up,
    Down,
    Left,
    Right,
    Home,
    End,
    PageUp,
    PageDown,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
};

enum class PointerPhase { Down, Move, Up, Scroll };

struct PointerInput {
    PointerPhase phase = PointerPhase::Move;
    Vec2 position;   // screen pixels, y-up, origin at the lower-left
    Vec2 scroll;     // wheel steps (Scroll only)
    int button = 0;  // 0 left (or a touch), 1 right, 2 middle
};

class Input {
public:
    static bool GetKey(Key key);      // held
    static bool GetKeyDown(Key key);  // went down this frame
    static bool GetKeyUp(Key key);
    static bool anyKeyDown();
    // The phone's back key (Escape on a keyboard) went down this frame.
    static bool backPressed() { return GetKeyDown(Key::Escape); }
    // Text typed this frame (UTF-8).
    static const std::string& inputString();

    static Vec2 mousePosition();  // screen pixels, y-up
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vec2 mouseScrollDelta();
    // This frame's pointer events, in order.
    static const std::vector<PointerInput>& pointerEvents();

    // What the backend saw; takes effect at the next frame's input phase.
    static void QueueKey(Key key, bool down);
    static void QueueText(std::string utf8);
    static void QueuePointer(PointerInput event);

    // Test helpers: a pointer at a screen point or at a canvas point (reference units).
    static void PointerDown(Vec2 screen) { QueuePointer({PointerPhase::Down, screen}); }
    static void PointerMove(Vec2 screen) { QueuePointer({PointerPhase::Move, screen}); }
    static void PointerUp(Vec2 screen) { QueuePointer({PointerPhase::Up, screen}); }
    static void PointerDownAtCanvas(Vec2 canvas);
    static void PointerMoveAtCanvas(Vec2 canvas);
    static void PointerUpAtCanvas(Vec2 canvas);
    // Down, then up at the same point.
    static void ClickAtCanvas(Vec2 canvas);

    // Makes the engine run the input phase; called by the backends and on the first
    // queued input. The engine's shutdown removes it and the next call puts it back.
    static void Install();
    // Turns the queue into this frame's input and dispatches the pointer events.
    static void ProcessFrame();
    // Input is queued, or this frame had some: the next frame is due at once, since what
    // answers input may finish its work a frame later.
    static bool busy();
    // Forgets all state and queued input (tests).
    static void Reset();
};

}  // namespace engine
