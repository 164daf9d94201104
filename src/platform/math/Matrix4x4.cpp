/*
 * Builds, combines, applies and inverts 4x4 float matrices. Elements are stored column by column,
 * m[col * 4 + row], and vectors are columns on the right, so a * b applies b first and the
 * translation sits in m[12] to m[14]. Scale and Perspective fill in only some elements and count
 * on a default-made matrix being zero elsewhere. inverse() and determinant() share one cofactor
 * computation, while InverseMultiplyPoint3x4 solves for a single point without building the
 * inverse.
 */
#include "platform/Matrix4x4.h"

#include <cassert>
#include <cmath>

#include "platform/Mathf.h"

namespace orvo {

namespace {

// Cofactor expansion in double, shared by inverse() and determinant().
// Works on the raw array: the inverse of the transpose is the transpose of
// the inverse, so the storage order does not matter.
struct Adjugate {
    // Not yet divided by det, so the caller can test det for zero first.
    double inv[16];
    double det;
};

Adjugate ComputeAdjugate(const float* f) {
    double a[16];
    for (int i = 0; i < 16; ++i) a[i] = f[i];
    Adjugate r{};
    double* inv = r.inv;
    // Each entry is a signed 3x3 minor, stored transposed: inv[0] uses no element of row or column
    // 0, and inv[4] is the cofactor of a[1].
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Expands along a[0] to a[3]; because of the transposed storage their cofactors lie four
    // apart.
    r.det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    return r;
}

}  // namespace

Matrix4x4 Matrix4x4::identity() {
    Matrix4x4 r;
    r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
    return r;
}

Vector4 Matrix4x4::GetColumn(int col) const {
    // The index asserts here and below vanish in a build with NDEBUG, so callers must keep to 0 to
    // 3 themselves.
    assert(col >= 0 && col < 4);
    const float* c = m + col * 4;
    return {c[0], c[1], c[2], c[3]};
}

Vector4 Matrix4x4::GetRow(int row) const {
    assert(row >= 0 && row < 4);
    // A row is spread over the four columns, hence the steps of 4.
    return {m[row], m[4 + row], m[8 + row], m[12 + row]};
}

void Matrix4x4::SetColumn(int col, const Vector4& v) {
    assert(col >= 0 && col < 4);
    for (int row = 0; row < 4; ++row) m[col * 4 + row] = v[row];
}

void Matrix4x4::SetRow(int row, const Vector4& v) {
    assert(row >= 0 && row < 4);
    for (int col = 0; col < 4; ++col) m[col * 4 + row] = v[col];
}

// The full transform with the division by w, as a projection needs. With a Perspective matrix w is
// -z, so a point at z = -2 is divided by 2.
Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
    Vector4 r = *this * Vector4(p, 1.0f);
    return Vector3{r.x, r.y, r.z} / r.w;
}

// Ignores the bottom row and does not divide, so it equals MultiplyPoint only when that row is 0,
// 0, 0, 1.
Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
            m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// Leaves out the translation, as fits directions and offsets: a pure Translate matrix returns v
// unchanged.
Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z,
            m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Vector3 Matrix4x4::InverseMultiplyPoint3x4(const Vector3& p) const {
    // Cramer's rule on the 3x3 part: columns a, b, c and d = p - translation.
    const Vector3 a{m[0], m[1], m[2]}, b{m[4], m[5], m[6]}, c{m[8], m[9], m[10]};
    // The forward transform adds the translation last, so it has to come off first.
    const Vector3 d = p - Vector3{m[12], m[13], m[14]};
    const Vector3 bc = Vector3::Cross(b, c);
    const float det = Vector3::Dot(a, bc);
    // A zero determinant means the columns are flat and no unique answer exists; the zero vector
    // stands for that.
    if (det == 0.0f) return Vector3::zero();
    const float inv = 1.0f / det;
    // The cyclic order b x c, c x a, a x b keeps the signs right. Scale (2, 4, 5) with translation
    // (1, 0, 0) and p = (5, 4, 5) gives d = (4, 4, 5), det = 40 and the result (2, 1, 1).
    return {Vector3::Dot(d, bc) * inv, Vector3::Dot(d, Vector3::Cross(c, a)) * inv, Vector3::Dot(d, Vector3::Cross(a, b)) * inv};
}

float Matrix4x4::determinant() const { return static_cast<float>(ComputeAdjugate(m).det); }

Matrix4x4 Matrix4x4::inverse() const {
    Adjugate adj = ComputeAdjugate(m);
    Matrix4x4 r;
    // A singular matrix yields the default-made one instead of a division by zero. The test is
    // exact, so a nearly singular matrix is still inverted.
    if (adj.det == 0.0) return r;
    const double scale = 1.0 / adj.det;
    for (int i = 0; i < 16; ++i) r.m[i] = static_cast<float>(adj.inv[i] * scale);
    return r;
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) r(row, col) = (*this)(col, row);
    }
    return r;
}

