/*
 * Pins down the edge cases of the float and int math helpers: tolerance, rounding, overload
 * choice, clamping and angle wrapping. Most results are compared exactly, while the wrapping
 * helpers are allowed gtest's small float tolerance.
 */
#include "platform/Mathf.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace orvo {
namespace {

// The tolerance grows with the larger value: at 1e6 a difference of 0.5 is a ratio of 5e-7 and
// passes, while 2.0 is 2e-6 and fails. Near zero a few denormal steps remain: 1e-44 is about 7
// steps of 1.4e-45.
TEST(MathfTest, ApproximatelyUsesRelativeAndAbsoluteTolerance) {
    struct Case { float a, b; bool expected; };
    const Case cases[] = {
        {1.0f, 1.0f + 1e-7f, true},
        {1.0f, 1.00001f, false},
        {0.0f, 0.0f, true},
        {0.0f, 1e-44f, true},    // within 8 denormal steps
        {0.0f, 1e-40f, false},
        {1e6f, 1e6f + 0.5f, true},
        {1e6f, 1e6f + 2.0f, false},
        {-3.0f, 3.0f, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::Approximately(c.a, c.b), c.expected) << c.a << " vs " << c.b;
        EXPECT_EQ(Mathf::Approximately(c.b, c.a), c.expected) << c.b << " vs " << c.a;
    }
}

TEST(MathfTest, RoundingSendsHalvesToEven) {
    struct Case { float v; int expected; };
    const Case cases[] = {
        {0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {3.5f, 4}, {-0.5f, 0}, {-1.5f, -2}, {-2.5f, -2},
        {2.4f, 2}, {2.6f, 3}, {-2.6f, -3}, {-2.4f, -2}, {7.0f, 7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::RoundToInt(c.v), c.expected) << c.v;
        // For -0.5 a result of -0.0f also passes, since it compares equal to 0.0f.
        EXPECT_EQ(Mathf::Round(c.v), static_cast<float>(c.expected)) << c.v;
    }
    // Floor goes towards negative infinity; a plain cast to int would give -1 here.
    EXPECT_EQ(Mathf::FloorToInt(-1.5f), -2);
    EXPECT_EQ(Mathf::CeilToInt(-1.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(1.2f), 2);
}

TEST(MathfTest, SignTreatsZeroAsPositive) {
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-1e-30f), -1.0f);
}

TEST(MathfTest, MixedArgumentsPickTheFloatOverload) {
    static_assert(std::is_same_v<decltype(Mathf::Clamp(2.5f, 0, 2)), float>);
    static_assert(std::is_same_v<decltype(Mathf::Clamp(5, 0, 3)), int>);
    static_assert(std::is_same_v<decltype(Mathf::Max(1.5f, 2)), float>);
    EXPECT_EQ(Mathf::Clamp(2.5f, 0, 2), 2.0f);
    // The int overload would first cut 0.25f down to 0, so this value shows that the fraction
    // survives.
    EXPECT_EQ(Mathf::Clamp(0.25f, 0, 1), 0.25f);
    EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
    EXPECT_EQ(Mathf::Min(-4, 2), -4);
    EXPECT_EQ(Mathf::Abs(-3), 3);
}

TEST(MathfTest, InterpolationClampsWhereItShould) {
    EXPECT_EQ(Mathf::Lerp(10.0f, 20.0f, 1.5f), 20.0f);
    EXPECT_EQ(Mathf::Lerp(10.0f, 20.0f, -1.0f), 10.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(10.0f, 20.0f, 1.5f), 25.0f);
    EXPECT_EQ(Mathf::InverseLerp(10.0f, 20.0f, 15.0f), 0.5f);
    EXPECT_EQ(Mathf::InverseLerp(10.0f, 20.0f, 30.0f), 1.0f);
    // An empty range gives 0 instead of dividing 0 by 0.
    EXPECT_EQ(Mathf::InverseLerp(5.0f, 5.0f, 5.0f), 0.0f);
    EXPECT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 0.5f), 5.0f);
    EXPECT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 2.0f), 10.0f);
    EXPECT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    EXPECT_EQ(Mathf::MoveTowards(9.0f, 10.0f, 3.0f), 10.0f);
    // The step is given as a positive size; its direction comes from the target.
    EXPECT_EQ(Mathf::MoveTowards(0.0f, -10.0f, 3.0f), -3.0f);
}

TEST(MathfTest, WrappingHelpersHandleNegativesAndTheSeam) {
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1.0f, 360.0f), 359.0f);
    EXPECT_FLOAT_EQ(Mathf::Repeat(725.0f, 360.0f), 5.0f);
    // The value runs up to 2 and back with a period of 4, so 3 is on the way down at 4 - 3 = 1,
    // and 5 is on the way up again at 1.
    EXPECT_FLOAT_EQ(Mathf::PingPong(3.0f, 2.0f), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::PingPong(5.0f, 2.0f), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350.0f, 10.0f), 20.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10.0f, 350.0f), -20.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0.0f, 180.0f), 180.0f);
    // -540 wraps to 180, and exactly half a turn stays positive instead of becoming -180.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0.0f, -540.0f), 180.0f);
    // Half of the 20 degree short way is added to 350, and the result is not wrapped back to 0.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 30.0f), 10.0f);
}

}  // namespace
}  // namespace orvo
