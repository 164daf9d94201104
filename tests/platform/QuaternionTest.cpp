/*
 * Pins down the rotation conventions and numeric edge cases of Quaternion. Most checks build a
 * rotation in two ways and compare the results through SameRotation, or rotate a vector and
 * compare it through Near, because exact float equality would be too strict and q and -q mean the
 * same rotation. Exact equality is kept for cases with a defined special result, such as identity
 * for a zero axis. The inputs deliberately include opposite vectors, gimbal lock, zero vectors and
 * negated quaternions, where the usual formulas divide by zero or take the long way round.
 */
#include "platform/Quaternion.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/MathPrinters.h"
#include "platform/Mathf.h"

namespace orvo {
namespace {

// Used mainly on Dot(q, q), the squared length, which is 1 for a unit quaternion.
constexpr float kTol = 1e-5f;

// Same rotation (q and -q count as equal), within a tolerance in degrees.
::testing::AssertionResult SameRotation(const Quaternion& a, const Quaternion& b, float degrees = 0.01f) {
    float angle = Quaternion::Angle(a, b);
    // A NaN angle fails this comparison too, so a broken quaternion is reported as a difference.
    if (angle <= degrees) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << testing::PrintToString(a) << " and " << testing::PrintToString(b)
                                         << " differ by " << angle << " degrees";
}

::testing::AssertionResult Near(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    if (ApproxEqual(a, b, eps)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << testing::PrintToString(a) << " != " << testing::PrintToString(b);
}

// Difference of two angles in degrees, modulo 360.
float AngleGap(float a, float b) { return Mathf::Abs(Mathf::DeltaAngle(a, b)); }

TEST(QuaternionTest, EulerFollowsTheWorldConvention) {
    // Together these fix the axes: y is up, positive yaw turns forward to the right, positive
    // pitch tips forward down, and positive roll lifts the right side.
    EXPECT_TRUE(Near(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right()));
    EXPECT_TRUE(Near(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down()));
    EXPECT_TRUE(Near(Quaternion::Euler(0, 0, 90) * Vector3::right(), Vector3::up()));
    EXPECT_TRUE(Near(Quaternion::Euler(0, -90, 0) * Vector3::right(), Vector3::forward()));
    EXPECT_TRUE(Near(Quaternion::identity() * Vector3(1, 2, 3), {1, 2, 3}));
    EXPECT_EQ(Quaternion(), Quaternion::identity());
}

TEST(QuaternionTest, EulerAppliesRollThenPitchThenYaw) {
    const Vector3 angles[] = {{30, 0, 0}, {0, 45, 0}, {0, 0, 60}, {20, 130, -40}, {-75, 10, 200}};
    for (const Vector3& e : angles) {
        // The rightmost factor acts first, so this reads as roll about z, then pitch about x, then
        // yaw about y.
        Quaternion composed = Quaternion::AngleAxis(e.y, Vector3::up()) * Quaternion::AngleAxis(e.x, Vector3::right()) *
                              Quaternion::AngleAxis(e.z, Vector3::forward());
        EXPECT_TRUE(SameRotation(Quaternion::Euler(e), composed)) << testing::PrintToString(e);
    }
}

TEST(QuaternionTest, ProductAppliesTheRightOperandFirst) {
    Quaternion a = Quaternion::Euler(10, 70, -30);
    Quaternion b = Quaternion::AngleAxis(50, {1, 2, 3});
    // An arbitrary vector off all the axes, so that a swapped operand order cannot give the right
    // answer by symmetry.
    Vector3 v{0.3f, -1.2f, 2.0f};
    EXPECT_TRUE(Near((a * b) * v, a * (b * v)));
    // Yaw after pitch: pitching forward down first, then yawing, keeps it pointing down.
    Quaternion pitchThenYaw = Quaternion::Euler(0, 90, 0) * Quaternion::Euler(90, 0, 0);
    EXPECT_TRUE(Near(pitchThenYaw * Vector3::forward(), Vector3::down()));
}

TEST(QuaternionTest, InverseUndoesTheRotation) {
    Quaternion q = Quaternion::Euler(35, -120, 15);
    Vector3 v{4, 5, 6};
    EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * v), v));
    EXPECT_TRUE(SameRotation(q * q.Inverse(), Quaternion::identity()));
    // At three times unit length, multiplying by the plain conjugate would give w = 9; the inverse
    // must also divide by the squared length to bring w back to 1.
    Quaternion scaled{q.x * 3, q.y * 3, q.z * 3, q.w * 3};
    EXPECT_TRUE(SameRotation(scaled * Quaternion::Inverse(scaled), Quaternion::identity()));
    EXPECT_NEAR((scaled * Quaternion::Inverse(scaled)).w, 1.0f, kTol);
}

