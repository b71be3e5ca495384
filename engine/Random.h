#pragma once
// The engine's random generator. Saved deals and the level catalogue depend on
// its exact sequence, so it is the project's own algorithm (xorshift128 seeded
// through splitmix32) with fixed range rules, never a standard distribution.
#include <cstdint>

namespace engine {

class RandomGenerator {
public:
    explicit RandomGenerator(int32_t seed = 0) { SetSeed(seed); }

    // Restarts the sequence; the same seed always gives the same draws.
    void SetSeed(int32_t seed);
    // The next raw 32-bit value.
    uint32_t NextU32();
    // An integer in [minInclusive, maxExclusive); answers minInclusive when the range is empty.
    int32_t Range(int32_t minInclusive, int32_t maxExclusive);
    // A float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);
    // A float in [0, 1].
    float Value();

private:
    uint32_t mState[4] = {};
};

// The generator the whole game shares, like an engine's static Random.
class Random {
public:
    static void InitState(int32_t seed) { Shared().SetSeed(seed); }
    static int32_t Range(int32_t minInclusive, int32_t maxExclusive) {
        return Shared().Range(minInclusive, maxExclusive);
    }
    static float Range(float minInclusive, float maxInclusive) {
        return Shared().Range(minInclusive, maxInclusive);
    }
    static float Value() { return Shared().Value(); }
    static RandomGenerator& Shared();
};

}  // namespace engine
