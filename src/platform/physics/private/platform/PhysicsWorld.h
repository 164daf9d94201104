#pragma once
// The Bullet world of one engine. Created on demand by the first Rigidbody,
// Collider or physics query; game code uses Rigidbody, Collider and Physics
// and never sees this class.
//
// Each fixed step: bring kinematic bodies, moved statics and teleported
// dynamic bodies to their transforms, step the world by the fixed step, write
// the dynamic poses back into the transforms, then deliver the contact and
// trigger callbacks of that step in creation order of the colliders.
#include <memory>

#include "platform/EngineSystem.h"
#include "platform/Physics.h"
#include "platform/Vector3.h"

namespace orvo {

class Collider;
class DebugDraw;
class Joint;
class PhysicsBody;
class Rigidbody;

class PhysicsWorld : public EngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    // The current engine's world, created if needed.
    static PhysicsWorld* Get();

    void OnFixedStep(float dt) override;
    int order() const override { return 0; }

    Vector3 gravity() const { return gravity_; }
    void set_gravity(const Vector3& g);

    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit, unsigned layerMask, bool hitTriggers);
    void IgnoreCollision(const Collider* a, const Collider* b, bool ignore);
    bool IsIgnored(const Collider* a, const Collider* b) const;
    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool LayersCollide(int a, int b) const;

    // For the renderer (development builds): draw collider outlines.
    bool debugDrawColliders = false;
    // Adds the outline of every collider taking part to `draw`: triggers,
    // statics and rigid bodies (dimmer while asleep) each in their colour.
    void DrawColliderOutlines(DebugDraw& draw) const;

    // Membership, called by the components. A component that leaves
    // without going (`keep`: its object is deactivated or it is disabled)
    // has its body or constraint kept out of the world for its return: a
    // pooled object comes back with the Bullet objects it had, as good as
    // new. ForgetKept lets go of them when the component goes.
    void AddRigidbody(Rigidbody* rb);
    void RemoveRigidbody(Rigidbody* rb, bool keep);
    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c, bool keep);
    void AddJoint(Joint* j);
    void RemoveJoint(Joint* j, bool keep);
    void ForgetKept(Rigidbody* rb);
    void ForgetKept(Collider* c);
    void ForgetKept(Joint* j);
    // A collider's shape, trigger flag or material changed.
    void ColliderChanged(Collider* c);
    // A Rigidbody setting changed (kinematic switches re-add the body).
    void RigidbodyChanged(Rigidbody* rb, bool kinematicChanged);
    // A joint setting changed: reconnect it with fresh frames.
    void JointChanged(Joint* j);
    // A collider or joint is destroyed: forget its ignore pairs.
    void Forget(const Collider* c);

    // Current bend of a connected hinge in degrees (0 when not connected).
    float HingeAngle(const Joint* hinge) const;
    // Applies pending membership and shape changes now (the components call
    // it before they read the simulation).
    void Flush();

    // Counts for tests and tools.
    int bodyCount() const;
    int jointCount() const;
    long stepCount() const { return steps_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    Vector3 gravity_{0.0f, -9.81f, 0.0f};
    long steps_ = 0;
};

}  // namespace orvo
