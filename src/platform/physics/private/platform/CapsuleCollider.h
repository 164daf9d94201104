#pragma once
#include "platform/Collider.h"

namespace orvo {

class CapsuleCollider : public Collider {
public:
    float radius() const { return radius_; }
    void set_radius(float value);
    // Total height including both caps (never less than two radii).
    float height() const { return height_; }
    void set_height(float value);
    // Axis of the capsule in local space: 0 = x, 1 = y, 2 = z.
    int direction() const { return direction_; }
    void set_direction(int axis);

    const char* TypeName() const override { return "CapsuleCollider"; }
    // Settings: radius (0.5), height (2), direction (1) plus the Collider settings.
    void Load(const ComponentReader& reader) override;

protected:
    Vector3 LocalHalfSize() const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace orvo
