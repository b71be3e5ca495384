#pragma once
// The developer table's bars: the felt under the table, the running game's numbers across
// the top, a row of buttons along the bottom and the no-more-moves notice. The game window
// shares the table's button handlers and the clock's wake.
#include <functional>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace GameScreens {

struct BarButton {
    std::string label;
    std::function<void()> press;
};

// The game window's handlers of the table's own buttons.
void OnBtnUndoClick();
void OnBtnHintClick();
void OnBtnMagicClick();
void OnBtnRetryClick();
void OnBtnNewClick();

// While the deal's clock runs, asks for a frame when its second turns over (the engine rests).
void WakeForClock();

// A plain coloured panel at a place in its parent's centre-based space.
engine::GameObject* Panel(engine::GameObject* parent, const char* name, engine::Vec2 pos, engine::Vec2 size,
                          engine::Color color);
// A centred text filling a rect of the given size.
engine::Text* Caption(engine::GameObject* parent, const std::string& text, int fontSize,
                      engine::Vec2 size = {900, 110});
// A labelled button that calls press when clicked.
engine::GameObject* AddButton(engine::GameObject* parent, const std::string& label, engine::Vec2 pos,
                              engine::Vec2 size, std::function<void()> press);

// The felt under the table, reaching the window's edges; what is built after it lies above it.
engine::GameObject* BuildFelt(engine::GameObject* parent);
// The top line of score, moves and time, refreshed every frame.
engine::GameObject* BuildScoreLine(engine::GameObject* parent);
// The bottom row of buttons, evenly spread.
engine::GameObject* BuildButtonBar(engine::GameObject* parent, const std::vector<BarButton>& buttons);
// The short "no more moves" notice, hidden until ShowNoMoreMoveNotice shows it for a while.
void BuildNoMoreMoveNotice(engine::GameObject* parent);
void ShowNoMoreMoveNotice();

}  // namespace GameScreens
