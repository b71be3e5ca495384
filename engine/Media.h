#pragma once
// What the engine asks of the media library beneath it: image files decoded into textures
// and text set in a font at a pixel size. engine/sdl/ provides the one the game uses
// (SDL2_image and SDL2_ttf); no engine file outside that folder sees the library. It works
// without a window, so headless runs load images and lay out texts as a windowed run does.
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Texture;
struct TextStyle;

// One font file at one pixel size.
class FontFace {
public:
    virtual ~FontFace() = default;
    // Distance between two lines in pixels.
    virtual int LineSkip() = 0;
    // Width in pixels of one line of text.
    virtual int Width(std::string_view line, bool bold) = 0;
    // How many characters of the line fit in a width of pixels.
    virtual int FittingCharacters(std::string_view line, int width, bool bold) = 0;
    // The text as an image (wrapped, aligned and outlined as the style says); null when empty.
    virtual std::shared_ptr<Texture> Render(std::string_view text, const TextStyle& style) = 0;
};

class MediaLibrary {
public:
    virtual ~MediaLibrary() = default;
    // A PNG, JPEG or SVG file (absolute path) as RGBA pixels; null when unreadable.
    virtual std::shared_ptr<Texture> LoadImage(const std::string& path) = 0;
    // The font file at a pixel size; null when it cannot be opened.
    virtual std::unique_ptr<FontFace> OpenFont(const std::string& file, int pixelSize) = 0;

    // The library in use: the SDL one unless another was installed.
    static MediaLibrary& Current();
    static void Install(std::unique_ptr<MediaLibrary> library);
};

// The SDL2_image and SDL2_ttf library (engine/sdl/SdlMedia.cpp).
std::unique_ptr<MediaLibrary> MakeSdlMediaLibrary();

}  // namespace engine
