#pragma once
// Fonts (TrueType files) and the rasterising of text into textures, through the media
// library (engine/Media.h). Works without a window, so headless runs measure and lay out
// texts the same way.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Math.h"
#include "engine/Media.h"
#include "engine/Texture.h"

namespace engine {

enum class HorizontalAlign { Left, Center, Right };

struct TextStyle {
    int pixelSize = 32;
    int wrapWidth = 0;  // pixels; 0 breaks lines only at '\n'
    HorizontalAlign align = HorizontalAlign::Left;
    Color color = Color::White();
    Color outlineColor = Color::Black();
    int outlinePixels = 0;  // 0: no outline
    bool bold = false;
};

class Font {
public:
    // The font at a resource path (e.g. "fonts/DejaVuSans"); cached; null when missing.
    static std::shared_ptr<Font> Load(std::string_view path);
    // The game's shipped font.
    static std::shared_ptr<Font> Default();
    static constexpr const char* kDefaultPath = "fonts/DejaVuSans";

    explicit Font(std::string file) : mFile(std::move(file)) {}
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& file() const { return mFile; }
    // The text as an image; null for an empty text or a font that cannot be opened.
    std::shared_ptr<Texture> Render(std::string_view text, const TextStyle& style);
    // Size in pixels of the text laid out with the style (wrapping included).
    Vec2 Measure(std::string_view text, const TextStyle& style);
    // Distance between two lines in pixels at a size.
    int LineHeight(int pixelSize);

private:
    FontFace* At(int pixelSize);
    std::string mFile;
    std::map<int, std::unique_ptr<FontFace>> mSizes;
};

}  // namespace engine