TEST(QuaternionTest, EulerAnglesRoundTripCanonicalAngles) {
    // Each pitch lies within 90 degrees of level, counting 330 as -30 and 271 as -89. Only there
    // can the same three angles be expected back; a steeper pitch has an equivalent triple with a
    // smaller one.
    const Vector3 angles[] = {{0, 0, 0},   {10, 20, 30},  {330, 315, 350}, {45, 180, 0},
                              {89, 10, 5}, {271, 359, 1}, {0, 90, 0},      {60, 270, 180}};
    for (const Vector3& e : angles) {
        Vector3 back = Quaternion::Euler(e).eulerAngles();
        // Compared modulo 360, so that 359.999 is accepted for 0.
        EXPECT_LT(AngleGap(back.x, e.x), 0.01f) << testing::PrintToString(e) << " -> " << testing::PrintToString(back);
        EXPECT_LT(AngleGap(back.y, e.y), 0.01f) << testing::PrintToString(e) << " -> " << testing::PrintToString(back);
        EXPECT_LT(AngleGap(back.z, e.z), 0.01f) << testing::PrintToString(e) << " -> " << testing::PrintToString(back);
    }
    Vector3 negative = Quaternion::Euler(-30, -45, -10).eulerAngles();
    EXPECT_TRUE(Near(negative, {330, 315, 350}, 1e-2f)) << testing::PrintToString(negative);
}

TEST(QuaternionTest, EulerAnglesReproduceAnyRotationIncludingGimbalLock) {
    // These do not come back as the same numbers, so only the rotation is compared. For example
    // {100, 20, 30} equals {80, 200, 210}, and at pitch 90 yaw and roll turn about one axis, which
    // makes {90, 0, 45} equal to {90, 315, 0}.
    const Vector3 angles[] = {{90, 30, 0},   {90, 0, 45},   {-90, 30, 40}, {270, 200, 10},
                              {100, 20, 30}, {180, 0, 0},   {-170, 45, 60}, {89.999f, 10, 20},
                              {0, 0, 0},     {720, -30, 5}};
    for (const Vector3& e : angles) {
        Quaternion q = Quaternion::Euler(e);
        Vector3 back = q.eulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f) << testing::PrintToString(e);
            // The strict bound matters for tiny negative angles: adding 360 to -1e-6 rounds to
            // exactly 360.0f, which must not be returned.
            EXPECT_LT(back[i], 360.0f) << testing::PrintToString(e);
        }
        EXPECT_TRUE(SameRotation(Quaternion::Euler(back), q, 0.02f)) << testing::PrintToString(e) << " -> "
                                                                    << testing::PrintToString(back);
    }
    // Straight down, the roll is folded into the yaw.
    Vector3 down = Quaternion::Euler(90, 30, 0).eulerAngles();
    EXPECT_TRUE(Near(down, {90, 30, 0}, 1e-2f)) << testing::PrintToString(down);
}

