/*
 * Maps screen points onto the plane of a UI rectangle by intersecting it with a ray. The
 * containment test uses the local conversion, which in turn uses the world conversion. A null
 * camera stands for an overlay, where world x and y equal screen x and y. The two conversions zero
 * their output before they can fail.
 */
#include "platform/RectTransformUtility.h"

#include <cmath>

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/RectTransform.h"

namespace orvo {

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect, const Vector2& screen,
                                                              const Camera* cam, Vector3& world) {
    world = Vector3::zero();
    if (!rect) return false;
    Ray ray = cam ? cam->ScreenPointToRay(screen) : Ray{{screen.x, screen.y, -100}, Vector3::forward()};
    Transform* t = rect->transform();
    Vector3 normal = t->forward();
    float denom = Vector3::Dot(normal, ray.direction);
    // A ray parallel to the plane has no single hit point, and the division below would explode.
    if (std::fabs(denom) < 1e-6f) return false;
    // An overlay ray starting at z = -100 meets an unrotated plane at z = 0 after a distance of
    // 100.
    float dist = Vector3::Dot(t->position() - ray.origin, normal) / denom;
    world = ray.GetPoint(dist);
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, const Vector2& screen,
                                                              const Camera* cam, Vector2& local) {
    local = Vector2::zero();
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screen, cam, world)) return false;
    Vector3 l = rect->transform()->InverseTransformPoint(world);
    local = {l.x, l.y};
    return true;
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* cam, const Vector3& world) {
    if (!cam) return {world.x, world.y};
    Vector3 s = cam->WorldToScreenPoint(world);
    return {s.x, s.y};
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, const Vector2& screen,
                                                        const Camera* cam) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screen, cam, local)) return false;
    // The local point and rect() both have the pivot as origin, so they compare directly.
    return rect->rect().Contains(local);
}

}  // namespace orvo
