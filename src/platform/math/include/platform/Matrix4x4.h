#pragma once
// 4x4 matrix, column-major (m[col * 4 + row]) so data() goes straight to
// glUniformMatrix4fv without transposing. Projections follow the OpenGL clip
// convention (eye looks down -z, clip z in [-1, 1]); a camera looking along
// its local +z uses view = Scale(1, 1, -1) * inverse(cameraTRS).
#include "platform/Quaternion.h"
#include "platform/Vector3.h"
#include "platform/Vector4.h"

namespace orvo {

struct Matrix4x4 {
    float m[16] = {0.0f};  // zero matrix by default, as in the original engine

    static Matrix4x4 zero() { return {}; }
    static Matrix4x4 identity();

    float& operator()(int row, int col) { return m[col * 4 + row]; }
    float operator()(int row, int col) const { return m[col * 4 + row]; }
    const float* data() const { return m; }

    Vector4 GetColumn(int col) const;
    Vector4 GetRow(int row) const;
    void SetColumn(int col, const Vector4& v);
    void SetRow(int row, const Vector4& v);
    Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }

    // Full projective transform, divided by the resulting w.
    Vector3 MultiplyPoint(const Vector3& p) const;
    // Affine transform (bottom row ignored): cheaper, for TRS matrices.
    Vector3 MultiplyPoint3x4(const Vector3& p) const;
    // Rotation and scale only, no translation.
    Vector3 MultiplyVector(const Vector3& v) const;
    // The point x with MultiplyPoint3x4(x) == p, without forming the inverse
    // (zero when the matrix is singular, as inverse() gives).
    Vector3 InverseMultiplyPoint3x4(const Vector3& p) const;

    float determinant() const;
    // General inverse; the zero matrix when this one is singular.
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;

    static Matrix4x4 Translate(const Vector3& t);
    static Matrix4x4 Rotate(const Quaternion& q);
    static Matrix4x4 Scale(const Vector3& s);
    // Translate(pos) * Rotate(rot) * Scale(scale).
    static Matrix4x4 TRS(const Vector3& pos, const Quaternion& rot, const Vector3& scale);
    static Matrix4x4 Perspective(float fovYDegrees, float aspect, float zNear, float zFar);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
Vector4 operator*(const Matrix4x4& a, const Vector4& v);
bool operator==(const Matrix4x4& a, const Matrix4x4& b);
inline bool operator!=(const Matrix4x4& a, const Matrix4x4& b) { return !(a == b); }

}  // namespace orvo
