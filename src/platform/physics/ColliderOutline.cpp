/*
 * Draws box, sphere and capsule colliders as world-space line segments. Add works out the scaled
 * dimensions and picks a shape; AddBox joins corners directly, while AddSphere and AddCapsule
 * build their curves from AddArc. All segments end up in the DebugDraw passed in, and rotation is
 * applied here, so that receives finished world positions.
 */
#include "platform/ColliderOutline.h"

#include <algorithm>
#include <cmath>

#include "platform/BoxCollider.h"
#include "platform/CapsuleCollider.h"
#include "platform/DebugDraw.h"
#include "platform/GameObject.h"
#include "platform/Mathf.h"
#include "platform/SphereCollider.h"
#include "platform/Transform.h"

namespace orvo {

namespace {

// Mirrored (negative) scales would otherwise give negative sizes.
Vector3 AbsScale(const Vector3& s) { return Vector3(std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)); }

Vector3 Axis(int i) {
    if (i == 0) return Vector3(1, 0, 0);
    if (i == 1) return Vector3(0, 1, 0);
    return Vector3(0, 0, 1);
}

constexpr float kPi = 3.14159265358979f;

}  // namespace

// A collider that is none of the three kinds tested draws nothing.
void ColliderOutline::Add(const Collider& collider, const Color& color, DebugDraw& draw) {
    const Transform* t = collider.transform();
    Vector3 center = t->TransformPoint(collider.center());
    Quaternion rotation = t->rotation();
    Vector3 s = AbsScale(t->lossyScale());
    // Sizes follow the physics' own reading of the scale, so the outline
    // shows the shape that collides rather than the one the settings suggest.
    if (auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
        Vector3 size = AbsScale(box->size());
        // Halved because AddBox measures from the center: size (2, 4, 6) at scale 0.5 gives (0.5,
        // 1, 1.5).
        AddBox(center, rotation, Vector3(size.x * s.x, size.y * s.y, size.z * s.z) * 0.5f, color, draw);
    } else if (auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
        // A sphere stays round under uneven scale by taking the largest factor: radius 0.5 at
        // scale (1, 3, 2) is drawn as 1.5.
        AddSphere(center, rotation, std::fabs(sphere->radius()) * std::max({s.x, s.y, s.z}), color, draw);
    } else if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
        int axis = capsule->direction();
        // The modulo picks the two axes across the capsule: for axis 1 these are 2 and 0. The
        // larger of their scales sets the radius, while height follows the capsule's own axis.
        float r = std::fabs(capsule->radius()) * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
        float h = std::fabs(capsule->height()) * s[axis];
        // What is left of half the height once the cap is taken off: height 2 and radius 0.5 leave
        // 0.5. A height below the diameter is held at 0, which draws a sphere.
        AddCapsule(center, rotation, axis, r, std::max(0.0f, h * 0.5f - r), color, draw);
    }
}

void ColliderOutline::AddBox(const Vector3& center, const Quaternion& rotation, const Vector3& halfSize,
                             const Color& color, DebugDraw& draw) {
    // Bits 1, 2 and 4 choose the positive side of x, y and z, so corner 5 is (+x, -y, +z). The
    // loop below starts an edge only where the bit is clear, giving each of the 12 edges once.
    auto corner = [&](int i) {
        Vector3 local((i & 1) ? halfSize.x : -halfSize.x, (i & 2) ? halfSize.y : -halfSize.y,
                      (i & 4) ? halfSize.z : -halfSize.z);
        return center + rotation * local;
    };
    // Corners are numbered by their sign bits; an edge joins two corners
    // that differ in exactly one bit.
    for (int i = 0; i < 8; ++i)
        for (int bit = 1; bit < 8; bit <<= 1)
            if (!(i & bit)) draw.AddLine(corner(i), corner(i | bit), color);
}

void ColliderOutline::AddSphere(const Vector3& center, const Quaternion& rotation, float radius, const Color& color,
                                DebugDraw& draw) {
    // One full circle around each local axis, drawn in the plane of the other two.
    for (int i = 0; i < 3; ++i) {
        Vector3 u = rotation * Axis((i + 1) % 3), v = rotation * Axis((i + 2) % 3);
        AddArc(center, u, v, radius, 0, 2 * kPi, kCircleSegments, color, draw);
    }
}

void ColliderOutline::AddCapsule(const Vector3& center, const Quaternion& rotation, int axis, float radius,
                                 float halfCylinder, const Color& color, DebugDraw& draw) {
    Vector3 along = rotation * Axis(axis);
    Vector3 u = rotation * Axis((axis + 1) % 3), v = rotation * Axis((axis + 2) % 3);
    // Each end gets a ring where the cap meets the cylinder and two crossing half circles over the
    // cap.
    for (float side : {1.0f, -1.0f}) {
        Vector3 end = center + along * (halfCylinder * side);
        AddArc(end, u, v, radius, 0, 2 * kPi, kCircleSegments, color, draw);
        // Half circles from one side of the cap over its top to the other.
        Vector3 out = along * side;
        // At half its sweep the arc points along out, so it peaks at the cap's tip. Half the sweep
        // gets half the segments.
        AddArc(end, u, out, radius, 0, kPi, kCircleSegments / 2, color, draw);
        AddArc(end, v, out, radius, 0, kPi, kCircleSegments / 2, color, draw);
    }
    // Four straight sides join the two rings at the points where the half circles begin and end.
    for (const Vector3& offset : {u, -u, v, -v})
        draw.AddLine(center + along * halfCylinder + offset * radius, center - along * halfCylinder + offset * radius,
                     color);
}

// u and v must be unit length and at right angles for the arc to be round. segments must be above
// 0, as it is a divisor; the arc then takes segments + 1 points.
void ColliderOutline::AddArc(const Vector3& center, const Vector3& u, const Vector3& v, float radius, float from,
                             float to, int segments, const Color& color, DebugDraw& draw) {
    auto at = [&](int i) {
        float a = from + (to - from) * static_cast<float>(i) / static_cast<float>(segments);
        return center + u * (std::cos(a) * radius) + v * (std::sin(a) * radius);
    };
    Vector3 previous = at(0);
    for (int i = 1; i <= segments; ++i) {
        Vector3 next = at(i);
        draw.AddLine(previous, next, color);
        previous = next;
    }
}

}  // namespace orvo
