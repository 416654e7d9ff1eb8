// The drand48-family generator, bit for bit, and the draws derived from it
// (the float draw the scene takes, and the tests' others).
#include "qel/random.h"
#include "support/random_draws.h"

#include <gtest/gtest.h>

#include <cmath>

#include <vector>

using qel::Random48;

// Each test seeds a Random48 and checks either its raw seed field or the values drawn from it. The
// helpers nextInt, nextDouble and gaussianDraws take the generator by reference and advance its
// seed, so comparing seeds shows how many steps a draw used. Expected values are compared exactly,
// so a change in draw order or rounding fails here.
TEST(Random48, SeedIsXoredWithTheMultiplier) {
    EXPECT_EQ(Random48(1).seed, 0x5DEECE66CLL);
    EXPECT_EQ(Random48(0).seed, 0x5DEECE66DLL);
    // A negative seed is sign-extended to 64 bits before the XOR.
    EXPECT_EQ(Random48(-1).seed, ~0x5DEECE66DLL);
    EXPECT_EQ(Random48(-2).seed, static_cast<std::int64_t>(-2) ^ 0x5DEECE66DLL);
}

TEST(Random48, KnownSequencesFromSeedOne) {
    Random48 bits(1);
    std::vector<int> got;
    for (int i = 0; i < 6; i++)
        got.push_back(bits.next(24));
    EXPECT_EQ(got, (std::vector<int>{12262101, 1685660, 6880014, 6835705, 3484876, 607928}));

    Random48 floats(1);
    // This is the first 24-bit draw above over 2^24: 12262101 / 16777216 = 0.73087817.
    EXPECT_EQ(floats.nextFloat(), 0.7308781743049622f);
    EXPECT_EQ(floats.nextFloat(), 0.10047316551208496f);

    Random48 tens(1);
    got.clear();
    for (int i = 0; i < 10; i++)
        got.push_back(nextInt(tens, 10));
    EXPECT_EQ(got, (std::vector<int>{5, 8, 7, 3, 4, 4, 4, 6, 8, 8}));

    Random48 sixteens(1);
    got.clear();
    for (int i = 0; i < 5; i++)
        got.push_back(nextInt(sixteens, 16));
    // For a power of two the result is the draw's top bits: 12262101 >> 20 is 11, and 1685660 >>
    // 20 is 1.
    EXPECT_EQ(got, (std::vector<int>{11, 1, 6, 6, 3}));

    Random48 doubles(1);
    EXPECT_EQ(nextDouble(doubles), 0.7308781907032909);
}

TEST(Random48, NextIntOfOneIsZeroAndStillDraws) {
    Random48 a(7), b(7);
    for (int i = 0; i < 5; i++) {
        EXPECT_EQ(nextInt(a, 1), 0);
        b.next(31);
        // Equal seeds mean that a range of one still costs exactly one step, so later draws do not
        // shift.
        EXPECT_EQ(a.seed, b.seed);
    }
}

TEST(Random48, SameSeedSameSequenceAndSetSeedRestarts) {
    Random48 a(42), b(42);
    for (int i = 0; i < 100; i++)
        ASSERT_EQ(a.next(31), b.next(31));
    a.setSeed(42);
    Random48 fresh(42);
    EXPECT_EQ(a.seed, fresh.seed);
    EXPECT_EQ(nextDouble(a), nextDouble(fresh));
}

TEST(Random48, NonPowerOfTwoRangesStayInRange) {
    Random48 r(3);
    for (int n : {3, 7, 10, 1000003, 0x7FFFFFFF})
        for (int i = 0; i < 200; i++) {
            int v = nextInt(r, n);
            ASSERT_GE(v, 0);
            ASSERT_LT(v, n);
        }
}

TEST(Random48, GaussianKeepsItsSpareWithoutDrawing) {
    Random48 r(1);
    gaussianDraws g;
    double first = g.next(r);
    EXPECT_TRUE(g.haveSpare);
    std::int64_t before = r.seed;
    double second = g.next(r);
    EXPECT_EQ(r.seed, before);
    EXPECT_FALSE(g.haveSpare);
    EXPECT_NE(first, second);

    // The first call draws pairs of 24-bit floats until one lies in the unit disc.
    Random48 replay(1);
    double u, v, s;
    do {
        u = 2.0 * replay.nextFloat() - 1.0;
        v = 2.0 * replay.nextFloat() - 1.0;
        s = u * u + v * v;
    } while (s >= 1.0 || s == 0.0);
    // The loop's rejections keep this finite: s of 0 would divide by zero, and s above 1 would put
    // a negative number under the root.
    double m = std::sqrt(-2.0 * std::log(s) / s);
    EXPECT_EQ(first, u * m);
    EXPECT_EQ(second, v * m);
    // Equal seeds show that the first call used these draws and no others.
    EXPECT_EQ(replay.seed, before);
}

TEST(Random48, SetSeedLeavesTheSpareInPlace) {
    Random48 r(5);
    gaussianDraws g;
    g.next(r);
    double spare = g.spare;
    // The spare lives in g, not in r, so reseeding cannot clear it; repeating a Gaussian sequence
    // also takes a fresh gaussianDraws.
    r.setSeed(9);
    EXPECT_TRUE(g.haveSpare);
    EXPECT_EQ(g.next(r), spare);
}
