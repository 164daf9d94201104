#pragma once
// Rotation. Convention: positive yaw (about +y) turns +z toward +x, positive
// pitch (about +x) turns +z toward -y, Euler order is roll, then pitch, then
// yaw. a * b applies b first, then a.
#include <cmath>

#include "platform/Vector3.h"

namespace orvo {

struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    // Default is the identity rather than an all-zero (invalid) rotation.
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    // Degrees; the rotation about z happens first, then x, then y.
    static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    static Quaternion Euler(const Vector3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    // Each angle in [0, 360); Euler(result) reproduces this rotation. Looking
    // straight up or down, the roll is folded into the yaw.
    Vector3 eulerAngles() const;

    // A zero axis gives the identity.
    static Quaternion AngleAxis(float degrees, const Vector3& axis);
    // Angle in [0, 360] degrees; axis (1, 0, 0) for a null rotation.
    void ToAngleAxis(float& degrees, Vector3& axis) const;

    // Rotation whose +z points along forward and +y as close to up as
    // possible. Identity for a zero forward; when forward is parallel to up,
    // the shortest turn from +z to forward.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::up());
    // Shortest rotation taking the direction of from onto the direction of to.
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);

    static float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Degrees, 0..180, between the two rotations.
    static float Angle(const Quaternion& a, const Quaternion& b);
    // The inverse rotation (exact for non-unit quaternions too).
    static Quaternion Inverse(const Quaternion& q);
    Quaternion Inverse() const { return Inverse(*this); }

    Quaternion normalized() const;
    void Normalize() { *this = normalized(); }

    // Normalised linear interpolation along the shorter arc.
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Slerp for unit a and b with t in [0, 1], without trigonometry: a lerp
    // whose t is bent by a fitted polynomial, within 0.05 degrees of Slerp
    // at any angle (for animation sampling and blending).
    static Quaternion FastSlerp(const Quaternion& a, const Quaternion& b, float t);
    // Turns from toward to by at most maxDegrees, without overshooting.
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
};

inline Quaternion operator*(const Quaternion& a, const Quaternion& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Rotates v; q is assumed to be (close to) unit length.
inline Vector3 operator*(const Quaternion& q, const Vector3& v) {
    Vector3 u{q.x, q.y, q.z};
    Vector3 t = 2.0f * Vector3::Cross(u, v);
    return v + q.w * t + Vector3::Cross(u, t);
}

inline bool operator==(const Quaternion& a, const Quaternion& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
inline bool operator!=(const Quaternion& a, const Quaternion& b) { return !(a == b); }

}  // namespace orvo
