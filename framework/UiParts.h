#pragma once
// The plain pieces of UI built in code rather than from a template: a flat coloured
// rectangle and a centred label. Neither takes touches; a caller that wants one to
// switches it on.
#include <string>

#include "engine/Math.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

// A flat coloured image at pos in its parent's centre-based space.
engine::Image* MakePlainImage(engine::GameObject* parent, const std::string& name, engine::Vec2 pos,
                              engine::Vec2 size, engine::Color color);
// A text of fontSize centred in a rect of size.
engine::Text* MakeCentredText(engine::GameObject* parent, const std::string& name, const std::string& text,
                              int fontSize, engine::Vec2 size);
