#pragma once
// Wire outlines of collider shapes for the colliders debug switch, at the
// shape's pose and scale as the physics builds it: boxes as their 12 edges,
// spheres as three great circles, capsules as the circles where the caps
// meet the side, four side lines and a cross of half circles over each cap.
#include "platform/Color.h"
#include "platform/Quaternion.h"
#include "platform/Vector3.h"

namespace orvo {

class Collider;
class DebugDraw;

class ColliderOutline {
public:
    // Segments per full circle.
    static constexpr int kCircleSegments = 24;

    // Adds the outline of `collider` (mesh colliders draw nothing: their
    // triangles would bury the pitch in lines).
    static void Add(const Collider& collider, const Color& color, DebugDraw& draw);

    static void AddBox(const Vector3& center, const Quaternion& rotation, const Vector3& halfSize, const Color& color,
                       DebugDraw& draw);
    static void AddSphere(const Vector3& center, const Quaternion& rotation, float radius, const Color& color,
                          DebugDraw& draw);
    // `axis` is 0, 1 or 2 (x, y, z of `rotation`); `halfCylinder` is half the
    // straight part between the caps.
    static void AddCapsule(const Vector3& center, const Quaternion& rotation, int axis, float radius, float halfCylinder,
                           const Color& color, DebugDraw& draw);

private:
    // The arc from angle `from` to `to` (radians) around `center` in the
    // plane of the unit vectors u and v.
    static void AddArc(const Vector3& center, const Vector3& u, const Vector3& v, float radius, float from, float to,
                       int segments, const Color& color, DebugDraw& draw);
};

}  // namespace orvo
