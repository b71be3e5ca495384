/*
 * Animates light on the tank's floor by stepping through a list of textures. Update shows the next
 * one when its timer has run out, signals the change through WaterBeat and tells the engine when
 * it needs another frame. The static helpers prepare the rest: one builds the tiled mesh, the
 * other turns a picture's brightness into the strength that SetStrength applies as alpha.
 */
#include "aquarium/WaterCauticsPostEffect.h"

#include <algorithm>
#include <cmath>

#include "aquarium/DistortPostEffect.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Mesh.h"
#include "engine/Time.h"

void WaterCauticsPostEffect::Start() {
    mRenderer = gameObject()->GetComponent<engine::MeshRenderer>();
    if (mRenderer) mRenderer->color = color;
}

void WaterCauticsPostEffect::SetStrength(float strength) {
    if (!mRenderer) mRenderer = gameObject()->GetComponent<engine::MeshRenderer>();
    if (!mRenderer) return;
    const float k = std::clamp(strength, 0.0f, 1.0f);
    // Scales the alpha of color, not the renderer's current one, so repeated calls do not
    // compound: 0.2 at strength 0.5 gives 0.1 each time.
    mRenderer->color = {color.r, color.g, color.b, color.a * k};
}

float WaterCauticsPostEffect::StrengthFor(const engine::Texture& picture) {
    const int w = picture.width(), h = picture.height();
    if (w <= 0 || h <= 0 || picture.isRenderTarget()) return 1;
    double sum = 0;
    int n = 0;
    for (int y = 0; y < h * 62 / 100; y += 8)
        for (int x = 0; x < w; x += 8) {
            const engine::Color c = picture.GetPixel(x, y);
            sum += 0.3 * c.r + 0.59 * c.g + 0.11 * c.b;
            ++n;
        }
    // The power dims dark pictures more than bright ones: a mean of 0.25 gives 0.125, while 1
    // stays 1.
    return n ? static_cast<float>(std::pow(sum / n, 1.5)) : 1.0f;
}

void WaterCauticsPostEffect::Update() {
    if (WaterRestsForTheCards()) return;  // the picture does not change
    if (mTimer >= mPlayTimer && !CauticsTexs.empty()) {
        // The index wraps at kFrames whatever the list's length; the modulo keeps it in range, so
        // with 16 textures index 59 shows number 11.
        const auto& frame = CauticsTexs[static_cast<size_t>(mIndex) % CauticsTexs.size()];
        mMat.SetTexture("_CauticsTexBottom", frame);
        if (mRenderer) mRenderer->texture = frame;
        mTimer = 0;
        mIndex = mIndex + 1 == kFrames ? 0 : mIndex + 1;
        WaterBeat::Beat();
    }
    // Added after the test, so the swap falls on the frame after the time is reached. The wait is
    // divided by the time scale: 0.06 left at half speed means waking after 0.12.
    mTimer += engine::Time::deltaTime();
    // Only the frame that shows the next picture is needed.
    if (mTimer >= mPlayTimer)
        engine::Engine::Get().RequestFrame();
    else
        engine::Engine::Get().WakeAfter((mPlayTimer - mTimer) / std::max(engine::Time::timeScale(), 1e-3f));
}

void WaterCauticsPostEffect::BuildFloorMesh(engine::MeshRenderer& renderer, float floorTop,
                                            float widthScale) {
    engine::Mesh mesh;
    float bottom = -5, height = 1.4f;
    // Heights shrinking by 0.8 from 1.4 add up to less than 7, so rows alone would not get past 2;
    // below 0.1 the last row is stretched to floorTop.
    while (bottom < floorTop - 1e-3f) {
        // The last row reaches the top, however small the rows have become.
        const float top = height < 0.1f ? floorTop : std::min(floorTop, bottom + height);
        const float rowH = top - bottom;
        const float tileW = height * widthScale;  // a square in the world
        const float v1 = rowH / height;           // a cut last row shows the tile's lower part
        for (float left = -5; left < 5 - 1e-3f; left += tileW) {
            const float right = std::min(5.0f, left + tileW);
            // The last tile is cut at the plane's edge and shows the same share of its texture:
            // with tiles 1.4 wide, the eighth is 0.2 wide and u1 is about 0.14.
            const float u1 = (right - left) / tileW;
            const uint32_t base = static_cast<uint32_t>(mesh.vertices.size());
            mesh.vertices.insert(mesh.vertices.end(),
                                 {{left, bottom, 0}, {left, top, 0}, {right, top, 0}, {right, bottom, 0}});
            mesh.uv.insert(mesh.uv.end(), {{0, 1}, {0, 1 - v1}, {u1, 1 - v1}, {u1, 1}});
            // Full light at the bottom edge, falling towards a quarter at floorTop.
            const float light = std::clamp(0.25f + 0.75f * (floorTop - bottom) / (floorTop + 5), 0.0f, 1.0f);
            mesh.colors.insert(mesh.colors.end(), 4, engine::Color{light, light, light, 1});
            for (uint32_t k : {base, base + 1, base + 2, base, base + 2, base + 3}) mesh.indices.push_back(k);
        }
        bottom = top;
        height *= 0.8f;  // farther rows are smaller and catch less light
    }
    renderer.mesh = std::move(mesh);
}
