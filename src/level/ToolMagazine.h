#pragma once
// Stateless vector helpers shared by the ball controller and the
// goalkeeper.
#include "platform/Ray.h"
#include "platform/Vector3.h"

class ToolMagazine {
public:
    ToolMagazine() = delete;

    // Degrees in -180..180 by which v1 turns about n onto v2 (positive turns
    // +z toward +x about +y). The lengths of v1 and v2 do not matter.
    static float AngleSigned(const orvo::Vector3& v1, const orvo::Vector3& v2, const orvo::Vector3& n);

    // Where the ray's whole line crosses the plane through Point with that
    // normal (a plane behind the origin still counts). A direction exactly
    // parallel to the plane gives false and ret = zero.
    static bool intersectionOfRayAndFace(const orvo::Ray& ray, const orvo::Vector3& normal,
                                         const orvo::Vector3& Point, orvo::Vector3& ret);
};
