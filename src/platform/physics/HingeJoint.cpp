/*
 * Gives a hinge its limits, angle and turning frame; a limit change goes through Joint::Changed,
 * which tells the physics world.
 */
#include "platform/HingeJoint.h"

#include "platform/ComponentReader.h"
#include "platform/ComponentRegistry.h"
#include "platform/PhysicsWorld.h"

namespace orvo {

ORVO_REGISTER_COMPONENT(HingeJoint)

namespace {
struct LimitsRecord {
    float min = 0;
    float max = 0;
    void ReadRecord(const RecordReader& r) {
        r.Read("min", min);
        r.Read("max", max);
    }
};
}  // namespace

void HingeJoint::set_useLimits(bool value) {
    if (useLimits_ == value) return;
    useLimits_ = value;
    // Limits don't move the joint's frames, so the captured ones stay.
    Changed(false);
}

void HingeJoint::set_limits(const JointLimits& value) {
    limits_ = value;
    Changed(false);
}

float HingeJoint::angle() const { return world() ? world()->HingeAngle(this) : 0.0f; }

Quaternion HingeJoint::LocalFrame() const {
    // Bullet's hinge turns about the frame's z axis.
    Vector3 z = axis().normalized();
    // An axis close to vertical is nearly parallel to up, which would leave almost nothing after
    // the projection, so (0, 1, 0) takes right instead.
    Vector3 other = std::fabs(z.y) < 0.9f ? Vector3::up() : Vector3::right();
    return Quaternion::LookRotation(z, other - z * Vector3::Dot(other, z));
}

void HingeJoint::Load(const ComponentReader& r) {
    Joint::Load(r);
    r.Read("useLimits", useLimits_);
    // Starts from the present limits, so a value the read leaves alone survives.
    LimitsRecord l{limits_.min, limits_.max};
    r.Read("limits", l);
    if (l.min > l.max) r.Child("limits").Fail("min is above max");
    limits_ = JointLimits{l.min, l.max};
}

}  // namespace orvo
