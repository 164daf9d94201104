#pragma once
// Engine side of the physics: one Bullet object in the world. A Rigidbody
// gets one body holding all its solid colliders as a compound; every static
// collider and every trigger collider gets a body of its own (so contacts
// name the exact collider, and triggers never push). Owned by PhysicsWorld;
// Bullet types stay in the .cpp files.
#include <memory>
#include <vector>

#include "platform/Quaternion.h"
#include "platform/RecycledMemory.h"
#include "platform/Rigidbody.h"
#include "platform/Vector3.h"

class btRigidBody;
class btCollisionShape;
class btCompoundShape;
class btTriangleMesh;
struct btTriangleInfoMap;

namespace orvo {

class Collider;
class Transform;

class PhysicsBody {
public:
    enum class Kind {
        Rigid,    // a Rigidbody: dynamic or kinematic
        Static,   // one solid collider without a Rigidbody
        Trigger,  // one trigger collider (following its owner Rigidbody, if any)
    };

    PhysicsBody(Kind kind, Rigidbody* rigidbody, unsigned long serial);
    ~PhysicsBody();
    PhysicsBody(const PhysicsBody&) = delete;
    PhysicsBody& operator=(const PhysicsBody&) = delete;

    // A pooled footballer's parts leave the world and come back with every
    // level: their bodies' memory is reused like the objects'.
    static void* operator new(std::size_t bytes) { return RecycledMemory::Take(bytes); }
    static void operator delete(void* block, std::size_t bytes) noexcept { RecycledMemory::Give(block, bytes); }

    Kind kind() const { return kind_; }
    // A body whose owner left the simulation (an inactive object, a
    // disabled component) is kept, out of the world, with its Bullet object
    // and shapes: a pooled object comes back every level and should build
    // nothing. StartAnew readies it for its next life under a new serial:
    // nothing of the last one (motion, forces, sleep, deferred moves)
    // reaches it, and its next Build renews the Bullet object to what a new
    // one would be, keeping the shapes only where they still fit.
    void StartAnew(unsigned long serial);
    int keptSlot = -1;  // its index in the world's list of kept bodies
    // Rigid: the body's Rigidbody. Trigger: the Rigidbody it belongs to, or null.
    Rigidbody* rigidbody() const { return rigidbody_; }
    void set_rigidbody(Rigidbody* rb) { rigidbody_ = rb; }
    unsigned long serial() const { return serial_; }
    // The object whose transform places the body (read for every body in
    // every step, so kept at hand for a rigid body, whose owner never changes).
    Transform* anchor() const {
        if (kind_ == Kind::Rigid) return rigidAnchor_;
        return colliders_.empty() ? nullptr : ColliderAnchor();
    }
    int layer() const;

    std::vector<Collider*>& colliders() { return colliders_; }
    const std::vector<Collider*>& colliders() const { return colliders_; }
    // The collider behind a contact's shape index (compound child or the single one).
    Collider* ColliderAt(int childIndex) const;

    // A Rigidbody that is not kinematic.
    bool isDynamic() const { return kind_ == Kind::Rigid && !rigidbody_->isKinematic(); }
    // Moved by its transform, not by the solver.
    bool isKinematicLike() const {
        if (kind_ == Kind::Rigid) return rigidbody_->isKinematic();
        return kind_ == Kind::Trigger && rigidbody_ != nullptr;
    }
    bool isTrigger() const { return kind_ == Kind::Trigger; }
    // Trigger and rigid bodies count as "belonging to a rigid body".
    bool hasRigidbody() const { return rigidbody_ != nullptr; }

    // (Re)builds the shapes from the colliders at the transforms' current
    // poses and scales (unless the ones it has were built from the very same
    // colliders, settings, scales and poses relative to the body), and the
    // Bullet object when there is none yet. False when there is nothing to
    // collide with (no collider).
    bool Build();
    // Whether the last Build made new shapes (for tests and benchmarks).
    bool shapesRebuilt() const { return shapesRebuilt_; }
    // Applies the Rigidbody's mass, drag, gravity, kinematic and CCD settings
    // to the Bullet object (it must be out of the world for a kinematic switch).
    void ApplySettings(const Vector3& worldGravity);
    btRigidBody* object() const { return object_; }
    bool inWorld = false;

