/*
 * Two-float value type whose arithmetic is written inline, component by component. The length
 * helpers all build on sqrMagnitude, and normalized() answers zero for a vector too short to have
 * a direction. The static helpers return new values and leave their arguments alone; Normalize(),
 * the compound assignments and the writable index are what change a vector in place. Equality is
 * exact, with ApproxEqual as the tolerant form.
 */
#pragma once
// Screen and UI vector (x right, y up). Converts implicitly to and from
// Vector3 (z dropped / zero), as the game code expects.
#include <cassert>
#include <cmath>

#include "platform/Mathf.h"
#include "platform/Vector3.h"

namespace orvo {

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    // Shorter vectors than this normalize to zero, which avoids dividing by a tiny or zero length.
    static constexpr float kEpsilon = 1e-5f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    // The loss of z is silent: (1, 2, 3) becomes (1, 2), and converting back gives (1, 2, 0).
    constexpr Vector2(const Vector3& v) : x(v.x), y(v.y) {}  // NOLINT: implicit by design
    constexpr operator Vector3() const { return {x, y, 0.0f}; }  // NOLINT: implicit by design

    static constexpr Vector2 zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 one() { return {1.0f, 1.0f}; }
    static constexpr Vector2 up() { return {0.0f, 1.0f}; }
    static constexpr Vector2 down() { return {0.0f, -1.0f}; }
    static constexpr Vector2 left() { return {-1.0f, 0.0f}; }
    static constexpr Vector2 right() { return {1.0f, 0.0f}; }

    float& operator[](int i) {
        // The range check disappears when NDEBUG is defined; an index other than 0 then lands on
        // y.
        assert(i >= 0 && i < 2);
        return i == 0 ? x : y;
    }
    float operator[](int i) const {
        assert(i >= 0 && i < 2);
        return i == 0 ? x : y;
    }

    float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    Vector2 normalized() const {
        float len = magnitude();
        if (len < kEpsilon) return zero();
        return {x / len, y / len};
    }
    void Normalize() { *this = normalized(); }

    Vector2& operator+=(const Vector2& o) { x += o.x; y += o.y; return *this; }
    Vector2& operator-=(const Vector2& o) { x -= o.x; y -= o.y; return *this; }
    Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
    Vector2& operator/=(float s) { x /= s; y /= s; return *this; }

    static float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
    static float Distance(const Vector2& a, const Vector2& b) {
        float dx = a.x - b.x;
        float dy = a.y - b.y;
        return std::sqrt(dx * dx + dy * dy);
    }
    static Vector2 Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
    static Vector2 Min(const Vector2& a, const Vector2& b) { return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)}; }
    static Vector2 Max(const Vector2& a, const Vector2& b) { return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)}; }
    // t is used as given, so values outside 0..1 extrapolate: from (0, 0) to (10, 0), t = 1.5
    // gives (15, 0).
    static Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static Vector2 Lerp(const Vector2& a, const Vector2& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    // Steps at most maxDistanceDelta and lands on the target rather than passing it. From (0, 0)
    // to (3, 4) with a delta of 2, step is 2 / 5 = 0.4 and the result is (1.2, 1.6). A negative
    // delta moves away from the target.
    static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta) {
        float dx = target.x - current.x;
        float dy = target.y - current.y;
        float sqrDist = dx * dx + dy * dy;
        // The zero test protects the division below. The sign test is needed because squaring
        // hides a negative delta, which would otherwise look like enough reach to arrive.
        if (sqrDist == 0.0f || (maxDistanceDelta >= 0.0f && sqrDist <= maxDistanceDelta * maxDistanceDelta)) {
            return target;
        }
        float step = maxDistanceDelta / std::sqrt(sqrDist);
        return {current.x + dx * step, current.y + dy * step};
    }
    static Vector2 ClampMagnitude(const Vector2& v, float maxLength) {
        // Comparing squares saves the root for vectors already short enough. With maxLength 5, (6,
        // 8) has 100 > 25 and becomes (0.6, 0.8) * 5 = (3, 4).
        if (v.sqrMagnitude() > maxLength * maxLength) {
            Vector2 dir = v.normalized();
            return {dir.x * maxLength, dir.y * maxLength};
        }
        return v;
    }
    // Unsigned angle in degrees, 0..180; 0 when either vector is (near) zero.
    static float Angle(const Vector2& from, const Vector2& to) {
        float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
        if (denominator < 1e-15f) return 0.0f;
        // Rounding can push the quotient slightly past 1 or -1, where acos would return NaN.
        float cosine = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
        return std::acos(cosine) * Mathf::Rad2Deg;
    }
    // Positive when `to` lies counter-clockwise of `from` (x right, y up).
    static float SignedAngle(const Vector2& from, const Vector2& to) {
        // The sign comes from the z part of the cross product: (1, 0) to (0, 1) gives 1 * 1 - 0 *
        // 0 = 1, hence +90.
        return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
    }
};

inline Vector2 operator+(const Vector2& a, const Vector2& b) { return {a.x + b.x, a.y + b.y}; }
inline Vector2 operator-(const Vector2& a, const Vector2& b) { return {a.x - b.x, a.y - b.y}; }
inline Vector2 operator-(const Vector2& v) { return {-v.x, -v.y}; }
inline Vector2 operator*(const Vector2& v, float s) { return {v.x * s, v.y * s}; }
inline Vector2 operator*(float s, const Vector2& v) { return {v.x * s, v.y * s}; }
inline Vector2 operator/(const Vector2& v, float s) { return {v.x / s, v.y / s}; }
// Component by component, not a dot product: (2, 3) * (4, 5) is (8, 15).
inline Vector2 operator*(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
inline Vector2 operator/(const Vector2& a, const Vector2& b) { return {a.x / b.x, a.y / b.y}; }
inline bool operator==(const Vector2& a, const Vector2& b) { return a.x == b.x && a.y == b.y; }
inline bool operator!=(const Vector2& a, const Vector2& b) { return !(a == b); }

inline bool ApproxEqual(const Vector2& a, const Vector2& b, float eps = 1e-5f) {
    // Squares are compared to avoid a root. The test is strict, so with eps = 0 even identical
    // vectors do not match.
    return (a - b).sqrMagnitude() < eps * eps;
}

}  // namespace orvo
