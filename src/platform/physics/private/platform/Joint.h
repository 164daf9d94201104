#pragma once
// Base of the ragdoll joints. A joint ties the Rigidbody on its own object to
// connectedBody (or to a fixed point in the world when there is none). It
// connects while both take part in the simulation and lets go when either
// leaves (deactivation, destruction). The two connected bodies do not
// collide with each other unless enableCollision is set.
//
// In templates "connectedBody" is a path from the joint's object: names
// separated by '/', ".." for the parent, e.g. "../Hips" or "../../Spine/Chest".
#include <string>

#include "platform/Component.h"
#include "platform/Quaternion.h"
#include "platform/Ref.h"
#include "platform/Vector3.h"

namespace orvo {

class PhysicsWorld;
class Rigidbody;

class Joint : public Component {
public:
    ~Joint() override;

    Rigidbody* connectedBody() const;
    void set_connectedBody(Rigidbody* body);
    // The template path; resolved when the joint connects.
    const std::string& connectedBodyPath() const { return connectedBodyPath_; }

    // Pivot in the joint object's local space.
    const Vector3& anchor() const { return anchor_; }
    void set_anchor(const Vector3& value);
    // Primary (twist / hinge) axis in the joint object's local space.
    const Vector3& axis() const { return axis_; }
    void set_axis(const Vector3& value);
    bool enableCollision() const { return enableCollision_; }

    // Engine side: the joint is built in the world right now.
    bool connected() const { return connected_; }
    PhysicsWorld* world() const { return world_; }

    // Settings: connectedBody (path), anchor ([0,0,0]), axis ([1,0,0]),
    // enableCollision (false).
    void Load(const ComponentReader& reader) override;

protected:
    Joint() = default;
    void OnOwnerActivated() override;
    void OnOwnerDeactivated() override;
    void OnComponentDestroyed() override;
    // A setting changed: rebuild the constraint at the next step (with new
    // frames when the anchor, axes or connected body changed).
    void Changed(bool framesToo);

private:
    friend class PhysicsWorld;
    Rigidbody* ResolveConnectedBody();
    // Builds the joint frame's rotation in the joint object's local space
    // (CharacterJoint: x = twist axis, z = swing axis; HingeJoint: z = hinge axis).
    virtual Quaternion LocalFrame() const = 0;

    Ref<Rigidbody> connectedBody_;
    std::string connectedBodyPath_;
    bool pathResolved_ = true;
    Vector3 anchor_;
    Vector3 axis_ = Vector3::right();
    bool enableCollision_ = false;
    bool connected_ = false;
    bool warnedPath_ = false;
    PhysicsWorld* world_ = nullptr;
    // Out of the simulation with a constraint kept by that world.
    PhysicsWorld* keptIn_ = nullptr;
    void Leave(bool keep);
    // The joint frame in each body's object space (rotated, unscaled),
    // captured at the first connection so that later reconnections keep the
    // authored rest pose. For a joint to the world, frameB is in world space.
    bool framesCaptured_ = false;
    Vector3 framePosA_, framePosB_;
    Quaternion frameRotA_, frameRotB_;
};

}  // namespace orvo
