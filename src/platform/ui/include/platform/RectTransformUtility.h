#pragma once
// Conversions between screen pixels and UI rectangles, through the camera
// that renders the canvas (or straight pixels when there is none).
#include "platform/Vector2.h"
#include "platform/Vector3.h"

namespace orvo {

class Camera;
class RectTransform;

class RectTransformUtility {
public:
    // Screen point → world point on the rectangle's plane. False when the
    // view ray is parallel to the plane.
    static bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, const Vector2& screen,
                                                   const Camera* cam, Vector3& world);
    // Screen point → point in the rectangle's local coordinates.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, const Vector2& screen,
                                                   const Camera* cam, Vector2& local);
    static Vector2 WorldToScreenPoint(const Camera* cam, const Vector3& world);
    static bool RectangleContainsScreenPoint(const RectTransform* rect, const Vector2& screen, const Camera* cam);
};

}  // namespace orvo
