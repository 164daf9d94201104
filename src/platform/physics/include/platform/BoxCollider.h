#pragma once
#include "platform/Collider.h"

namespace orvo {

class BoxCollider : public Collider {
public:
    // Full edge lengths in the object's local space.
    const Vector3& size() const { return size_; }
    void set_size(const Vector3& value);

    const char* TypeName() const override { return "BoxCollider"; }
    // Settings: size ([1,1,1]) plus the Collider settings.
    void Load(const ComponentReader& reader) override;

protected:
    Vector3 LocalHalfSize() const override { return size_ * 0.5f; }

private:
    Vector3 size_ = Vector3::one();
};

}  // namespace orvo
