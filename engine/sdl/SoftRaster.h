#pragma once
// Our own filler of textured triangles for drawing on the CPU. SDL's software renderer fills
// a triangle pixel by pixel with two 64-bit divisions and a generic pixel unpack a pixel;
// this one walks each row's span once and steps the texel and colour fractions by adding,
// with the same rules: vertices cut to whole pixels, pixel centres tested against the edges
// with the top-left rule, nearest texels from texel corners cut to whole texels, colours
// interpolated and every blend rounded as SDL rounds it. So what it draws is what SDL draws.
#include <cstddef>
#include <cstdint>

#include "engine/DrawList.h"

namespace engine::soft {

// How 32-bit pixels hold their channels: bytes R, G, B, A in memory (the pictures' order),
// or 0xAARRGGBB and 0x..RRGGBB words (the software renderer's surfaces and targets).
enum class Layout : uint8_t { Rgba, Argb, Xrgb };

// Pixels to draw into; pitch counts pixels.
struct Canvas {
    uint32_t* pixels = nullptr;
    int width = 0, height = 0, pitch = 0;
    Layout layout = Layout::Argb;
    int originX = 0, originY = 0;  // where pixels[0] lies on the target (a read-back part)
};

// Texels to draw from; pitch counts texels. Texture coordinates scale by the whole
// texture's size (width, height); the texels held may be a part of it, starting at originX,
// originY, that holds every texel the triangles read.
struct Texels {
    const void* pixels = nullptr;  // 32-bit texels, read as bytes may be kept
    int width = 0, height = 0, pitch = 0;
    Layout layout = Layout::Rgba;
    int originX = 0, originY = 0;
};

// The target pixels triangles may touch, inside clip (x, y at the top-left).
PixelRect PixelsTouched(const DrawVertex* vertices, size_t count, const PixelRect& clip);

// The pixels triangles cover, about.
double PixelArea(const DrawVertex* vertices, size_t count);

// Fills count / 3 triangles (vertices in target pixels, y down) inside clip.
void FillTriangles(const Canvas& target, const Texels& texels, const DrawVertex* vertices, size_t count,
                   BlendMode blend, const PixelRect& clip);

}  // namespace engine::soft
