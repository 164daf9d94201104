/*
 * Holds a capsule's radius, height and axis, and derives its local half size from them. Setters
 * repair or refuse bad values, while Load reports them through Fail.
 */
#include "platform/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/ComponentReader.h"
#include "platform/ComponentRegistry.h"
#include "platform/Log.h"

namespace orvo {

ORVO_REGISTER_COMPONENT(CapsuleCollider)

void CapsuleCollider::set_radius(float value) {
    radius_ = std::fabs(value);
    ShapeChanged();
}

void CapsuleCollider::set_height(float value) {
    height_ = std::fabs(value);
    ShapeChanged();
}

void CapsuleCollider::set_direction(int axis) {
    // A bad axis leaves the old one in place, because direction_ is used as an index in
    // LocalHalfSize.
    if (axis < 0 || axis > 2) {
        Log::Warning("CapsuleCollider: direction is 0, 1 or 2 (x, y, z), got {}", axis);
        return;
    }
    direction_ = axis;
    ShapeChanged();
}

Vector3 CapsuleCollider::LocalHalfSize() const {
    Vector3 h(radius_, radius_, radius_);
    // height_ includes both caps. Radius 0.5 and height 2 give 1 along the axis; height 0.6 gives
    // 0.5, a plain sphere.
    h[direction_] = std::max(radius_, height_ * 0.5f);
    return h;
}

void CapsuleCollider::Load(const ComponentReader& r) {
    Collider::Load(r);
    r.Read("radius", radius_);
    // Written as a negated >= so that NaN fails as well.
    if (!(radius_ >= 0)) r.Child("radius").Fail("radius must not be negative");
    r.Read("height", height_);
    if (!(height_ >= 0)) r.Child("height").Fail("height must not be negative");
    r.Read("direction", direction_);
    if (direction_ < 0 || direction_ > 2) r.Child("direction").Fail("direction must be 0, 1 or 2 (x, y or z axis)");
}

}  // namespace orvo