TEST(QuaternionTest, AngleAxisAgreesWithEulerAndToAngleAxis) {
    EXPECT_TRUE(SameRotation(Quaternion::AngleAxis(40, Vector3::right()), Quaternion::Euler(40, 0, 0)));
    // The axis need not be unit length; {0, 5, 0} gives the same turn as up.
    EXPECT_TRUE(SameRotation(Quaternion::AngleAxis(40, {0, 5, 0}), Quaternion::Euler(0, 40, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::AngleAxis(-40, Vector3::forward()), Quaternion::Euler(0, 0, -40)));
    EXPECT_EQ(Quaternion::AngleAxis(40, Vector3::zero()), Quaternion::identity());

    float degrees = 0;
    Vector3 axis;
    Quaternion::AngleAxis(75, {1, 1, 0}).ToAngleAxis(degrees, axis);
    EXPECT_NEAR(degrees, 75.0f, 1e-3f);
    EXPECT_TRUE(Near(axis, Vector3(1, 1, 0).normalized()));
    // Identity has no axis of its own, so right is the agreed answer. The angle must also be
    // written, since degrees still holds about 75 from the call above.
    Quaternion::identity().ToAngleAxis(degrees, axis);
    EXPECT_EQ(degrees, 0.0f);
    EXPECT_EQ(axis, Vector3::right());
}

TEST(QuaternionTest, LookRotationPointsForwardAlongTheDirection) {
    // Straight up and down are parallel to the default up hint, so their cross product with it is
    // zero. The entries with 1e-4f are almost parallel, where that product is tiny and easily
    // loses precision.
    const Vector3 directions[] = {{0, 0, 1},  {0, 0, -1}, {1, 0, 0},   {-3, 0, 0},  {0, 1, 0},   {0, -2, 0},
                                  {1, 1, 1},  {0.2f, -5, 0.1f}, {1e-4f, 1, 0}, {0, -1, 1e-4f}, {-1, 0.5f, -2}};
    for (const Vector3& d : directions) {
        Quaternion q = Quaternion::LookRotation(d);
        EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, kTol);
        EXPECT_TRUE(Near(q * Vector3::forward(), d.normalized())) << testing::PrintToString(d);
        Vector3 up = q * Vector3::up();
        // Up must stay perpendicular to the view direction, and the check below keeps it from
        // pointing downwards. Looking straight up or down leaves up.y at about 0, hence the small
        // negative allowance.
        EXPECT_NEAR(Vector3::Dot(up, d.normalized()), 0.0f, 1e-4f) << testing::PrintToString(d);
        EXPECT_GE(up.y, -1e-4f) << "upside down for " << testing::PrintToString(d);
    }
    // Level directions keep the camera upright.
    EXPECT_TRUE(Near(Quaternion::LookRotation({1, 0, 1}) * Vector3::up(), Vector3::up()));
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::right()), Quaternion::Euler(0, 90, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::down()), Quaternion::Euler(90, 0, 0)));
    // A custom up hint.
    EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::forward(), Vector3::right()) * Vector3::up(), Vector3::right()));
    // A zero direction cannot be normalized, so it yields identity.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
}

TEST(QuaternionTest, LookRotationPitchIsPositiveLookingDown) {
    // Looking 30 ahead and 15 down: pitch atan(15 / 30).
    Vector3 e = Quaternion::LookRotation({0, -15, 30}).eulerAngles();
    // About 26.57 degrees, positive although the direction's y is negative.
    EXPECT_NEAR(e.x, std::atan(0.5f) * Mathf::Rad2Deg, 1e-3f);
    EXPECT_NEAR(AngleGap(e.y, 0), 0.0f, 1e-3f);
}

TEST(QuaternionTest, LerpTakesTheShortPathAndStaysUnit) {
    Quaternion a = Quaternion::identity();
    Quaternion b = Quaternion::Euler(0, 90, 0);
    // The same rotation as b but with a negative dot product against a. Blending without a sign
    // flip would go the 270 degree way round and put the midpoint at yaw -135 instead of 45.
    Quaternion flippedB{-b.x, -b.y, -b.z, -b.w};
    for (const Quaternion& target : {b, flippedB}) {
        Quaternion mid = Quaternion::Lerp(a, target, 0.5f);
        EXPECT_NEAR(Quaternion::Dot(mid, mid), 1.0f, kTol);
        // Lerp can be compared with an exact angle here because the midpoint is symmetric; at
        // other fractions its angle is not proportional to t, so the quarter step below uses
        // Slerp.
        EXPECT_TRUE(SameRotation(mid, Quaternion::Euler(0, 45, 0)));
        EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, target, 0.25f), Quaternion::Euler(0, 22.5f, 0)));
        // t is clamped to 0..1: 2 ends at the target, and -1 below stays at the start.
        EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, target, 2.0f), b));
        EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, target, -1.0f), a));
    }
    // Lerp of a 160 degree turn still lands between the ends.
    Quaternion wide = Quaternion::Euler(0, 160, 0);
    float toStart = Quaternion::Angle(a, Quaternion::Lerp(a, wide, 0.5f));
    EXPECT_NEAR(toStart, 80.0f, 0.01f);
}

