#pragma once
// The developer panels' labels are Chinese as well as English: they are drawn with a packaged
// font that has those glyphs (Debian's fonts-wqy-microhei, Latin and Chinese in one face, scripts/deps), or
// with the game's own font, after a warning, where that package is missing.
#include <memory>

namespace engine {
class Font;
class GameObject;
}  // namespace engine

namespace devtools {

std::shared_ptr<engine::Font> LabelFont();
// Every text under root, inactive ones too, takes the label font.
void UseLabelFont(engine::GameObject* root);

}  // namespace devtools
