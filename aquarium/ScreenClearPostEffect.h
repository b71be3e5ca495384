#pragma once
// A wipe-to-clear overlay on a raw image: a 1024 x 1024 mask kept on the CPU that the player
// rubs away with a brush; each rub changes and uploads only the brush's block, counts the
// pixels it clears as it goes, and the overlay removes itself once 30 % of the mask is clear.
#include <memory>
#include <vector>

#include "aquarium/PostEffectBase.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class EventTrigger;
class RawImage;
}  // namespace engine

class ScreenClearPostEffect : public engine::Component {
public:
    const char* TypeName() const override { return "ScreenClearPostEffect"; }
    static constexpr int kMask = 1024;
    static constexpr int kClearedToGo = 314573;  // 30 % of the mask, rounded up

    // The brush; a brush larger than the mask is scaled down to fit, with a log line.
    std::shared_ptr<engine::Texture> mTargetTexture;

    // Wipes at a pointer position in screen pixels.
    void SetTexture(engine::Vec2 pos);
    int clearedCount() const { return mClearColorNum; }
    const std::shared_ptr<engine::Texture>& mask() const { return mTexture; }
    int brushWidth() const { return mBrushW; }
    int brushHeight() const { return mBrushH; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    std::shared_ptr<engine::Texture> mTexture;
    EffectMaterial mMat{nullptr};
    std::vector<engine::Color> mUtilColor;  // the brush, rows from the bottom
    int mBrushW = 0, mBrushH = 0;
    int mClearColorNum = 0;
    bool mIsDown = false;
    engine::EventTrigger* mEventTrigger = nullptr;
};
