/*
 * Checks the matrix type against results worked out by other means: the vector and quaternion
 * operations, hand-picked numbers and its own inverse. The fixture builds one
 * translate-rotate-scale matrix that the transform and inverse tests share, while the storage,
 * projection and camera tests build their own. Comparisons go through tolerant helpers where
 * rounding is expected, and are exact where values should come through unchanged. Points are
 * column vectors, so in a product the rightmost matrix acts first.
 */
#include "platform/Matrix4x4.h"

#include <gtest/gtest.h>

#include "platform/MathPrinters.h"

namespace orvo {
namespace {

::testing::AssertionResult Near(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    if (ApproxEqual(a, b, eps)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << testing::PrintToString(a) << " != " << testing::PrintToString(b);
}

::testing::AssertionResult NearIdentity(const Matrix4x4& m, float eps = 1e-4f) {
    Matrix4x4 id = Matrix4x4::identity();
    for (int i = 0; i < 16; ++i) {
        // The index is into column-major storage, so a failure naming element 12 points at the x
        // translation.
        if (std::fabs(m.m[i] - id.m[i]) > eps) {
            return ::testing::AssertionFailure() << "element " << i << " is " << m.m[i];
        }
    }
    return ::testing::AssertionSuccess();
}

class Matrix4x4Test : public ::testing::Test {
protected:
    Vector3 pos{1.0f, -2.0f, 5.0f};
    Quaternion rot = Quaternion::Euler(20.0f, 135.0f, -10.0f);
    // The scales differ per axis, so scaling after the rotation instead of before it would give
    // other results.
    Vector3 scale{2.0f, 0.5f, 3.0f};
    Matrix4x4 trs = Matrix4x4::TRS(pos, rot, scale);
};

TEST_F(Matrix4x4Test, StorageIsColumnMajor) {
    Matrix4x4 t = Matrix4x4::Translate({7.0f, 8.0f, 9.0f});
    EXPECT_EQ(t.m[12], 7.0f);
    EXPECT_EQ(t.m[13], 8.0f);
    EXPECT_EQ(t.m[14], 9.0f);
    // Row 0, column 3 is the same element as m[12], since the index is column * 4 + row.
    EXPECT_EQ(t(0, 3), 7.0f);
    EXPECT_EQ(t.GetColumn(3).xyz(), Vector3(7.0f, 8.0f, 9.0f));
    EXPECT_EQ(t.transpose().GetRow(3).xyz(), Vector3(7.0f, 8.0f, 9.0f));
    EXPECT_EQ(t.transpose().transpose(), t);
}

TEST_F(Matrix4x4Test, TrsMatchesScaleThenRotateThenTranslate) {
    const Vector3 points[] = {{0, 0, 0}, {1, 0, 0}, {0.5f, -3, 2}, {-4, 4, 1}};
    for (const Vector3& p : points) {
        // For p = (1, 0, 0) the scaled point is (2, 0, 0), which is then rotated and moved by pos.
        // MultiplyVector below must give the same without the move.
        Vector3 expected = pos + rot * Vector3::Scale(scale, p);
        EXPECT_TRUE(Near(trs.MultiplyPoint3x4(p), expected));
        EXPECT_TRUE(Near(trs.MultiplyPoint(p), expected));
        EXPECT_TRUE(Near(trs.MultiplyVector(p), rot * Vector3::Scale(scale, p)));
        EXPECT_TRUE(Near((trs * Vector4(p, 1.0f)).xyz(), expected));
    }
    Matrix4x4 composed = Matrix4x4::Translate(pos) * Matrix4x4::Rotate(rot) * Matrix4x4::Scale(scale);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(composed.m[i], trs.m[i], 1e-5f) << i;
    EXPECT_EQ(trs.GetPosition(), pos);
}

TEST_F(Matrix4x4Test, InverseUndoesTheTransform) {
    EXPECT_TRUE(NearIdentity(trs.inverse() * trs));
    EXPECT_TRUE(NearIdentity(trs * trs.inverse()));
    Matrix4x4 proj = Matrix4x4::Perspective(60.0f, 16.0f / 9.0f, 0.3f, 1000.0f);
    EXPECT_TRUE(NearIdentity(proj.inverse() * proj));
    Matrix4x4 general;
    // A full matrix, bottom row included, cannot be inverted by a shortcut for affine transforms.
    const float values[16] = {2, 1, -1, 3, -1, 4, 2, 1, 1, 5, 1, 1, 3, -2, -2, 6};  // no zero entries
    for (int i = 0; i < 16; ++i) general.m[i] = values[i];
    EXPECT_TRUE(NearIdentity(general.inverse() * general));
    EXPECT_NEAR(Matrix4x4::Scale({2, 3, 4}).determinant(), 24.0f, 1e-5f);
    // Solving for the point agrees with multiplying by the inverse, sheared
    // matrices included.
    Matrix4x4 sheared = trs * Matrix4x4::Rotate(Quaternion::Euler(0, 30, 0)) * Matrix4x4::Scale({1, 3, 0.5f});
    Matrix4x4 affine = general;
    // The 3x4 methods work with the upper three rows, so the bottom row must be 0, 0, 0, 1 for the
    // two ways to agree.
    affine.SetRow(3, Vector4(0, 0, 0, 1));
    for (const Matrix4x4& m : {trs, sheared, affine})
        for (Vector3 p : {Vector3(0, 0, 0), Vector3(1, -2, 3), Vector3(-40, 7, 0.25f)})
            EXPECT_TRUE(Near(m.InverseMultiplyPoint3x4(p), m.inverse().MultiplyPoint3x4(p), 1e-4f)) << p.x << "," << p.y << "," << p.z;
}

TEST_F(Matrix4x4Test, SingularMatrixInvertsToZero) {
    // A zero y scale makes the determinant 0. Both ways of inverting must then answer zero instead
    // of dividing by it.
    Matrix4x4 flat = Matrix4x4::Scale({1.0f, 0.0f, 1.0f});
    EXPECT_EQ(flat.inverse(), Matrix4x4::zero());
    EXPECT_EQ(flat.InverseMultiplyPoint3x4({1, 2, 3}), Vector3::zero());
}

TEST_F(Matrix4x4Test, PerspectiveMapsNearAndFarPlanesToClipDepth) {
    const float zNear = 0.5f, zFar = 200.0f;
    Matrix4x4 proj = Matrix4x4::Perspective(90.0f, 2.0f, zNear, zFar);
    // The projection looks along -z, so a point on the near plane has z = -zNear. MultiplyPoint
    // includes the divide by w, which brings the depths to -1 and 1.
    EXPECT_TRUE(Near(proj.MultiplyPoint({0, 0, -zNear}), {0, 0, -1}));
    EXPECT_TRUE(Near(proj.MultiplyPoint({0, 0, -zFar}), {0, 0, 1}, 1e-3f));
    // 90 degree vertical field: the top edge at distance d is at height d.
    EXPECT_TRUE(Near(proj.MultiplyPoint({0, zNear, -zNear}), {0, 1, -1}));
    // The aspect is 2, so the half width at the near plane is twice the half height: 2 * 0.5 = 1.
    EXPECT_TRUE(Near(proj.MultiplyPoint({2 * zNear, 0, -zNear}), {1, 0, -1}));
}

TEST_F(Matrix4x4Test, OrthoMapsTheBoxToTheClipCube) {
    // The last two arguments are distances along -z, so the box runs from z = -1 to z = -11.
    Matrix4x4 ortho = Matrix4x4::Ortho(-4, 4, -2, 2, 1, 11);
    EXPECT_TRUE(Near(ortho.MultiplyPoint({-4, -2, -1}), {-1, -1, -1}));
    EXPECT_TRUE(Near(ortho.MultiplyPoint({4, 2, -11}), {1, 1, 1}));
}

TEST_F(Matrix4x4Test, CameraLookingAlongPlusZSeesPointsAhead) {
    Vector3 eye{3, 2, -5};
    Vector3 target{10, 0, 4};
    Matrix4x4 camera = Matrix4x4::TRS(eye, Quaternion::LookRotation(target - eye), Vector3::one());
    // The camera looks along its own +z but the projection expects -z ahead, so the view flips z
    // after the inverse. Without the flip the target would lie behind the projection.
    Matrix4x4 view = Matrix4x4::Scale({1, 1, -1}) * camera.inverse();
    Matrix4x4 proj = Matrix4x4::Perspective(60.0f, 1.5f, 0.3f, 100.0f);
    Vector3 ndc = (proj * view).MultiplyPoint(target);
    EXPECT_NEAR(ndc.x, 0.0f, 1e-4f);
    EXPECT_NEAR(ndc.y, 0.0f, 1e-4f);
    EXPECT_GT(ndc.z, -1.0f);
    EXPECT_LT(ndc.z, 1.0f);
    // A point to the camera's right lands on the right of the screen.
    Vector3 right = (proj * view).MultiplyPoint(target + camera.MultiplyVector(Vector3::right()));
    EXPECT_GT(right.x, 0.0f);
    Vector3 above = (proj * view).MultiplyPoint(target + Vector3::up());
    EXPECT_GT(above.y, 0.0f);
}

}  // namespace
}  // namespace orvo
