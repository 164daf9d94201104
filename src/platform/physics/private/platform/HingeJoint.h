#pragma once
// A hinge about axis through anchor (knees, elbows). Limits in degrees.
#include "platform/Joint.h"

namespace orvo {

struct JointLimits {
    float min = 0;
    float max = 0;
};

class HingeJoint : public Joint {
public:
    bool useLimits() const { return useLimits_; }
    void set_useLimits(bool value);
    const JointLimits& limits() const { return limits_; }
    void set_limits(const JointLimits& value);
    // Current bend about the axis in degrees (0 at connection).
    float angle() const;

    const char* TypeName() const override { return "HingeJoint"; }
    // Settings: the Joint settings plus useLimits (false) and
    // limits {"min": 0, "max": 0}.
    void Load(const ComponentReader& reader) override;

private:
    Quaternion LocalFrame() const override;
    bool useLimits_ = false;
    JointLimits limits_;
};

}  // namespace orvo
