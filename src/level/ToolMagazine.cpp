#include "level/ToolMagazine.h"

#include <cmath>

using namespace orvo;

namespace {
// The game's own degree constants (not the engine's Rad2Deg), so that the
// angles come out the same on every platform the game has run on.
constexpr float kRadToDeg = 57.29578f;
constexpr float kPi = 3.1415927f;

float DegreesToRadians(float degrees) { return degrees / 180.0f * kPi; }
}  // namespace

float ToolMagazine::AngleSigned(const Vector3& v1, const Vector3& v2, const Vector3& n) {
    return std::atan2(Vector3::Dot(n, Vector3::Cross(v1, v2)), Vector3::Dot(v1, v2)) * kRadToDeg;
}

bool ToolMagazine::intersectionOfRayAndFace(const Ray& ray, const Vector3& normal, const Vector3& Point,
                                            Vector3& ret) {
    if (Vector3::Dot(ray.direction, normal) == 0.0f) {
        ret = Vector3::zero();
        return false;
    }
    Vector3 to = Point - ray.origin;
    float a = std::cos(DegreesToRadians(Vector3::Angle(normal, to))) * to.magnitude();
    float b = std::cos(DegreesToRadians(Vector3::Angle(ray.direction, normal)));
    ret = ray.origin + ray.direction * (a / b);
    return true;
}
