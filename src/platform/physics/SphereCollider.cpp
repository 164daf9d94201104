/*
 * Supplies a sphere's radius from settings or code, on top of the shared collider settings.
 */
#include "platform/SphereCollider.h"

#include <cmath>

#include "platform/ComponentReader.h"
#include "platform/ComponentRegistry.h"

namespace orvo {

ORVO_REGISTER_COMPONENT(SphereCollider)

void SphereCollider::set_radius(float value) {
    // A negative radius is mirrored here, so -2 becomes 2, whereas Load reports it as an error.
    radius_ = std::fabs(value);
    ShapeChanged();
}

void SphereCollider::Load(const ComponentReader& r) {
    Collider::Load(r);
    r.Read("radius", radius_);
    if (!(radius_ >= 0)) r.Child("radius").Fail("radius must not be negative");
}

}  // namespace orvo
