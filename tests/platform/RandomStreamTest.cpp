/*
 * Checks the seeded RandomStream and the shared Random built on the same draws. The main promise
 * is repeatability: a seed must give the same sequence of values everywhere, so both the generator
 * and its mapping to ranges are pinned to fixed numbers. The other tests cover the bounds, where
 * int ranges exclude the upper end and float ranges include it. Draws advance the stream, so two
 * streams agree only while the same calls are made in the same order.
 */
#include "platform/RandomStream.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "platform/Random.h"

namespace orvo {
namespace {

// A mixed run of every kind of draw, to compare streams by.
std::vector<double> Draws(RandomStream& stream) {
    std::vector<double> out;
    for (int i = 0; i < 50; ++i) {
        out.push_back(stream.Range(0, 7));
        out.push_back(stream.Range(-3.5f, 2.0f));
        out.push_back(stream.value());
    }
    // Ints and floats widen to double without loss, so comparing two of these vectors is an exact
    // comparison.
    return out;
}

TEST(RandomStreamTest, SameSeedGivesTheSameDrawsAndReseedingRestarts) {
    RandomStream a(42);
    RandomStream b(42);
    RandomStream c(43);
    const auto first = Draws(a);
    EXPECT_EQ(first, Draws(b));
    EXPECT_NE(first, Draws(c));
    a.InitState(42);
    EXPECT_EQ(Draws(a), first);
}

TEST(RandomStreamTest, DrawsAreFixedForASeedOnEveryPlatform) {
    // mt19937's 10000th output for the default seed is fixed by the standard;
    // the mappings below are ours and must not change, or recorded plays
    // stop replaying.
    RandomStream stream(5489u);
    for (int i = 1; i < 10000; ++i) stream.NextUInt32();
    EXPECT_EQ(stream.NextUInt32(), 4123659995u);

    stream.InitState(5489u);  // first outputs: 3499211612, 581869302, 3890346734, 3586334585
    EXPECT_EQ(stream.Range(0, 10), 2);
    EXPECT_EQ(stream.Range(100, 200), 102);
    // The top 24 bits fit a float exactly, and dividing by 2^24 - 1 makes 1.0 reachable. Each draw
    // here uses one generator output.
    EXPECT_FLOAT_EQ(stream.value(), static_cast<float>(3890346734u >> 8) / 16777215.0f);
    EXPECT_FLOAT_EQ(stream.Range(10.0f, 20.0f), 10.0f + 10.0f * (static_cast<float>(3586334585u >> 8) / 16777215.0f));
}

TEST(RandomStreamTest, IntRangeIncludesTheLowerAndExcludesTheUpperBound) {
    RandomStream stream(7);
    struct Case { int min; int max; };
    const Case cases[] = {{0, 3}, {-2, 2}, {-5, -4}, {INT_MIN, INT_MIN + 2}, {INT_MAX - 2, INT_MAX}};
    for (const Case& c : cases) {
        std::set<int> seen;
        for (int i = 0; i < 400; ++i) {
            int v = stream.Range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
            seen.insert(v);
        }
        // All values must turn up, not just stay in bounds: -2..2 has to yield the four values -2,
        // -1, 0 and 1.
        EXPECT_EQ(seen.size(), static_cast<size_t>(static_cast<long long>(c.max) - c.min)) << c.min << ".." << c.max;
    }
    for (int i = 0; i < 100; ++i) {
        // The width here is 2^32 - 1, too large for a signed int. The lower bound needs no check,
        // as no int is below INT_MIN.
        int v = stream.Range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
    }
}

TEST(RandomStreamTest, IntRangeGivesTheMinimumWhenTheRangeIsEmpty) {
    RandomStream stream(7);
    EXPECT_EQ(stream.Range(5, 5), 5);
    EXPECT_EQ(stream.Range(5, 2), 5);
    EXPECT_EQ(stream.Range(INT_MAX, INT_MIN), INT_MAX);
}

TEST(RandomStreamTest, FloatDrawsStayInsideTheClosedRange) {
    RandomStream stream(11);
    struct Case { float a; float b; };
    // 0.1 + (0.3 - 0.1) rounds above 0.3f; the draw must still not.
    const Case cases[] = {{0.1f, 0.3f}, {-1.0f, 1.0f}, {2.0f, 1.0f}, {1e-8f, 2e-8f}, {-3e38f, 3e38f}};
    for (const Case& c : cases) {
        const float low = std::min(c.a, c.b);
        const float high = std::max(c.a, c.b);
        for (int i = 0; i < 2000; ++i) {
            float v = stream.Range(c.a, c.b);
            ASSERT_GE(v, low) << c.a << ".." << c.b;
            ASSERT_LE(v, high) << c.a << ".." << c.b;
        }
    }
    EXPECT_EQ(stream.Range(1.5f, 1.5f), 1.5f);
    for (int i = 0; i < 2000; ++i) {
        float v = stream.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
}

TEST(RandomTest, SharedStreamReplaysAfterInitState) {
    Random::InitState(2024);
    RandomStream same(2024);
    for (int i = 0; i < 20; ++i) {
        // Both sides must make the same draws in step, since one extra draw on either would shift
        // the rest.
        EXPECT_EQ(Random::Range(0, 1000), same.Range(0, 1000));
        EXPECT_EQ(Random::Range(0.0f, 5.0f), same.Range(0.0f, 5.0f));
        EXPECT_EQ(Random::value(), same.value());
    }
}

}  // namespace
}  // namespace orvo
