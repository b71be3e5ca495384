/*
 * Lets the player rub an overlay away by multiplying a brush into a mask. Start builds a white
 * mask, copies the brush's pixels into mUtilColor and hooks the pointer events; a drag while the
 * pointer is down then calls SetTexture, which stamps the brush, counts newly cleared pixels and
 * destroys the object at the limit.
 */
#include "aquarium/ScreenClearPostEffect.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "framework/Helper.h"

using engine::Color;

void ScreenClearPostEffect::Start() {
    mTexture = engine::Texture::Create(kMask, kMask);
    mTexture->Fill(Color::White());
    mTexture->Apply();
    mMat.SetTexture("_MaskTex", mTexture);
    // The raw image shows its tint through the mask: where the mask clears, so does the overlay.
    if (auto* image = gameObject()->GetComponent<engine::RawImage>()) image->setTexture(mTexture);

    // Without a brush both sizes are 0, and SetTexture then returns at once.
    mBrushW = mTargetTexture ? mTargetTexture->width() : 0;
    mBrushH = mTargetTexture ? mTargetTexture->height() : 0;
    if (mBrushW > kMask || mBrushH > kMask) {
        // The smaller ratio fits both sides and keeps the shape: a 2048 x 1024 brush gives k = 0.5
        // and becomes 1024 x 512. A very thin brush keeps at least one pixel across.
        const float k = std::min(static_cast<float>(kMask) / mBrushW, static_cast<float>(kMask) / mBrushH);
        const int w = std::max(1, static_cast<int>(mBrushW * k)),
                  h = std::max(1, static_cast<int>(mBrushH * k));
        engine::Log::Warning("ScreenClearPostEffect: the brush (" + std::to_string(mBrushW) + " x " +
                             std::to_string(mBrushH) + ") is larger than the mask; scaled to " +
                             std::to_string(w) + " x " + std::to_string(h));
        mUtilColor.resize(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                mUtilColor[static_cast<size_t>(y) * w + x] =
                    mTargetTexture->GetPixel(std::min(mBrushW - 1, static_cast<int>((x + 0.5f) / k)),
                                             std::min(mBrushH - 1, static_cast<int>((y + 0.5f) / k)));
        mBrushW = w;
        mBrushH = h;
    } else {
        mUtilColor.resize(static_cast<size_t>(mBrushW) * mBrushH);
        for (int y = 0; y < mBrushH; ++y)
            for (int x = 0; x < mBrushW; ++x)
                mUtilColor[static_cast<size_t>(y) * mBrushW + x] = mTargetTexture->GetPixel(x, y);
    }

    mEventTrigger = gameObject()->GetComponent<engine::EventTrigger>();
    if (!mEventTrigger) mEventTrigger = gameObject()->AddComponent<engine::EventTrigger>();
    using Type = engine::EventTrigger::Type;
    // Pressing only arms the wipe. Each drag event stamps once at the current position, with
    // nothing filled in between stamps.
    Helper::AddTriggerEvent(mEventTrigger, static_cast<int>(Type::PointerDown),
                            [this](engine::PointerEventData&) { mIsDown = true; });
    Helper::AddTriggerEvent(mEventTrigger, static_cast<int>(Type::Drag), [this](engine::PointerEventData&) {
        if (mIsDown) SetTexture(engine::Input::mousePosition());
    });
    Helper::AddTriggerEvent(mEventTrigger, static_cast<int>(Type::PointerUp),
                            [this](engine::PointerEventData&) { mIsDown = false; });
}

void ScreenClearPostEffect::SetTexture(engine::Vec2 p) {
    if (!mTexture || mBrushW <= 0 || mBrushH <= 0) return;
    const float W = static_cast<float>(std::max(1, engine::Screen::width()));
    const float H = static_cast<float>(std::max(1, engine::Screen::height()));
    // Scales screen pixels to mask pixels: on a screen 512 wide, x = 100 lands on mask column 200.
    const int cx = static_cast<int>(std::floor(kMask / W * p.x));
    const int cy = static_cast<int>(std::floor(kMask / H * p.y));
    // Centres the brush and keeps its whole block inside the mask. With a brush 64 wide, column
    // 200 starts at 168, and the start stays within 0 to 960, so near an edge the block slides
    // inward instead of being cut. This relies on Start having fitted the brush to the mask.
    const int bx = std::clamp(cx - mBrushW / 2, 0, kMask - mBrushW);
    const int by = std::clamp(cy - mBrushH / 2, 0, kMask - mBrushH);
    for (int y = 0; y < mBrushH; ++y)
        for (int x = 0; x < mBrushW; ++x) {
            const Color m = mTexture->GetPixel(bx + x, by + y);
            const Color b = mUtilColor[static_cast<size_t>(y) * mBrushW + x];
            // A mask pixel counts once: the first stroke that takes its alpha below 1.
            if (m.a >= 1 && b.a < 1) ++mClearColorNum;
            // Multiplying makes strokes add up: a brush alpha of 0.5 leaves 0.5 after one stamp
            // and 0.25 after two, while a brush alpha of 1 leaves the mask's alpha as it was.
            mTexture->SetPixel(bx + x, by + y, {b.r * m.r, b.g * m.g, b.b * m.b, b.a * m.a});
        }
    mTexture->ApplyRect(bx, by, mBrushW, mBrushH);
    if (mClearColorNum >= kClearedToGo) engine::GameObject::Destroy(gameObject());
}

void ScreenClearPostEffect::OnDestroy() {
    mTexture.reset();
}
