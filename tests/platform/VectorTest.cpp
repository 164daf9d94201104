/*
 * Checks the vector types' static functions, operators and conversions against hand-worked values,
 * with no engine or scene running. Exact equality is used where the result must be exact, such as
 * a clamped end point or a zero fallback, and a tolerance where roots or trigonometry round. Much
 * of the weight lies on degenerate input: zero, tiny, parallel and opposite vectors. The tests
 * share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/Vector2.h"
#include "platform/Vector3.h"
#include "platform/Vector4.h"
#include "platform/MathPrinters.h"

namespace orvo {
namespace {

constexpr float kRootHalf = 0.70710678f;

TEST(VectorTest, CrossFollowsTheWorldAxes) {
    // The three checks are the cyclic order right, up, forward. Swapping the operands of a cross
    // product flips its sign, so a mixed-up order in the implementation fails here.
    EXPECT_EQ(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward());
    EXPECT_EQ(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right());
    EXPECT_EQ(Vector3::Cross(Vector3::forward(), Vector3::right()), Vector3::up());
}

TEST(VectorTest, AngleEdgeCases) {
    struct Case { Vector3 from, to; float expected; };
    // A vector too short to have a direction gives 0 rather than NaN. The two tiny cases bracket
    // that cut-off: 1e-16 counts as no direction, while 1e-9 still gives its true 90 degrees.
    const Case cases[] = {
        {Vector3::zero(), Vector3::forward(), 0.0f},
        {Vector3::forward(), Vector3::zero(), 0.0f},
        {{1e-16f, 0.0f, 0.0f}, Vector3::up(), 0.0f},
        {{1e-9f, 0.0f, 0.0f}, Vector3::up(), 90.0f},  // tiny but still a direction
        {{0.0f, 0.0f, 2.0f}, {0.0f, 0.0f, 5.0f}, 0.0f},
        {Vector3::forward(), Vector3::back(), 180.0f},
        {{3.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -0.5f}, 90.0f},
        {Vector3::forward(), {1.0f, 0.0f, 1.0f}, 45.0f},
        // Slightly beyond +-1 after rounding: must clamp, not give NaN.
        {{0.1f, 0.2f, 0.3f}, {0.1f, 0.2f, 0.3f}, 0.0f},
        {{0.1f, 0.2f, 0.3f}, {-0.1f, -0.2f, -0.3f}, 180.0f},
    };
    for (const Case& c : cases) {
        float angle = Vector3::Angle(c.from, c.to);
        // The tolerance is wide because the arc cosine is steep near 1: a cosine only 6e-8 short
        // of 1 already reads as about 0.02 degrees.
        EXPECT_NEAR(angle, c.expected, 0.05f) << testing::PrintToString(c.from) << " " << testing::PrintToString(c.to);
        // Converting to Vector2 drops z, so forward and back become zero vectors here. The 2D
        // function must then agree with the 3D one on the zero case too.
        EXPECT_NEAR(Vector2::Angle(c.from, c.to), Vector3::Angle(Vector2(c.from), Vector2(c.to)), 1e-4f);
    }
}

TEST(VectorTest, SignedAngleIsPositiveTurningForwardTowardRight) {
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::left(), Vector3::up()), -90.0f, 1e-4f);
    // Opposite vectors have a zero cross product and so no side to take the sign from; the result
    // must come out as +180, not -180 or 0.
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::back(), Vector3::up()), 180.0f, 1e-4f);
    // The same pair as the first check with the axis turned over: only the sign changes.
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::down()), -90.0f, 1e-4f);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::right(), Vector2::up()), 90.0f, 1e-4f);
}

TEST(VectorTest, NormalizedGivesZeroBelowTheThreshold) {
    EXPECT_EQ(Vector3(1e-6f, 0.0f, 0.0f).normalized(), Vector3::zero());
    EXPECT_EQ(Vector2(0.0f, 1e-6f).normalized(), Vector2::zero());
    // A 3-4-5 triangle: dividing by the length 5 gives 0.6 and 0.8.
    EXPECT_TRUE(ApproxEqual(Vector3(3.0f, 0.0f, 4.0f).normalized(), {0.6f, 0.0f, 0.8f}));
    Vector3 v{0.0f, -2.0f, 0.0f};
    v.Normalize();
    EXPECT_EQ(v, Vector3::down());
}

TEST(VectorTest, ProjectionAndReflection) {
    Vector3 v{2.0f, 3.0f, 4.0f};
    // The length of the second vector must not matter: the dot product 15 over the squared length
    // 25 is 0.6, and 0.6 times 5 gives back 3.
    EXPECT_TRUE(ApproxEqual(Vector3::Project(v, {0.0f, 5.0f, 0.0f}), {0.0f, 3.0f, 0.0f}));
    EXPECT_EQ(Vector3::Project(v, Vector3::zero()), Vector3::zero());
    EXPECT_TRUE(ApproxEqual(Vector3::ProjectOnPlane(v, Vector3::up()), {2.0f, 0.0f, 4.0f}));
    // The dot product with the normal is -1, so taking away twice that along up turns y from -1 to
    // 1 and leaves x alone.
    EXPECT_TRUE(ApproxEqual(Vector3::Reflect({1.0f, -1.0f, 0.0f}, Vector3::up()), {1.0f, 1.0f, 0.0f}));
}

TEST(VectorTest, MoveTowardsAndClampMagnitudeNeverOvershoot) {
    EXPECT_TRUE(ApproxEqual(Vector3::MoveTowards(Vector3::zero(), {10.0f, 0.0f, 0.0f}, 4.0f), {4.0f, 0.0f, 0.0f}));
    // The target is about 1.41 away and the step is 4, so the target itself comes back, exactly
    // enough for plain equality.
    EXPECT_EQ(Vector3::MoveTowards(Vector3::zero(), {1.0f, 1.0f, 0.0f}, 4.0f), Vector3(1.0f, 1.0f, 0.0f));
    EXPECT_EQ(Vector2::MoveTowards(Vector2::zero(), {0.0f, 3.0f}, 5.0f), Vector2(0.0f, 3.0f));
    EXPECT_TRUE(ApproxEqual(Vector3::ClampMagnitude({0.0f, 0.0f, 10.0f}, 2.0f), {0.0f, 0.0f, 2.0f}));
    EXPECT_EQ(Vector3::ClampMagnitude({0.0f, 1.0f, 0.0f}, 2.0f), Vector3::up());
    // Lerp limits the factor 3 to 1 and stops at the end, while LerpUnclamped below runs past it.
    EXPECT_EQ(Vector3::Lerp(Vector3::zero(), Vector3::one(), 3.0f), Vector3::one());
    EXPECT_EQ(Vector3::LerpUnclamped(Vector3::zero(), Vector3::one(), 2.0f), Vector3(2.0f, 2.0f, 2.0f));
}

TEST(VectorTest, SlerpTurnsDirectionAndLerpsLength) {
    Vector3 half = Vector3::Slerp(Vector3::forward(), 3.0f * Vector3::right(), 0.5f);
    // Lengths 1 and 3 meet at 2 while the direction turns 45 degrees, half of the right angle
    // between them.
    EXPECT_TRUE(ApproxEqual(half, 2.0f * Vector3(kRootHalf, 0.0f, kRootHalf), 1e-4f)) << testing::PrintToString(half);
    Vector3 opposite = Vector3::Slerp(Vector3::forward(), Vector3::back(), 0.5f);
    EXPECT_NEAR(opposite.magnitude(), 1.0f, 1e-4f);
    // Between opposite directions the plane of the turn is not defined, so only the length and the
    // angle travelled are checked, not the vector itself.
    EXPECT_NEAR(Vector3::Angle(opposite, Vector3::forward()), 90.0f, 1e-3f);
    EXPECT_TRUE(ApproxEqual(Vector3::Slerp(Vector3::forward(), Vector3::right(), 1.0f), Vector3::right()));
}

TEST(VectorTest, Vector2AndVector3ConvertBothWays) {
    Vector2 flat = Vector3{1.0f, 2.0f, 3.0f};
    EXPECT_EQ(flat, Vector2(1.0f, 2.0f));
    Vector3 lifted = Vector2{4.0f, 5.0f};
    EXPECT_EQ(lifted, Vector3(4.0f, 5.0f, 0.0f));
}

TEST(VectorTest, OperatorsAndIndexing) {
    Vector3 v{1.0f, 2.0f, 3.0f};
    EXPECT_EQ(-v, Vector3(-1.0f, -2.0f, -3.0f));
    EXPECT_EQ(v * Vector3(2.0f, 3.0f, 4.0f), Vector3(2.0f, 6.0f, 12.0f));
    // Doubling and halving are exact in binary floating point, so plain equality is enough here.
    EXPECT_EQ(2.0f * v / 2.0f, v);
    EXPECT_EQ(v[2], 3.0f);
    v[1] = 7.0f;
    EXPECT_EQ(v.y, 7.0f);
    EXPECT_NE(v, Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(Vector2(1.0f, 2.0f) * Vector2(3.0f, 4.0f), Vector2(3.0f, 8.0f));
    EXPECT_EQ(Vector3::Max({1.0f, 5.0f, -1.0f}, {2.0f, 0.0f, -3.0f}), Vector3(2.0f, 5.0f, -1.0f));
    EXPECT_EQ(Vector4::Dot({1.0f, 2.0f, 3.0f, 4.0f}, {1.0f, 1.0f, 1.0f, 1.0f}), 10.0f);
    // Tolerant equality at the original engine's threshold.
    EXPECT_TRUE(ApproxEqual(Vector3::one(), Vector3::one() + Vector3(4e-6f, 0.0f, 0.0f)));
    EXPECT_FALSE(ApproxEqual(Vector3::one(), Vector3::one() + Vector3(2e-5f, 0.0f, 0.0f)));
}

}  // namespace
}  // namespace orvo