Matrix4x4 Matrix4x4::Translate(const Vector3& t) {
    Matrix4x4 r = identity();
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

Matrix4x4 Matrix4x4::Rotate(const Quaternion& q) {
    // Dividing by the squared length keeps slightly denormalised
    // quaternions a pure rotation.
    const float n = Quaternion::Dot(q, q);
    // A zero quaternion gets s = 0 and thus the identity. For (0, 0, 1, 1), n is 2 and s is 1, so
    // zz and wz are 1 and the result is a quarter turn that takes x to y.
    const float s = n > 0.0f ? 2.0f / n : 0.0f;
    const float xx = q.x * q.x * s, yy = q.y * q.y * s, zz = q.z * q.z * s;
    const float xy = q.x * q.y * s, xz = q.x * q.z * s, yz = q.y * q.z * s;
    const float wx = q.w * q.x * s, wy = q.w * q.y * s, wz = q.w * q.z * s;
    Matrix4x4 r = identity();
    r(0, 0) = 1.0f - (yy + zz);
    r(0, 1) = xy - wz;
    r(0, 2) = xz + wy;
    r(1, 0) = xy + wz;
    r(1, 1) = 1.0f - (xx + zz);
    r(1, 2) = yz - wx;
    r(2, 0) = xz - wy;
    r(2, 1) = yz + wx;
    r(2, 2) = 1.0f - (xx + yy);
    return r;
}

Matrix4x4 Matrix4x4::Scale(const Vector3& s) {
    Matrix4x4 r;
    r.m[0] = s.x;
    r.m[5] = s.y;
    r.m[10] = s.z;
    // Keeps w at 1, so that points scaled by this matrix remain points.
    r.m[15] = 1.0f;
    return r;
}

// Equals Translate * Rotate * Scale: a point is scaled, then turned, then moved. Scaling the
// columns of the rotation saves the two full products.
Matrix4x4 Matrix4x4::TRS(const Vector3& pos, const Quaternion& rot, const Vector3& scale) {
    Matrix4x4 r = Rotate(rot);
    for (int col = 0; col < 3; ++col) {
        for (int row = 0; row < 3; ++row) r(row, col) *= scale[col];
    }
    r.m[12] = pos.x;
    r.m[13] = pos.y;
    r.m[14] = pos.z;
    return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovYDegrees, float aspect, float zNear, float zFar) {
    // The cotangent of half the vertical angle; 90 degrees gives 1. aspect is width over height
    // and narrows x only.
    const float f = 1.0f / std::tan(fovYDegrees * Mathf::Deg2Rad * 0.5f);
    Matrix4x4 r;
    r(0, 0) = f / aspect;
    r(1, 1) = f;
    // The view looks down -z, with -zNear mapped to -1 and -zFar to 1. For 1 and 3 the two terms
    // are -2 and -3: z = -3 gives 3, and divided by w = 3 that is 1.
    r(2, 2) = (zFar + zNear) / (zNear - zFar);
    r(2, 3) = 2.0f * zFar * zNear / (zNear - zFar);
    r(3, 2) = -1.0f;
    return r;
}

// Maps the box to -1 to 1 on each axis, so the two bounds of a pair must differ. With left 0 and
// right 800 the x scale is 0.0025 and the offset -1, which puts 400 at 0.
Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    Matrix4x4 r = identity();
    r(0, 0) = 2.0f / (right - left);
    r(1, 1) = 2.0f / (top - bottom);
    r(2, 2) = -2.0f / (zFar - zNear);
    r(0, 3) = -(right + left) / (right - left);
    r(1, 3) = -(top + bottom) / (top - bottom);
    r(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return r;
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    // Collected in a separate matrix, so assigning the product back to a or b cannot disturb the
    // sums.
    Matrix4x4 r;
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += a(row, k) * b(k, col);
            r(row, col) = sum;
        }
    }
    return r;
}

Vector4 operator*(const Matrix4x4& a, const Vector4& v) {
    return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z + a(0, 3) * v.w,
            a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z + a(1, 3) * v.w,
            a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z + a(2, 3) * v.w,
            a(3, 0) * v.x + a(3, 1) * v.y + a(3, 2) * v.z + a(3, 3) * v.w};
}

// Exact, without tolerance: matrices that differ by rounding are unequal, and one holding a NaN is
// unequal even to itself.
bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
    for (int i = 0; i < 16; ++i) {
        if (a.m[i] != b.m[i]) return false;
    }
    return true;
}

}  // namespace orvo
