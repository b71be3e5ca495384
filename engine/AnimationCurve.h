#pragma once
// A keyframed curve: cubic Hermite between keys with in and out tangents (slopes in
// value per unit of time), held at the first and last values outside the keys.
// Ease curves and effect waveforms set in the scene are these.
#include <vector>

namespace engine {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;   // slope arriving at this key
    float outTangent = 0;  // slope leaving it; an infinite tangent holds the value (a step)
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // Flat tangents at both ends: slow in, slow out.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float value);

    // Keeps the keys sorted by time; answers the new key's index.
    int AddKey(Keyframe key);
    const std::vector<Keyframe>& keys() const { return mKeys; }
    bool empty() const { return mKeys.empty(); }
    float startTime() const { return mKeys.empty() ? 0 : mKeys.front().time; }
    float endTime() const { return mKeys.empty() ? 0 : mKeys.back().time; }

    // 0 with no key; the first or last value before or after the keys.
    float Evaluate(float time) const;

private:
    std::vector<Keyframe> mKeys;
};

}  // namespace engine
