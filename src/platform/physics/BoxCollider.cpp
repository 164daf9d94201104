/*
 * Holds a box's size, made positive by the setter but checked for negatives on load.
 */
#include "platform/BoxCollider.h"

#include "platform/ComponentReader.h"
#include "platform/ComponentRegistry.h"

namespace orvo {

ORVO_REGISTER_COMPONENT(BoxCollider)

void BoxCollider::set_size(const Vector3& value) {
    // Signs are dropped for each axis: (-1, 2, 3) is stored as (1, 2, 3).
    size_ = Vector3(std::fabs(value.x), std::fabs(value.y), std::fabs(value.z));
    ShapeChanged();
}

void BoxCollider::Load(const ComponentReader& r) {
    Collider::Load(r);
    r.Read("size", size_);
    if (size_.x < 0 || size_.y < 0 || size_.z < 0) r.Child("size").Fail("size must not be negative");
}

}  // namespace orvo
