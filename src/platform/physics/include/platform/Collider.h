#pragma once
// Base of the collider shapes. A collider belongs to the Rigidbody on its own
// object or on the nearest ancestor (a compound body); without one it is
// static. Trigger colliders never push; they report entries of colliders
// that belong to a rigid body (dynamic or kinematic). The transform's scale
// applies to the shape.
#include "platform/Component.h"
#include "platform/Vector3.h"

namespace orvo {

class PhysicsBody;
class PhysicsWorld;
class Rigidbody;

struct Bounds {
    Vector3 center;
    Vector3 extents;  // half size
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    Vector3 size() const { return extents * 2.0f; }
};

class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void set_isTrigger(bool value);
    bool enabled() const { return enabled_; }
    void set_enabled(bool value);

    // Offset of the shape in the object's local space.
    const Vector3& center() const { return center_; }
    void set_center(const Vector3& value);

    // Surface: friction and bounciness of two colliders combine by their
    // average (as in most engines); rolling friction (combined as
    // rollingA·frictionB + frictionA·rollingB) stops a rolling ball. A
    // compound body uses the material of its first collider.
    float friction() const { return friction_; }
    float bounciness() const { return bounciness_; }
    float rollingFriction() const { return rollingFriction_; }
    void set_rollingFriction(float value);

    // The Rigidbody on this object or the nearest ancestor (only an enabled
    // one on an active object), or null for a static collider.
    Rigidbody* attachedRigidbody() const;
    // World-space box around the shape; empty (zero extents at the
    // transform's position) while the collider is out of the simulation.
    Bounds bounds() const;

    // Creation order of colliders; callbacks of a step run in this order.
    unsigned long serial() const { return serial_; }

    const char* TypeName() const override { return "Collider"; }
    // Settings: isTrigger (false), center ([0,0,0]), friction (0.6),
    // bounciness (0), rollingFriction (0).
    void Load(const ComponentReader& reader) override;

    // Engine side: the body this collider is part of while it takes part.
    PhysicsBody* body() const { return body_; }
    // Engine side: the world it joined (active and enabled), else null.
    PhysicsWorld* world() const { return world_; }
    // Engine side: bumped when the shape's settings change.
    unsigned shapeVersion() const { return shapeVersion_; }

protected:
    Collider();
    void OnOwnerActivated() override;
    void OnOwnerDeactivated() override;
    void OnComponentDestroyed() override;
    // A setting of the shape changed: rebuild it at the next step.
    void ShapeChanged();
    // Half size of the shape in the object's local space, before scaling.
    virtual Vector3 LocalHalfSize() const { return Vector3::zero(); }

private:
    friend class PhysicsWorld;
    friend class PhysicsBody;
    void Join();
    // `keep`: it only leaves for a while (see Rigidbody::Leave).
    void Leave(bool keep);

    bool isTrigger_ = false;
    bool enabled_ = true;
    Vector3 center_;
    float friction_ = 0.6f;
    float bounciness_ = 0.0f;
    float rollingFriction_ = 0.0f;
    unsigned long serial_ = 0;
    unsigned shapeVersion_ = 1;
    PhysicsWorld* world_ = nullptr;
    PhysicsBody* body_ = nullptr;
    // Out of the simulation: the body of its own (static or trigger), kept
    // by that world.
    PhysicsWorld* keptIn_ = nullptr;
    PhysicsBody* kept_ = nullptr;
};

}  // namespace orvo
