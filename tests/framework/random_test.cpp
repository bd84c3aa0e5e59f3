/*
 * Checks the framework's seeded generator and absolute-value helpers. Each test sets the global
 * bb_random_Seed first, so no test depends on run order. The expected states show that one call
 * takes one linear congruential step, seed * 1664525 + 1013904223 in 32-bit wrap-around. The
 * result is then derived from the new state.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>

#include "framework/random.h"

namespace {

TEST(Random, FirstStepFromStartSeed) {
    bb_random_Seed = 1234;
    float r = bb_random_Rnd();
    EXPECT_EQ(static_cast<uint32_t>(bb_random_Seed), 3067928073u);
    // The expected value is the new state's top 24 bits over 2^24: 3067928073 >> 8 = 11984094. It
    // fits a float's mantissa exactly, so EXPECT_EQ can be used.
    EXPECT_EQ(r, 11984094.0f / 16777216.0f);
    EXPECT_NEAR(r, 0.7143077f, 1e-7f);
}

TEST(Random, StateWrapsAndZeroSteps) {
    bb_random_Seed = 0;
    bb_random_Rnd();
    EXPECT_EQ(bb_random_Seed, 1013904223);
    bb_random_Seed = -1;  // 0xFFFFFFFF
    bb_random_Rnd();
    // The expected value is computed in unsigned arithmetic, so its wrap-around is defined; it is
    // the step applied to all ones.
    EXPECT_EQ(static_cast<uint32_t>(bb_random_Seed), 0xFFFFFFFFu * 1664525u + 1013904223u);
}

TEST(Random, EachFunctionAdvancesOnceAndSharesTheStep) {
    // The three functions scale the same fraction r from the same step.
    bb_random_Seed = 99;
    float r = bb_random_Rnd();
    int after = bb_random_Seed;
    bb_random_Seed = 99;
    EXPECT_EQ(bb_random_Rnd3(10.0f), r * 10.0f);
    EXPECT_EQ(bb_random_Seed, after);
    bb_random_Seed = 99;
    // Rnd2(a, b) is a + (b - a) * r, here 3 + 4r, taken from the same single step.
    EXPECT_EQ(bb_random_Rnd2(3.0f, 7.0f), 3.0f + 4.0f * r);
    EXPECT_EQ(bb_random_Seed, after);
}

TEST(Random, RangesOverManySteps) {
    bb_random_Seed = 1234;
    for (int i = 0; i < 20000; ++i) {
        float r = bb_random_Rnd();
        ASSERT_GE(r, 0.0f);
        ASSERT_LT(r, 1.0f);
        // With low above high the range flips: 10 - 10r lies in (0, 10], because r stays below 1.
        float a = bb_random_Rnd2(10.0f, 0.0f);
        ASSERT_GT(a, 0.0f);
        ASSERT_LE(a, 10.0f);
        float b = bb_random_Rnd3(-2.0f);
        ASSERT_GT(b, -2.0f);
        ASSERT_LE(b, 0.0f);
        ASSERT_EQ(bb_random_Rnd2(5.0f, 5.0f), 5.0f);
    }
}

TEST(Random, SequenceRepeatsAfterReseed) {
    bb_random_Seed = 777;
    float a[3] = {bb_random_Rnd(), bb_random_Rnd(), bb_random_Rnd()};
    bb_random_Seed = 777;
    for (float v : a) EXPECT_EQ(bb_random_Rnd(), v);
}

struct AbsCase {
    int in;
    int out;
};

TEST(MathAbs, IntTable) {
    const AbsCase cases[] = {{0, 0}, {5, 5}, {-5, 5}, {INT_MAX, INT_MAX}, {-INT_MAX, INT_MAX},
                             {INT_MIN, INT_MIN}};
    // INT_MIN is expected back unchanged, since its magnitude does not fit in an int.
    for (const AbsCase& c : cases) EXPECT_EQ(bb_math_Abs(c.in), c.out) << c.in;
}

TEST(MathAbs, FloatTable) {
    EXPECT_EQ(bb_math_Abs2(2.5f), 2.5f);
    EXPECT_EQ(bb_math_Abs2(-2.5f), 2.5f);
    EXPECT_EQ(bb_math_Abs2(0.0f), 0.0f);
    // -0.0 compares equal to 0 and so is returned as it is.
    EXPECT_TRUE(std::signbit(bb_math_Abs2(-0.0f)));
}

}  // namespace
