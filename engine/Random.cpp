/*
 * Draws repeatable pseudo-random numbers from four 32-bit words of state. Seeding fills the words
 * from one integer, and the integer and float draws are all built on the raw 32-bit step, so the
 * results depend on both the seed and the order of the calls.
 */
#include "engine/Random.h"

namespace engine {

namespace {
// Advances x by a fixed step and answers a scrambled copy of it. The caller's x carries the
// progress, so four calls in a row fill the four state words differently.
uint32_t SplitMix32(uint32_t& x) {
    uint32_t z = (x += 0x9E3779B9u);
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    return z ^ (z >> 16);
}
}  // namespace

void RandomGenerator::SetSeed(int32_t seed) {
    uint32_t x = static_cast<uint32_t>(seed);
    for (auto& s : mState) s = SplitMix32(x);
    if ((mState[0] | mState[1] | mState[2] | mState[3]) == 0) mState[0] = 1;  // xorshift must not be all zero
}

// The words move one place along: the oldest, mState[3], is mixed with the newest and the result
// becomes mState[0].
uint32_t RandomGenerator::NextU32() {
    uint32_t t = mState[3];
    const uint32_t s = mState[0];
    mState[3] = mState[2];
    mState[2] = mState[1];
    mState[1] = s;
    t ^= t << 11;
    t ^= t >> 8;
    mState[0] = t ^ s ^ (s >> 19);
    return mState[0];
}

int32_t RandomGenerator::Range(int32_t minInclusive, int32_t maxExclusive) {
    // An empty range takes no draw, so the sequence does not move on.
    if (maxExclusive <= minInclusive) return minInclusive;
    // The subtraction is done in 64 bits because the widest range, 4294967295 values, overflows
    // int32_t. For Range(5, 8) the span is 3, and a raw draw of 10 gives 5 + 10 % 3 = 6.
    const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int32_t>(static_cast<int64_t>(minInclusive) + NextU32() % span);
}

float RandomGenerator::Value() {
    // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 reaches 1.0.
    return static_cast<float>(NextU32() >> 8) / 16777215.0f;
}

float RandomGenerator::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

// Built on first use with seed 0, which holds until InitState reseeds it.
RandomGenerator& Random::Shared() {
    static RandomGenerator generator(0);
    return generator;
}

}  // namespace engine