    // Pose: the transform's pose ↔ the Bullet pose (shifted to the centre of mass).
    void PlaceAtTransform();        // teleport (dynamic) / set (static)
    // A kinematic body's pose for the coming step of dt, and its velocity
    // from the move; StopKinematic when it stood still through a step.
    void MoveKinematic(const Vector3& pos, const Quaternion& rot, float dt);
    void StopKinematic();
    bool kinematicMoving = false;
    // A kinematic body that nothing is looking at is moved on paper only:
    // the step's pose is kept here and handed to Bullet (with the velocity
    // the move would have given it) by CatchUp, when Bullet or a caller is
    // about to look at the body. Exactly what MoveKinematic / StopKinematic
    // would have done, one step at a time.
    void DeferKinematicMove(const Vector3& pos, const Quaternion& rot, float dt);
    void DeferKinematicStop();
    void CatchUp() const;
    bool poseDeferred() const { return deferred_ != Deferred::None; }
    // The box ContactBox would give the body at this pose of its anchor.
    void ContactBoxAt(const Vector3& pos, const Quaternion& rot, Vector3& mn, Vector3& mx) const;
    // Jointed to a dynamic body: its pose counts in every step of the solver.
    bool jointedToDynamic = false;
    // The world's count of bodies with a deferred move.
    unsigned* deferredCount = nullptr;
    // The jointed set of kinematic bodies this one belongs to (an index
    // into the world's list, -1 for none), and the steps since its pose
    // last reached Bullet: a set far from everything it could touch rests
    // on paper (see PhysicsWorld).
    int group = -1;
    unsigned stepsBehind = 1;
    void WriteToTransform();
    Vector3 centerOfMassWorld() const;
    // Radius used by continuous collision (smallest half-extent of the shape).
    float ccdRadius() const { return ccdRadius_; }

    Vector3 linearVelocity() const;
    void set_linearVelocity(const Vector3& v);
    Vector3 angularVelocity() const;
    void set_angularVelocity(const Vector3& w);
    Vector3 VelocityAtPoint(const Vector3& worldPoint) const;
    void ApplyCentralForce(const Vector3& f);
    void ApplyCentralImpulse(const Vector3& j);
    float inverseMass() const;
    // Applies the inverse inertia tensor (world) to a torque impulse.
    Vector3 InverseInertiaTimes(const Vector3& t) const;
    // Linear and angular drag of the Rigidbody for one step of dt.
    void ApplyDrag(float dt);
    void Activate();
    void Sleep();
    bool IsSleeping() const;

    // Bookkeeping for the world's step.
    unsigned syncedVersion = 0;  // transform version at the last sync
    Vector3 syncedScale;         // lossy scale the shapes were built with
    unsigned shapeStamp = 0;     // sum of the colliders' shape versions at build
    Vector3 stepVelocity;        // velocity before the step (relative velocity of contacts)
    bool needsBuild = true;
    bool hasMovePosition = false;
    Vector3 movePosition;
    int depth = 0;               // transform depth: parents write their pose first
    // Every body of the world that owns this one. Bullet's contact callback
    // is one function for the whole process; it reaches the world of a
    // contact through the Bullet object's user pointer (this body) and here.
    const std::vector<std::unique_ptr<PhysicsBody>>* worldBodies = nullptr;

    unsigned ShapeStamp() const;
    bool ScaleChanged();

private:
    Transform* ColliderAnchor() const;
    std::unique_ptr<btCollisionShape> BuildColliderShape(Collider* c, const Vector3& scale);
    bool BuildShapes(Transform* anchor);
    void PlaceShapes(Transform* anchor);
    bool ShapesFit(const Transform* anchor) const;
    void ReleaseShapes();

    // What each shape was built from: the collider, its settings and scale,
    // and the local poses of the transforms from its object up to the
    // anchor (none for a collider on the anchor's own object), which make
    // its pose relative to the body wherever the body stands; and where it
    // was last placed in the body.
    struct BuiltFrom {
        unsigned long serial;
        unsigned shapeVersion;
        Vector3 scale;
        Vector3 offset;       // in the anchor's rotated frame
        Quaternion rotation;  // relative to the anchor
        unsigned firstLink, links;
    };
    struct Link {
        Vector3 position, scale;
        Quaternion rotation;
    };
    std::vector<BuiltFrom> builtFrom_;
    std::vector<Link> links_;
    bool renew_ = false;
    bool shapesRebuilt_ = false;

    Kind kind_;
    Rigidbody* rigidbody_;
    Transform* rigidAnchor_;
    unsigned long serial_;
    std::vector<Collider*> colliders_;
    btRigidBody* object_ = nullptr;
    std::unique_ptr<btCompoundShape> compound_;
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btTriangleMesh>> meshes_;
    std::vector<std::unique_ptr<btTriangleInfoMap>> edgeInfos_;
    btCollisionShape* rootShape_ = nullptr;
    Vector3 com_;  // centre of mass in the anchor's rotated, unscaled frame
    float ccdRadius_ = 0.5f;
    Quaternion poseRotation_;  // rotation of the Bullet pose last set from here
    Vector3 posePosition_;     // and the anchor position it was set from
    void SetPose(const Vector3& pos, const Quaternion& rot);
    enum class Deferred : unsigned char { None, Move, Stop };
    mutable Deferred deferred_ = Deferred::None;
    // Move: from the pose before the step's move to the step's pose, over
    // deferredDt_. Stop: standing still at the "to" pose.
    Vector3 fromPosition_, toPosition_;
    Quaternion fromRotation_, toRotation_;
    float deferredDt_ = 0;
    unsigned scaleEpoch_ = 0;  // scale epoch at which the scale was last found unchanged
};

}  // namespace orvo
