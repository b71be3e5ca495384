#pragma once
// The standard ease functions: a fraction of a tween's time (0..1) to a fraction of
// its way. Back and elastic eases leave 0..1 on purpose.
namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The back eases' usual overshoot: the way goes 10% past its end (or before its start).
constexpr float kDefaultOvershoot = 1.70158f;

// t is clamped to 0..1. overshoot is used by the back eases only.
float EaseValue(Ease ease, float t, float overshoot = kDefaultOvershoot);

}  // namespace engine
