/*
 * Pins the generator's exact output for fixed seeds, then checks the bounds of its ranges and that
 * reseeding starts a sequence over.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Random.h"

using engine::RandomGenerator;

// Saved deals and the level catalogue depend on these exact numbers: if this test
// fails, every shipped level would deal differently.
TEST(RandomTest, GoldenSequenceIsPinned) {
    RandomGenerator g(12345);
    std::vector<uint32_t> raw;
    for (int i = 0; i < 4; ++i) raw.push_back(g.NextU32());
    EXPECT_EQ(raw, (std::vector<uint32_t>{3815522085u, 641607120u, 8707745u, 3407067964u}));

    // Reseeding the same generator drops whatever the raw draws left behind, so these picks depend
    // on seed 7 alone.
    g.SetSeed(7);
    std::vector<int> picks;
    for (int i = 0; i < 6; ++i) picks.push_back(g.Range(0, 52));
    EXPECT_EQ(picks, (std::vector<int>{44, 29, 29, 38, 49, 11}));

    // A negative seed is valid. The order of the two calls matters: the float range uses the draw
    // after the one Value took.
    g.SetSeed(-1);
    EXPECT_FLOAT_EQ(g.Value(), 0.42012009f);
    EXPECT_FLOAT_EQ(g.Range(2.0f, 4.0f), 3.7859497f);
}

TEST(RandomTest, RangesStayInsideTheirBounds) {
    RandomGenerator g(99);
    for (int i = 0; i < 10000; ++i) {
        const int v = g.Range(1, 5);
        ASSERT_GE(v, 1);
        ASSERT_LT(v, 5) << "the upper bound is exclusive";
        const float f = g.Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_EQ(g.Range(3, 3), 3) << "an empty range answers its lower bound";
}

TEST(RandomTest, ReseedingRestartsTheSequence) {
    RandomGenerator a(5), b(5);
    a.NextU32();
    a.SetSeed(5);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(a.NextU32(), b.NextU32());
}
