/*
 * Holds a joint's swing axis and its twist and swing limits, and builds the joint's local frame
 * from the axes. Setters store values as given and then call Changed; the range checks are made in
 * Load.
 */
#include "platform/CharacterJoint.h"

#include "platform/ComponentReader.h"
#include "platform/ComponentRegistry.h"

namespace orvo {

ORVO_REGISTER_COMPONENT(CharacterJoint)

namespace {
Vector3 AnyPerpendicular(const Vector3& a) {
    // Picks an axis well away from a, since crossing nearly parallel vectors gives almost nothing
    // to normalize.
    Vector3 other = std::fabs(a.x) < 0.9f ? Vector3::right() : Vector3::up();
    return Vector3::Cross(a, other).normalized();
}
}  // namespace

void CharacterJoint::set_swingAxis(const Vector3& value) {
    swingAxis_ = value;
    // LocalFrame depends on this axis but not on the limits, whose setters pass false.
    Changed(true);
}

void CharacterJoint::set_twistLimits(float low, float high) {
    lowTwistLimit_ = low;
    highTwistLimit_ = high;
    Changed(false);
}

void CharacterJoint::set_swingLimits(float swing1, float swing2) {
    swing1Limit_ = swing1;
    swing2Limit_ = swing2;
    Changed(false);
}

Quaternion CharacterJoint::LocalFrame() const {
    // Bullet's cone twist: twist about x, swing 1 about z, swing 2 about y.
    Vector3 x = axis().normalized();
    // Removes the part along x, leaving z at right angles to it: for x = (1, 0, 0), a swing axis
    // of (1, 1, 0) becomes (0, 1, 0).
    Vector3 z = swingAxis_ - x * Vector3::Dot(swingAxis_, x);
    // A swing axis parallel to the twist axis leaves nothing here, so a perpendicular one is
    // chosen.
    z = z.sqrMagnitude() < 1e-8f ? AnyPerpendicular(x) : z.normalized();
    Vector3 y = Vector3::Cross(z, x);
    return Quaternion::LookRotation(z, y);
}

void CharacterJoint::Load(const ComponentReader& r) {
    Joint::Load(r);
    r.Read("swingAxis", swingAxis_);
    r.Read("lowTwistLimit", lowTwistLimit_);
    r.Read("highTwistLimit", highTwistLimit_);
    r.Read("swing1Limit", swing1Limit_);
    r.Read("swing2Limit", swing2Limit_);
    if (lowTwistLimit_ > highTwistLimit_) r.Child("lowTwistLimit").Fail("lowTwistLimit is above highTwistLimit");
    if (swing1Limit_ < 0) r.Child("swing1Limit").Fail("swing1Limit must not be negative");
    if (swing2Limit_ < 0) r.Child("swing2Limit").Fail("swing2Limit must not be negative");
}

}  // namespace orvo
