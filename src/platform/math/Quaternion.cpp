#include "platform/Quaternion.h"

#include <cmath>

#include "platform/Mathf.h"

namespace orvo {

namespace {

Quaternion FromAxes(const Vector3& xAxis, const Vector3& yAxis, const Vector3& zAxis) {
    // Rotation matrix with the axes as columns; m[row][col].
    const float m00 = xAxis.x, m01 = yAxis.x, m02 = zAxis.x;
    const float m10 = xAxis.y, m11 = yAxis.y, m12 = zAxis.y;
    const float m20 = xAxis.z, m21 = yAxis.z, m22 = zAxis.z;
    const float trace = m00 + m11 + m22;
    // Divide by the largest component to stay accurate for every rotation.
    Quaternion q;
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

// Degrees wrapped into [0, 360), never -0.
float WrapDegrees(double radians) {
    double deg = std::fmod(radians * (180.0 / 3.14159265358979323846), 360.0);
    if (deg < 0.0) deg += 360.0;
    float result = static_cast<float>(deg) + 0.0f;
    return result >= 360.0f ? 0.0f : result;
}

}  // namespace

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    const float hx = xDeg * Mathf::Deg2Rad * 0.5f;
    const float hy = yDeg * Mathf::Deg2Rad * 0.5f;
    const float hz = zDeg * Mathf::Deg2Rad * 0.5f;
    const Quaternion qx{std::sin(hx), 0.0f, 0.0f, std::cos(hx)};
    const Quaternion qy{0.0f, std::sin(hy), 0.0f, std::cos(hy)};
    const Quaternion qz{0.0f, 0.0f, std::sin(hz), std::cos(hz)};
    return qy * qx * qz;
}

Vector3 Quaternion::eulerAngles() const {
    // Work in double: the gimbal test below needs the small cosine accurately.
    const double qx = x, qy = y, qz = z, qw = w;
    const double n = qx * qx + qy * qy + qz * qz + qw * qw;
    if (n == 0.0) return Vector3::zero();
    const double s = 2.0 / n;
    const double m00 = 1.0 - s * (qy * qy + qz * qz);
    const double m01 = s * (qx * qy - qw * qz);
    const double m02 = s * (qx * qz + qw * qy);
    const double m10 = s * (qx * qy + qw * qz);
    const double m11 = 1.0 - s * (qx * qx + qz * qz);
    const double m12 = s * (qy * qz - qw * qx);
    const double m22 = 1.0 - s * (qx * qx + qy * qy);

    // For R = Ry * Rx * Rz: m12 = -sin(pitch), (m10, m11) = cos(pitch) * (sin, cos)(roll),
    // (m02, m22) = cos(pitch) * (sin, cos)(yaw).
    const double sinPitch = -m12;
    const double cosPitch = std::hypot(m10, m11);
    double pitch, yaw, roll;
    if (cosPitch < 1e-5) {
        // Straight up or down: yaw and roll turn about the same axis, so
        // all of it goes into the yaw.
        pitch = sinPitch > 0.0 ? 3.14159265358979323846 / 2.0 : -3.14159265358979323846 / 2.0;
        yaw = sinPitch > 0.0 ? std::atan2(m01, m00) : std::atan2(-m01, m00);
        roll = 0.0;
    } else {
        pitch = std::atan2(sinPitch, cosPitch);
        yaw = std::atan2(m02, m22);
        roll = std::atan2(m10, m11);
    }
    return {WrapDegrees(pitch), WrapDegrees(yaw), WrapDegrees(roll)};
}

Quaternion Quaternion::AngleAxis(float degrees, const Vector3& axis) {
    Vector3 n = axis.normalized();
    if (n == Vector3::zero()) return identity();
    const float half = degrees * Mathf::Deg2Rad * 0.5f;
    const float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

void Quaternion::ToAngleAxis(float& degrees, Vector3& axis) const {
    Quaternion q = normalized();
    Vector3 v{q.x, q.y, q.z};
    float sinHalf = v.magnitude();
    degrees = 2.0f * std::atan2(sinHalf, q.w) * Mathf::Rad2Deg;
    axis = sinHalf > 1e-7f ? v / sinHalf : Vector3::right();
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    float length = forward.magnitude();
    if (length < Vector3::kEpsilon) return identity();
    Vector3 zAxis = forward / length;
    Vector3 xAxis = Vector3::Cross(up, zAxis);
    float xLength = xAxis.magnitude();
    if (xLength < Vector3::kEpsilon) return FromToRotation(Vector3::forward(), zAxis);
    xAxis /= xLength;
    Vector3 yAxis = Vector3::Cross(zAxis, xAxis);
    return FromAxes(xAxis, yAxis, zAxis);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    Vector3 a = from.normalized();
    Vector3 b = to.normalized();
    if (a == Vector3::zero() || b == Vector3::zero()) return identity();
    float cosine = Vector3::Dot(a, b);
    if (cosine < -0.999999f) {
        // Opposite: half a turn about any axis at right angles to from.
        Vector3 axis = Vector3::Cross(Vector3::right(), a);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
        return AngleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::Cross(a, b);
    return Quaternion{c.x, c.y, c.z, 1.0f + cosine}.normalized();
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // From the relative rotation: atan2 stays accurate for tiny angles
    // where acos of the dot product would not.
    Quaternion r = Inverse(a) * b;
    float sinHalf = Vector3{r.x, r.y, r.z}.magnitude();
    return 2.0f * std::atan2(sinHalf, Mathf::Abs(r.w)) * Mathf::Rad2Deg;
}

Quaternion Quaternion::Inverse(const Quaternion& q) {
    float n = Dot(q, q);
    if (n == 0.0f) return q;
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

Quaternion Quaternion::normalized() const {
    float length = std::sqrt(Dot(*this, *this));
    if (length < 1e-30f) return identity();
    return {x / length, y / length, z / length, w / length};
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    // q and -q are the same rotation; pick the sign that gives the short way.
    const float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    const float u = 1.0f - t;
    const float v = t * sign;
    return Quaternion{a.x * u + b.x * v, a.y * u + b.y * v, a.z * u + b.z * v, a.w * u + b.w * v}.normalized();
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    Quaternion qa = a.normalized();
    Quaternion qb = b.normalized();
    float cosine = Dot(qa, qb);
    if (cosine < 0.0f) {
        qb = {-qb.x, -qb.y, -qb.z, -qb.w};
        cosine = -cosine;
    }
    // Nearly the same rotation: sin(theta) is too small to divide by.
    if (cosine > 0.9995f) return LerpUnclamped(qa, qb, t);
    const float theta = std::acos(cosine);
    const float sinTheta = std::sin(theta);
    const float u = std::sin((1.0f - t) * theta) / sinTheta;
    const float v = std::sin(t * theta) / sinTheta;
    return Quaternion{qa.x * u + qb.x * v, qa.y * u + qb.y * v, qa.z * u + qb.z * v, qa.w * u + qb.w * v}
        .normalized();
}

Quaternion Quaternion::FastSlerp(const Quaternion& a, const Quaternion& b, float t) {
    // The correction of the lerp parameter depends on the angle between the
    // ends through d = |cos(theta/2)| (after A. Kapoulkine's fit).
    const float cosine = Dot(a, b);
    const float d = std::fabs(cosine);
    const float A = 1.0904f + d * (-3.2452f + d * (3.55645f - d * 1.43519f));
    const float B = 0.848013f + d * (-1.06021f + d * 0.215638f);
    const float k = A * (t - 0.5f) * (t - 0.5f) + B;
    const float bent = t + t * (t - 0.5f) * (t - 1.0f) * k;
    const float u = 1.0f - bent;
    const float v = cosine < 0.0f ? -bent : bent;
    return Quaternion{a.x * u + b.x * v, a.y * u + b.y * v, a.z * u + b.z * v, a.w * u + b.w * v}.normalized();
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegrees / angle));
}

}  // namespace orvo
