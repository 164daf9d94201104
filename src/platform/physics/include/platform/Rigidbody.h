#pragma once
// A simulated body. Its colliders are the ones on its own object and on
// descendants that have no Rigidbody of their own (a compound body).
//
// Dynamic bodies write their pose into the transform after every physics
// step; moving the transform of a dynamic body from code teleports it (the
// velocity is kept). Kinematic bodies follow their transform every step, so
// kinematic ragdoll parts follow the bones that carry them and push dynamic
// bodies they meet. An inactive object, or a disabled Rigidbody, takes no
// part in the simulation; activating it again restores it where its
// transform is, with the velocity it had (its engine body waits out of the
// world meanwhile and comes back as a new one would be: no forces, contacts
// or sleep of its last spell remain).
#include "platform/Component.h"
#include "platform/Quaternion.h"
#include "platform/Vector3.h"

namespace orvo {

class PhysicsBody;
class PhysicsWorld;

enum class ForceMode {
    Force,           // Δv = F / m · dt, integrated over the next step
    Acceleration,    // Δv = a · dt over the next step, mass ignored
    Impulse,         // Δv = J / m at once
    VelocityChange,  // Δv at once, mass ignored
};

enum class CollisionDetectionMode { Discrete, Continuous, ContinuousDynamic };

class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void set_mass(float value);
    // Linear drag: one step of dt leaves v / (1 + drag · dt).
    float drag() const { return drag_; }
    void set_drag(float value);
    float angularDrag() const { return angularDrag_; }
    void set_angularDrag(float value);
    bool useGravity() const { return useGravity_; }
    void set_useGravity(bool value);
    bool isKinematic() const { return isKinematic_; }
    void set_isKinematic(bool value);
    CollisionDetectionMode collisionDetectionMode() const { return collisionDetection_; }
    void set_collisionDetectionMode(CollisionDetectionMode mode);
    bool freezeRotation() const { return freezeRotation_; }
    void set_freezeRotation(bool value);
    // A disabled body leaves the simulation like an inactive object.
    bool enabled() const { return enabled_; }
    void set_enabled(bool value);

    Vector3 velocity() const;
    void set_velocity(const Vector3& v);
    Vector3 angularVelocity() const;  // radians per second, world axes
    void set_angularVelocity(const Vector3& w);

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);

    // The body's pose (the pose of its object's transform).
    Vector3 position() const;
    Quaternion rotation() const;
    // Kinematic: moves there during the next step (contacts see the motion).
    // Dynamic: teleports at the next step.
    void MovePosition(const Vector3& position);

    void WakeUp();
    void Sleep();
    bool IsSleeping() const;

    const char* TypeName() const override { return "Rigidbody"; }
    // Settings: mass (1), drag (0), angularDrag (0.05), useGravity (true),
    // isKinematic (false), collisionDetection ("discrete" | "continuous" |
    // "continuousDynamic"), freezeRotation (false); "interpolate" is accepted
    // and ignored.
    void Load(const ComponentReader& reader) override;

    // Engine side: the body in the world while it takes part, else null.
    PhysicsBody* body() const { return body_; }

protected:
    void OnOwnerActivated() override;
    void OnOwnerDeactivated() override;
    void OnComponentDestroyed() override;

private:
    friend class PhysicsWorld;
    friend class PhysicsBody;
    void Join();
    // `keep`: it only leaves for a while (its object is deactivated or it
    // is disabled), and its body waits for it out of the world.
    void Leave(bool keep);

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool freezeRotation_ = false;
    bool enabled_ = true;
    CollisionDetectionMode collisionDetection_ = CollisionDetectionMode::Discrete;
    // Kept while out of the world, so re-activation restores the motion.
    Vector3 velocity_;
    Vector3 angularVelocity_;
    PhysicsWorld* world_ = nullptr;
    PhysicsBody* body_ = nullptr;
    // Out of the simulation: its body, kept by that world.
    PhysicsWorld* keptIn_ = nullptr;
    PhysicsBody* kept_ = nullptr;
};

}  // namespace orvo