TEST(QuaternionTest, FastSlerpStaysWithinAFractionOfADegreeOfSlerp) {
    const Quaternion from = Quaternion::Euler(10, -35, 5);
    // At 0 degrees the textbook slerp divides by a sine of zero. At 180 both ways round are
    // equally short, so FastSlerp and Slerp must also choose the same one.
    for (float degrees : {0.0f, 0.5f, 15.0f, 60.0f, 120.0f, 179.0f, 180.0f})
        for (const Vector3& axis : {Vector3(0, 1, 0), Vector3(1, 2, -0.5f).normalized()}) {
            Quaternion to = Quaternion::AngleAxis(degrees, axis) * from;
            Quaternion flipped{-to.x, -to.y, -to.z, -to.w};
            // Negating the end must not change the path, so both signs are run at each t.
            for (const Quaternion& end : {to, flipped})
                for (float t : {0.0f, 0.1f, 0.25f, 0.5f, 0.8f, 1.0f}) {
                    Quaternion fast = Quaternion::FastSlerp(from, end, t);
                    EXPECT_NEAR(Quaternion::Dot(fast, fast), 1.0f, kTol);
                    EXPECT_TRUE(SameRotation(fast, Quaternion::Slerp(from, end, t), 0.05f))
                        << degrees << " degrees, t " << t;
                }
        }
}

TEST(QuaternionTest, AngleIsAccurateForSmallAndEquivalentRotations) {
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(0, 10, 0), Quaternion::Euler(0, 50, 0)), 40.0f, 1e-3f);
    // Taking the angle from acos of the dot product would fail here: the cosine of the half angle,
    // 0.005 degrees, rounds to 1 in float and would give 0.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0.01f, 0, 0)), 0.01f, 1e-4f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 0, 180)), 180.0f, 1e-3f);
    Quaternion q = Quaternion::Euler(20, 30, 40);
    EXPECT_NEAR(Quaternion::Angle(q, {-q.x, -q.y, -q.z, -q.w}), 0.0f, 1e-3f);
}

TEST(QuaternionTest, RotateTowardsStepsWithoutOvershoot) {
    Quaternion from = Quaternion::identity();
    Quaternion to = Quaternion::Euler(0, 90, 0);
    // The third argument is a step in degrees: 10 of the 90 between the two. A step of 500 exceeds
    // the gap and stops at the target.
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(from, to, 10), Quaternion::Euler(0, 10, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(from, to, 500), to));
    // With no angle left there is nothing to divide the step by, and the target must come back
    // exactly.
    EXPECT_EQ(Quaternion::RotateTowards(to, to, 5), to);
}

TEST(QuaternionTest, FromToRotationMapsDirections) {
    struct Case { Vector3 from, to; };
    // Lengths are ignored, as in {0, 2, 0} to {0, 0, 3}. Opposite vectors have a zero cross
    // product, so an axis must be picked some other way, and the last case is only almost
    // opposite, where the cross product is tiny but not zero.
    const Case cases[] = {
        {{0, 0, 1}, {1, 0, 0}}, {{0, 2, 0}, {0, 0, 3}},  {{1, 1, 0}, {1, 1, 0}},
        {{0, 0, 1}, {0, 0, -1}}, {{1, 0, 0}, {-4, 0, 0}}, {{1, 2, 3}, {-1, -2, -3.0001f}},
    };
    for (const Case& c : cases) {
        Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, kTol);
        EXPECT_TRUE(Near(q * c.from.normalized(), c.to.normalized()))
            << testing::PrintToString(c.from) << " -> " << testing::PrintToString(c.to);
    }
    EXPECT_EQ(Quaternion::FromToRotation(Vector3::zero(), Vector3::up()), Quaternion::identity());
}

}  // namespace
}  // namespace orvo
