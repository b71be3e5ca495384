#pragma once
// Sprites: named rectangles of a texture. A sprite sheet is a folder of images (one
// sprite per file, named by the file) or an image with a JSON list of named
// rectangles; each sheet is loaded once and kept for the run.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/Texture.h"

namespace engine {

// Edges kept unscaled when a sprite is drawn sliced (9-slice), in pixels.
struct Border {
    float left = 0, bottom = 0, right = 0, top = 0;
    bool empty() const { return left <= 0 && bottom <= 0 && right <= 0 && top <= 0; }
};

struct Sprite {
    std::string name;
    std::shared_ptr<Texture> texture;
    Rect rect;               // pixels in the texture; x, y is the top-left corner (image order)
    Vec2 pivot{0.5f, 0.5f};  // normalised, (0, 0) is the lower-left corner
    Border border;
    float pixelsPerUnit = 100;  // world units of a sprite renderer; UI images use pixels as units

    Vec2 size() const { return {rect.width, rect.height}; }
    // Texture coordinates of the lower-left and upper-right corners (v grows downwards).
    Vec2 uvMin() const;
    Vec2 uvMax() const;
    // A sprite covering a whole texture.
    static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> texture, std::string name = {});
};

class Sprites {
public:
    // Every sprite of the sheet at a resource path (no extension), in the sheet's order.
    // A missing sheet is cached as empty, so it is not looked for again.
    static const std::vector<std::shared_ptr<Sprite>>& LoadSheet(std::string_view path);
    // The first sprite of that name in the sheet; null when none.
    static std::shared_ptr<Sprite> Find(std::string_view sheet, std::string_view name);
    // One image file as a sprite (cached); null when missing. A sheet beside it of the same
    // name (Panel.svg and Panel.json) gives that sprite's rectangle, pivot and borders.
    static std::shared_ptr<Sprite> Load(std::string_view path);
    // One image file as a texture (cached); null when missing.
    static std::shared_ptr<Texture> LoadTexture(std::string_view path);
    // The absolute file of an image resource (tries .png, .svg, .jpg); empty when none.
    static std::string FindImageFile(std::string_view path);

    // How many sheets were read from disk (tests check the cache with it).
    static int sheetLoads();
    static void ClearCache();
};

}  // namespace engine
