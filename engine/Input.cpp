/*
 * Gathers keys, text and pointer events as they arrive and turns them once a frame into the state
 * that the getters answer from. The queue calls only append, after making sure the engine's input
 * phase runs ProcessFrame; so a getter sees an event only after the next ProcessFrame. That step
 * drops the last frame's edges, drains the three queues and passes the pointer events on to
 * EventSystem. All of it shares the single State behind S().
 */
#include "engine/Input.h"

#include <algorithm>
#include <set>

#include "engine/Engine.h"
#include "engine/Screen.h"
#include "engine/ui/EventSystem.h"

namespace engine {

namespace {

struct QueuedKey {
    Key key;
    bool down;
};

struct State {
    std::vector<QueuedKey> keyQueue;
    std::string textQueue;
    std::vector<PointerInput> pointerQueue;

    // held lasts until the key's up event; down and up hold only this frame's edges.
    std::set<Key> held, down, up;
    std::string text;
    std::vector<PointerInput> pointers;
    Vec2 mouse;
    bool buttons[3] = {false, false, false};
    bool buttonsDown[3] = {false, false, false};
    bool buttonsUp[3] = {false, false, false};
    Vec2 scroll;
    bool installed = false;
};

State& S() {
    static State s;
    return s;
}

bool ValidButton(int b) {
    return b >= 0 && b < 3;
}

}  // namespace

bool Input::GetKey(Key key) {
    return S().held.count(key) > 0;
}
bool Input::GetKeyDown(Key key) {
    return S().down.count(key) > 0;
}
bool Input::GetKeyUp(Key key) {
    return S().up.count(key) > 0;
}
bool Input::anyKeyDown() {
    return !S().down.empty();
}
const std::string& Input::inputString() {
    return S().text;
}
Vec2 Input::mousePosition() {
    return S().mouse;
}
bool Input::GetMouseButton(int b) {
    return ValidButton(b) && S().buttons[b];
}
bool Input::GetMouseButtonDown(int b) {
    return ValidButton(b) && S().buttonsDown[b];
}
bool Input::GetMouseButtonUp(int b) {
    return ValidButton(b) && S().buttonsUp[b];
}
Vec2 Input::mouseScrollDelta() {
    return S().scroll;
}
const std::vector<PointerInput>& Input::pointerEvents() {
    return S().pointers;
}

void Input::QueueKey(Key key, bool down) {
    Install();
    S().keyQueue.push_back({key, down});
}

void Input::QueueText(std::string utf8) {
    Install();
    S().textQueue += utf8;
}

void Input::QueuePointer(PointerInput event) {
    Install();
    S().pointerQueue.push_back(event);
}

void Input::PointerDownAtCanvas(Vec2 canvas) {
    PointerDown(Screen::CanvasToScreen(canvas));
}
void Input::PointerMoveAtCanvas(Vec2 canvas) {
    PointerMove(Screen::CanvasToScreen(canvas));
}
void Input::PointerUpAtCanvas(Vec2 canvas) {
    PointerUp(Screen::CanvasToScreen(canvas));
}
void Input::ClickAtCanvas(Vec2 canvas) {
    PointerDownAtCanvas(canvas);
    PointerUpAtCanvas(canvas);
}

void Input::Install() {
    State& s = S();
    // A second hook would run ProcessFrame twice a frame, and the second run would wipe the edges
    // the first had just set.
    if (s.installed) return;
    s.installed = true;
    Engine& e = Engine::Get();
    e.AddHook(FramePhase::Input, [] { ProcessFrame(); });
    e.AddShutdownHook([] { S().installed = false; });
}

void Input::ProcessFrame() {
    State& s = S();
    s.down.clear();
    s.up.clear();
    for (int i = 0; i < 3; ++i) s.buttonsDown[i] = s.buttonsUp[i] = false;
    s.scroll = {};
    for (const QueuedKey& k : s.keyQueue) {
        if (k.down) {
            // A repeated down of a held key is no new press. Down and up queued in one frame leave
            // the key in both down and up but not in held, so a quick tap still shows in
            // GetKeyDown.
            if (!s.held.count(k.key)) s.down.insert(k.key);
            s.held.insert(k.key);
        } else {
            s.held.erase(k.key);
            s.up.insert(k.key);
        }
    }
    s.keyQueue.clear();
    s.text = std::move(s.textQueue);
    // A moved-from string has no promised content, so it is cleared before new text is appended.
    s.textQueue.clear();
    s.pointers = std::move(s.pointerQueue);
    s.pointerQueue.clear();
    for (const PointerInput& p : s.pointers) {
        if (p.phase != PointerPhase::Scroll) s.mouse = p.position;
        if (p.phase == PointerPhase::Scroll) s.scroll += p.scroll;
        // An event with another button number still moves the mouse and reaches EventSystem, but
        // must not index the arrays.
        if (!ValidButton(p.button)) continue;
        if (p.phase == PointerPhase::Down) s.buttons[p.button] = s.buttonsDown[p.button] = true;
        if (p.phase == PointerPhase::Up) {
            s.buttons[p.button] = false;
            s.buttonsUp[p.button] = true;
        }
    }
    // Comes last, so handlers that ask Input already see this frame's state.
    EventSystem::ProcessFrame(s.pointers);
}

bool Input::busy() {
    // A key that is merely held does not count; one frame without new input empties the rest and
    // ends the busy state.
    const State& s = S();
    return !s.keyQueue.empty() || !s.textQueue.empty() || !s.pointerQueue.empty() || !s.down.empty() ||
           !s.up.empty() || !s.text.empty() || !s.pointers.empty();
}

void Input::Reset() {
    State& s = S();
    // The hook stays with the engine through a reset, so the flag must too, or the next queued
    // event would add another.
    const bool installed = s.installed;
    s = State{};
    s.installed = installed;
    EventSystem::Reset();
}

}  // namespace engine
