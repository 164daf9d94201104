/*
 * Three-float value type with the geometry helpers built on it. Short operations sit in the
 * struct, while the longer ones are declared there and defined inline further down, after the free
 * operators they use. The helpers lean on each other: ProjectOnPlane subtracts Project,
 * SignedAngle gives Angle a sign taken from Cross, and Slerp falls back to LerpUnclamped where no
 * turn can be defined. Degenerate input such as a near-zero vector is mostly answered with a plain
 * value instead of a division by zero.
 */
#pragma once
// World-space vector: y up, x right, z forward (left-handed). Equality is
// exact; use ApproxEqual where the original engine's tolerant == was meant.
#include <cassert>
#include <cmath>

#include "platform/Mathf.h"

namespace orvo {

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    // Below this length a vector has no usable direction.
    static constexpr float kEpsilon = 1e-5f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    // Lets a flat position be written with two numbers; z is 0.
    constexpr Vector3(float x_, float y_) : x(x_), y(y_), z(0.0f) {}

    static constexpr Vector3 zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 one() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vector3 forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vector3 back() { return {0.0f, 0.0f, -1.0f}; }
    static constexpr Vector3 up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vector3 down() { return {0.0f, -1.0f, 0.0f}; }
    static constexpr Vector3 left() { return {-1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 right() { return {1.0f, 0.0f, 0.0f}; }

    float& operator[](int i) {
        // With NDEBUG defined the check is gone, and an index other than 0 or 1 lands on z.
        assert(i >= 0 && i < 3);
        return i == 0 ? x : (i == 1 ? y : z);
    }
    float operator[](int i) const {
        assert(i >= 0 && i < 3);
        return i == 0 ? x : (i == 1 ? y : z);
    }

    float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    Vector3 normalized() const {
        float len = magnitude();
        // Callers that go on to divide by or rely on unit length must allow for this zero result.
        if (len < kEpsilon) return zero();
        return {x / len, y / len, z / len};
    }
    void Normalize() { *this = normalized(); }

    Vector3& operator+=(const Vector3& o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vector3& operator-=(const Vector3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    Vector3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }

    static float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The result is at right angles to both inputs and zero when they are parallel. Order matters:
    // Cross(right, up) is forward, and swapping the two gives back.
    static Vector3 Cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(const Vector3& a, const Vector3& b);
    static Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vector3 Min(const Vector3& a, const Vector3& b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    static Vector3 Max(const Vector3& a, const Vector3& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
    static Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t);
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
    static Vector3 ClampMagnitude(const Vector3& v, float maxLength);
    static Vector3 Project(const Vector3& v, const Vector3& onNormal);
    static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
    static Vector3 Reflect(const Vector3& inDirection, const Vector3& inNormal);
    // Unsigned angle in degrees, 0..180; 0 when either vector is (near) zero.
    static float Angle(const Vector3& from, const Vector3& to);
    // Angle() signed by which side of `axis` the turn from -> to lies:
    // SignedAngle(forward, right, up) = +90.
    static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
    // Spherical interpolation of direction, linear interpolation of length.
    static Vector3 Slerp(const Vector3& a, const Vector3& b, float t);
};

inline Vector3 operator+(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vector3 operator-(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vector3 operator-(const Vector3& v) { return {-v.x, -v.y, -v.z}; }
inline Vector3 operator*(const Vector3& v, float s) { return {v.x * s, v.y * s, v.z * s}; }
inline Vector3 operator*(float s, const Vector3& v) { return {v.x * s, v.y * s, v.z * s}; }
inline Vector3 operator/(const Vector3& v, float s) { return {v.x / s, v.y / s, v.z / s}; }
// Component by component, the same as Scale; use Dot or Cross for the other products.
inline Vector3 operator*(const Vector3& a, const Vector3& b) { return Vector3::Scale(a, b); }
inline Vector3 operator/(const Vector3& a, const Vector3& b) { return {a.x / b.x, a.y / b.y, a.z / b.z}; }
inline bool operator==(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
inline bool operator!=(const Vector3& a, const Vector3& b) { return !(a == b); }

// The default tolerance reproduces the original engine's == (squared
// distance below 1e-10).
inline bool ApproxEqual(const Vector3& a, const Vector3& b, float eps = 1e-5f) {
    // The comparison is strict, so eps = 0 matches nothing, not even equal vectors.
    return (a - b).sqrMagnitude() < eps * eps;
}

inline float Vector3::Distance(const Vector3& a, const Vector3& b) { return (a - b).magnitude(); }

inline Vector3 Vector3::Lerp(const Vector3& a, const Vector3& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

inline Vector3 Vector3::LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    // Because the end is rebuilt as a + (b - a), rounding may leave t = 1 a hair away from b.
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

inline Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    Vector3 toTarget = target - current;
    float sqrDist = toTarget.sqrMagnitude();
    // A zero distance must return here, before the division below. The sign test stops a negative
    // delta from counting as reach once it is squared.
    if (sqrDist == 0.0f || (maxDistanceDelta >= 0.0f && sqrDist <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    // Unit direction times the step: from the origin to (0, 3, 4) with a delta of 2 this gives (0,
    // 1.2, 1.6). A negative delta backs away from the target.
    return current + toTarget / std::sqrt(sqrDist) * maxDistanceDelta;
}

inline Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength) {
    // Only vectors over the limit are rescaled; the rest come back unchanged, without rounding.
    if (v.sqrMagnitude() > maxLength * maxLength) return v.normalized() * maxLength;
    return v;
}

inline Vector3 Vector3::Project(const Vector3& v, const Vector3& onNormal) {
    // Dividing by the squared length means onNormal need not be unit length. For v = (3, 4, 0) and
    // onNormal = (2, 0, 0), 6 / 4 = 1.5 gives (3, 0, 0).
    float sqrLen = Dot(onNormal, onNormal);
    // A normal this short defines no line, so the projection is zero and ProjectOnPlane hands v
    // back unchanged.
    if (sqrLen < Mathf::Epsilon) return zero();
    return onNormal * (Dot(v, onNormal) / sqrLen);
}

inline Vector3 Vector3::ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
    return v - Project(v, planeNormal);
}

inline Vector3 Vector3::Reflect(const Vector3& inDirection, const Vector3& inNormal) {
    // inNormal must be unit length, since nothing here divides by its length. (1, -1, 0) against
    // up has a dot product of -1, so 2 is added to y and the result is (1, 1, 0).
    return inDirection - 2.0f * Dot(inNormal, inDirection) * inNormal;
}

inline float Vector3::Angle(const Vector3& from, const Vector3& to) {
    float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < 1e-15f) return 0.0f;
    // Without the clamp, rounding just beyond 1 or -1 would make acos return NaN.
    float cosine = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * Mathf::Rad2Deg;
}

inline float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    // Just the side of the axis matters, not its length. For forward to right, Cross gives up,
    // whose dot product with an up axis is positive.
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

// Splits both ends into length and direction, turns dirA toward dirB by a share of the angle, then
// restores a blended length. Halfway from forward to right * 3 is 45 degrees at length 2, about
// (1.41, 0, 1.41).
inline Vector3 Vector3::Slerp(const Vector3& a, const Vector3& b, float t) {
    t = Mathf::Clamp01(t);
    float lenA = a.magnitude();
    float lenB = b.magnitude();
    // An end without a usable direction cannot be turned toward, so the vectors are blended in a
    // straight line.
    if (lenA < kEpsilon || lenB < kEpsilon) return LerpUnclamped(a, b, t);
    Vector3 dirA = a / lenA;
    Vector3 dirB = b / lenB;
    float cosine = Mathf::Clamp(Dot(dirA, dirB), -1.0f, 1.0f);
    // Unit vector in the plane of the turn, at right angles to dirA.
    Vector3 side = dirB - dirA * cosine;
    // side vanishes when the directions are parallel, and the sign of cosine tells the two cases
    // apart. In the opposite case, right is crossed with dirA unless dirA lies nearly along x,
    // where that product would be close to zero.
    if (side.magnitude() < kEpsilon) {
        if (cosine > 0.0f) return LerpUnclamped(a, b, t);
        // Opposite directions: any perpendicular plane will do.
        side = Cross(dirA, Mathf::Abs(dirA.x) < 0.9f ? right() : up());
    }
    // Before this, side is as long as the sine of the full angle; it must be unit length for the
    // cos/sin mix below to stay so.
    side.Normalize();
    float angle = std::acos(cosine) * t;
    Vector3 dir = dirA * std::cos(angle) + side * std::sin(angle);
    return dir * Mathf::LerpUnclamped(lenA, lenB, t);
}

}  // namespace orvo
