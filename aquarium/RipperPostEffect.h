#pragma once
// The ripples of a touch on the tank: a ring from a tap (RipperPostEffect) or from a stretch of a
// drag (RipperDragPostEffect), each an image effect on the tank's camera that runs for its life
// and then switches itself off to wait for reuse.
#include <memory>

#include "aquarium/PostEffectBase.h"
#include "engine/AnimationCurve.h"

class RipperEffectBase : public PostEffectBase {
public:
    Vec4 startPos{};          // the touch as a share of the screen, from the lower left
    float waveStartTime = 0;  // engine seconds
    float time = 0;           // seconds since switched on; 0 while off
    float mEndTimer = 0;      // the ripple's life
    engine::Color reflection{0.5f, 0.5f, 0.5f, 1};
    engine::AnimationCurve waveform =
        Flat({{0, 0.5f}, {0.1f, 0.8f}, {0.25f, 0.2f}, {0.5f, 0.7f}, {0.75f, 0.3f}, {1, 0.5f}});
    engine::AnimationCurve waveColor =
        Flat({{0, 0.5f}, {0.2f, 0.7f}, {0.4f, 0.3f}, {0.6f, 0.7f}, {0.9f, 0.45f}, {1, 0.5f}});
    std::shared_ptr<engine::Texture> gradTexture;

    // (Re)starts a ripple that lives endTimer seconds.
    virtual void ToStart(float endTimer);
    void OnRenderImage(engine::EffectContext& ctx, engine::Texture* source,
                       engine::Texture* destination) override;

    // A curve baked into a 128 x 1 alpha texture: pixel i holds its value at i / 128.
    static std::shared_ptr<engine::Texture> Bake(const engine::AnimationCurve& curve);
    // How many curves were baked in this run.
    static int bakes() { return sBakes; }

protected:
    void Start() override;
    void Update() override;

private:
    static engine::AnimationCurve Flat(std::initializer_list<std::pair<float, float>> keys);
    static inline int sBakes = 0;
};

class RipperPostEffect : public RipperEffectBase {
public:
    const char* TypeName() const override { return "RipperPostEffect"; }
    static constexpr const char* kShader = "Tidemoor/Ripple";
    std::shared_ptr<engine::Texture> colorTexture;
    void ToStart(float endTimer) override;

protected:
    void Start() override;
};

class RipperDragPostEffect : public RipperEffectBase {
public:
    const char* TypeName() const override { return "RipperDragPostEffect"; }
    static constexpr const char* kShader = "Tidemoor/RippleDrag";
};
