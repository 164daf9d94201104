#pragma once
// A ball-and-socket joint with twist and swing limits (a cone twist), for
// shoulders, hips and the spine of a ragdoll. Limits are in degrees.
#include "platform/Joint.h"

namespace orvo {

class CharacterJoint : public Joint {
public:
    // Secondary axis in the joint object's local space (swing 1 turns about it).
    const Vector3& swingAxis() const { return swingAxis_; }
    void set_swingAxis(const Vector3& value);
    // Twist about axis, from low to high.
    float lowTwistLimit() const { return lowTwistLimit_; }
    float highTwistLimit() const { return highTwistLimit_; }
    void set_twistLimits(float low, float high);
    // Swing cone half-angles about swingAxis and about axis × swingAxis.
    float swing1Limit() const { return swing1Limit_; }
    float swing2Limit() const { return swing2Limit_; }
    void set_swingLimits(float swing1, float swing2);

    const char* TypeName() const override { return "CharacterJoint"; }
    // Settings: the Joint settings plus swingAxis ([0,1,0]), lowTwistLimit
    // (-20), highTwistLimit (70), swing1Limit (40), swing2Limit (40).
    void Load(const ComponentReader& reader) override;

private:
    Quaternion LocalFrame() const override;
    Vector3 swingAxis_ = Vector3::up();
    float lowTwistLimit_ = -20.0f;
    float highTwistLimit_ = 70.0f;
    float swing1Limit_ = 40.0f;
    float swing2Limit_ = 40.0f;
};

}  // namespace orvo
