#pragma once
#include "platform/Collider.h"

namespace orvo {

class SphereCollider : public Collider {
public:
    // Scaled by the largest axis of the object's scale.
    float radius() const { return radius_; }
    void set_radius(float value);

    const char* TypeName() const override { return "SphereCollider"; }
    // Settings: radius (0.5) plus the Collider settings.
    void Load(const ComponentReader& reader) override;

protected:
    Vector3 LocalHalfSize() const override { return Vector3(radius_, radius_, radius_); }

private:
    float radius_ = 0.5f;
};

}  // namespace orvo
