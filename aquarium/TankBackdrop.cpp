#include "aquarium/TankBackdrop.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Sprite.h"

using engine::Color;

float TankBackdrop::FloorDepthAt(const TankGeometry& g, float y, bool* onFloor) {
    // A screen height y sees the point at depth z whose height is y * H(z).
    *onFloor = true;
    if (y <= 0) return y * g.d * 0.5f;  // the front floor: H(z) z / (d / 2) = y H(z)
    const float k = g.confine.y / g.d;  // H(z) = k (d + z); the back floor z / 2.5 = y k (d + z)
    const float denom = 0.4f - y * k;
    const float z = denom > 0 ? y * k * g.d / denom : g.zBack() + 1;
    if (z > g.zBack()) *onFloor = false;
    return z;
}

void TankBackdrop::Build(const TankGeometry& g) {
    constexpr int kW = 96, kH = 256;
    mTexture = engine::Texture::Create(kW, kH);
    // A small fixed hash for the sand's grain, so every run paints the same picture.
    auto grain = [](int x, int y) {
        uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
        h = (h ^ (h >> 13)) * 1274126177u;
        return static_cast<float>((h ^ (h >> 16)) & 1023) / 1023.0f;
    };
    std::vector<Color> row(kW);
    for (int py = 0; py < kH; ++py) {
        const float y = -1 + 2 * (py + 0.5f) / kH;  // pixel rows count from the bottom
        bool onFloor = false;
        const float z = FloorDepthAt(g, y, &onFloor);
        for (int px = 0; px < kW; ++px) {
            Color c;
            if (onFloor) {
                const float far =
                    std::clamp((z - g.zFront() * 1.2f) / (g.zBack() - g.zFront() * 1.2f), 0.0f, 1.0f);
                c = Color::Lerp(sandNear, sandFar, std::pow(far, 0.8f));
                const float n = (grain(px, py) - 0.5f) * 0.08f * (1 - far);
                c = {c.r + n, c.g + n, c.b + n * 0.5f, 1};
            } else {
                const float t = std::clamp((y - 0.27f) / 0.73f, 0.0f, 1.0f);
                c = Color::Lerp(waterDeep, waterTop, t * t);
                // Faint light shafts from the surface.
                const float x = static_cast<float>(px) / kW;
                const float shaft = std::max(0.0f, std::sin(x * 17.0f + y * 3.0f)) * 0.05f * t;
                c = {c.r + shaft, c.g + shaft, c.b + shaft, 1};
            }
            row[static_cast<size_t>(px)] = c;
        }
        mTexture->SetPixels(0, py, kW, 1, row.data());
    }
    mTexture->Apply();
    setSprite(engine::Sprite::FromTexture(mTexture, "TankBackdrop"));
    // Just behind the back wall, covering the whole view there.
    const float z = g.zBack() + 0.5f;
    transform()->setPosition({0, 0, z});
    setDrawMode(DrawMode::Sliced);
    setSize({2 * g.W(z) + 0.02f, 2 * g.H(z) + 0.02f});
    setSortingOrder(-100);
}
