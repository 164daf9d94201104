// The world: Bullet's dynamics world behind the engine's bodies, stepped at
// the fixed step, with contacts and triggers turned into the behaviours'
// callbacks after each step.
//
// Design note: smoothing the seams between ground pieces
// ------------------------------------------------------
// Levels are built from level boxes laid end to end or overlapping. Where a
// rolling ball crosses from one box onto the next, Bullet's box-sphere test
// finds the near edge of the second box and reports a contact whose normal
// points up and back from that edge: the ball is thrown into the air though
// the ground runs on flat. Triangle meshes have the same fault at their
// inner edges, and Bullet's own btAdjustInternalEdgeContacts mends it from
// the mesh's edge table; boxes have no such table, so the world mends their
// contacts itself:
//
//   an edge contact on the top face of a level static box takes the face's
//   normal when another level static box of the same world, with its top
//   face in the same plane, carries on past the contact point; a real outer
//   edge (nothing carries on, or the next piece is higher, lower or tilted)
//   stays an edge.
//
// What it relies on from Bullet, each pinned by a test in
// tests/platform/SeamSmoothingTest.cpp:
//  1. gContactAddedCallback is one process-wide function, called for a new
//     manifold point when either object has CF_CUSTOM_MATERIAL_CALLBACK
//     (PhysicsBody sets it on static boxes and triangle meshes only), before
//     the solver reads the point; what it writes into the point is what the
//     solver uses. Either object of the pair may be the box (A or B).
//  2. For a top-level shape the wrapper's shape is the object's shape; a
//     compound's child arrives with the child's shape, and a Rigidbody's
//     colliders are compound children, so a moving box is never smoothed.
//  3. A manifold point is kept from step to step and refreshed from its
//     local points (m_localPointA/B, in the objects' frames, not a compound
//     child's): the smoothed point must get local points that match its new
//     world points, or the next refresh would move it back to the edge and
//     a rolling ball would hop.
//  4. A box's surface is its half extents with the collision margin
//     (getHalfExtentsWithMargin); the face plane is taken from there.
//  5. The callback's return value is ignored (it returns false).
//
// The callback is global but the state it needs is not: it finds the world
// of a contact through the Bullet object's user pointer (the PhysicsBody)
// and that body's worldBodies, so several worlds can live side by side and
// no file-level variable changes while the game runs.

#include "platform/PhysicsWorld.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <map>
#include <set>
#include <typeinfo>
#include <unordered_set>
#include <utility>

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>

#include "platform/Behaviour.h"
#include "platform/CharacterJoint.h"
#include "platform/ColliderOutline.h"
#include "platform/Collider.h"
#include "platform/Collision.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/HingeJoint.h"
#include "platform/Joint.h"
#include "platform/Log.h"
#include "platform/Mathf.h"
#include "platform/PhysicsBody.h"
#include "platform/Rigidbody.h"
#include "platform/Scene.h"
#include "platform/Transform.h"

namespace orvo {

namespace {

btVector3 ToBt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
Vector3 FromBt(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
btQuaternion ToBt(const Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }

// Solid contacts count as touching within this gap, so a ball resting on
// the pitch does not flicker between touching and not touching while the
// solver settles it. Triggers need a real overlap.
constexpr float kContactDistance = 0.01f;

// Surfaces combine by averaging (as most engines do by default), so a
// frictionless or unbouncy partner halves the value instead of erasing it.
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getFriction() + b->getFriction()) * 0.5f;
}
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getRestitution() + b->getRestitution()) * 0.5f;
}

// --- seams between ground pieces -----------------------------------------
//
// A ball rolling from one level box onto the next meets the near edge of
// the second box and is thrown up and back, though the surface runs on
// flat. An edge contact on the top face of a level static box therefore
// takes the face's normal when another static box's top face, in the same
// plane, carries on past that point; a real outer edge stays an edge.

constexpr float kSeamTolerance = 0.01f;  // metres

// Whether the object is a box lying level (turned about the vertical at most).
bool LevelBox(const btCollisionObject* o, const btBoxShape*& box) {
    box = dynamic_cast<const btBoxShape*>(o->getCollisionShape());
    return box && o->getWorldTransform().getBasis().getColumn(1).y() > 0.9999f;
}

// Whether the point lies on the top face of this level static box, or
// within `reach` beyond its sides.
bool OnTopFace(const btCollisionObject* o, const btVector3& point, float reach) {
    const btBoxShape* box;
    if (!LevelBox(o, box)) return false;
    btVector3 local = o->getWorldTransform().invXform(point);
    btVector3 half = box->getHalfExtentsWithMargin();
    return std::fabs(local.y() - half.y()) < kSeamTolerance && std::fabs(local.x()) <= half.x() + reach &&
           std::fabs(local.z()) <= half.z() + reach;
}

bool SeamGoesOn(const btCollisionObject* self, const btVector3& point) {
    auto* body = static_cast<const PhysicsBody*>(self->getUserPointer());
    if (!body || !body->worldBodies) return false;
    for (const auto& b : *body->worldBodies) {
        const btCollisionObject* o = b->object();
        if (o && o != self && b->inWorld && b->kind() == PhysicsBody::Kind::Static &&
            OnTopFace(o, point, kSeamTolerance + o->getCollisionShape()->getMargin()))
            return true;
    }
    return false;
}

// The contact of a level static box (`box`, on side B when boxIsB) with
// anything (`other`).
void SmoothSeam(btManifoldPoint& cp, const btCollisionObject* box, const btCollisionObjectWrapper* other, bool boxIsB) {
    btVector3 up = box->getWorldTransform().getBasis().getColumn(1);
    btVector3 outward = boxIsB ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;  // from the box to the other
    float along = outward.dot(up);
    if (along > 0.9999f || along < 0.0f) return;  // flat on the face already, or from below
    const btVector3& onBox = boxIsB ? cp.m_positionWorldOnB : cp.m_positionWorldOnA;
    if (!OnTopFace(box, onBox, kSeamTolerance) || !SeamGoesOn(box, onBox)) return;
    btVector3 onOther = boxIsB ? cp.m_positionWorldOnA : cp.m_positionWorldOnB;
    // A ball touches flat ground straight below its centre. Left at the
    // edge's point, the contact would sit ahead on the rolling ball, whose
    // surface there moves down into the ground: the ball would be kicked up.
    if (auto* sphere = dynamic_cast<const btSphereShape*>(other->getCollisionShape()))
        onOther = other->getWorldTransform().getOrigin() - up * sphere->getRadius();
    btVector3 plane = box->getWorldTransform().getOrigin() +
                      up * static_cast<const btBoxShape*>(box->getCollisionShape())->getHalfExtentsWithMargin().y();
    btVector3 onFace = onOther - up * (onOther - plane).dot(up);
    const btTransform& boxPose = box->getWorldTransform();
    // Manifold points keep their local points in the objects' frames (not
    // in a compound child's).
    const btTransform& otherPose = other->getCollisionObject()->getWorldTransform();
    cp.m_normalWorldOnB = boxIsB ? up : -up;
    cp.m_positionWorldOnA = boxIsB ? onOther : onFace;
    cp.m_positionWorldOnB = boxIsB ? onFace : onOther;
    cp.m_localPointA = boxIsB ? otherPose.invXform(onOther) : boxPose.invXform(onFace);
    cp.m_localPointB = boxIsB ? boxPose.invXform(onFace) : otherPose.invXform(onOther);
    cp.m_distance1 = (cp.m_positionWorldOnA - cp.m_positionWorldOnB).dot(cp.m_normalWorldOnB);
}

bool IsLevelStaticBox(const btCollisionObject* o) {
    auto* b = static_cast<const PhysicsBody*>(o->getUserPointer());
    const btBoxShape* box;
    return b && b->kind() == PhysicsBody::Kind::Static && LevelBox(o, box);
}

bool AdjustInternalEdges(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int partId0, int index0,
                         const btCollisionObjectWrapper* w1, int partId1, int index1) {
    // Only the objects that asked for it get here: triangle meshes and level boxes.
    const btCollisionObject* o0 = w0->getCollisionObject();
    const btCollisionObject* o1 = w1->getCollisionObject();
    if (w1->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE) {
        btAdjustInternalEdgeContacts(cp, w1, w0, partId1, index1);
    } else if (w1->getCollisionObject()->getCollisionShape() == w1->getCollisionShape() && IsLevelStaticBox(o1)) {
        SmoothSeam(cp, o1, w0, true);
    } else if (w0->getCollisionObject()->getCollisionShape() == w0->getCollisionShape() && IsLevelStaticBox(o0)) {
        SmoothSeam(cp, o0, w1, false);
    }
    return false;
}

Rigidbody* NearestRigidbody(const Collider* c) { return c->gameObject()->GetComponentInParent<Rigidbody>(); }

int DepthOf(const Transform* t) {
    int d = 0;
    for (const Transform* p = t ? t->parent() : nullptr; p; p = p->parent()) ++d;
    return d;
}

using PairKey = std::pair<unsigned long, unsigned long>;

// A collider pair touching in this step. Raw pointers: read only before any
// callback of the step has run.
struct StepPair {
    PairKey key;
    Collider* a;  // created first
    Collider* b;
    bool trigger;
    Vector3 relativeVelocity;  // b's velocity minus a's
    unsigned first, count;     // contacts (seen from a) in Impl::stepContacts
};

// A pair that touched at the end of the last step.
struct TouchRecord {
    PairKey key;
    Ref<Collider> a, b;
    bool trigger = false;
    unsigned step = 0;  // its StepPair in the current step
};

enum class EventKind { Enter, Stay, Exit };

struct PairEvent {
    EventKind kind;
    unsigned index;  // into touching (enter, stay) or exits (exit)
};

// A moving kinematic body's broadphase box reaches this many steps of its
// last move ahead, plus a margin all round, so a running player's parts
// refresh the tree (and look for new pairs) about once in fifty steps rather
// than in every step: a limb swings back and forth by more than a tenth of
// a metre, and with a margin of 0.1 m and six steps ahead it left its box
// in one step of five. Only kinematic bodies: they meet nothing but dynamic
// bodies and triggers, while a loose box on a dynamic body would bring it
// more pairs to test. A looser box only lets the narrow phase look at a
// pair earlier; what touches is decided there.
constexpr float kKinematicReachSteps = 12.0f;
constexpr float kKinematicBoxMargin = 0.2f;
// A move longer than this in one step (50 m/s) is a teleport.
constexpr float kTeleportDistance = 1.0f;

// Bullet's world with the kinematic bodies left to PhysicsWorld: their poses
// and velocities are set before each step (PhysicsBody::MoveKinematic) and
// only the ones that moved get a new box, where Bullet alone would read
// every kinematic body's motion state, derive its velocity and refresh its
// box in every step, moved or not.
//
// A kinematic body whose box still holds it defers its move (see
// PhysicsBody::DeferKinematicMove) until Bullet is about to read its pose:
// the narrow phase of its pairs, and the sweeps of fast dynamic bodies
// (predictive contacts and continuous collision) that may reach it. Its box,
// the only thing the broadphase reads, is kept as if it had moved.
class KinematicByHandWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    unsigned deferredBodies = 0;  // kinematic bodies with a deferred move
    void saveKinematicState(btScalar) override {}
    void updateAabbs() override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (!body->isKinematicObject() && body->isActive()) updateSingleAabb(body);
        }
    }
    void performDiscreteCollisionDetection() override {
        updateAabbs();
        computeOverlappingPairs();
        btOverlappingPairCache* pairs = m_broadphasePairCache->getOverlappingPairCache();
        btBroadphasePairArray& array = pairs->getOverlappingPairArray();
        for (int i = 0; deferredBodies > 0 && i < array.size(); ++i) {
            CatchUp(array[i].m_pProxy0);
            CatchUp(array[i].m_pProxy1);
        }
        if (m_dispatcher1) m_dispatcher1->dispatchAllCollisionPairs(pairs, getDispatchInfo(), m_dispatcher1);
    }
    void createPredictiveContacts(btScalar dt) override {
        CatchUpAlongSweeps(dt);
        btDiscreteDynamicsWorld::createPredictiveContacts(dt);
    }
    void integrateTransforms(btScalar dt) override {
        CatchUpAlongSweeps(dt);
        btDiscreteDynamicsWorld::integrateTransforms(dt);
    }

    static void CatchUp(const btBroadphaseProxy* proxy) {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (auto* b = static_cast<const PhysicsBody*>(o->getUserPointer())) b->CatchUp();
    }

private:
    struct CatchUpInBox : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* proxy) override {
            KinematicByHandWorld::CatchUp(proxy);
            return true;
        }
    };

    // Bullet sweeps a body whose step is longer than its motion threshold
    // from its pose to the predicted one, against every object whose box
    // meets the sweep: the same test here, on the box of both poses.
    void CatchUpAlongSweeps(btScalar dt) {
        if (deferredBodies == 0 || !getDispatchInfo().m_useContinuous) return;
        CatchUpInBox callback;
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (!body->isActive() || body->isStaticOrKinematicObject() || body->getCcdSquareMotionThreshold() == 0)
                continue;
            btTransform predicted;
            body->predictIntegratedTransform(dt, predicted);
            btScalar squareMotion = (predicted.getOrigin() - body->getWorldTransform().getOrigin()).length2();
            if (body->getCcdSquareMotionThreshold() >= squareMotion) continue;
            btVector3 mn, mx, mn2, mx2;
            body->getCollisionShape()->getAabb(body->getWorldTransform(), mn, mx);
            body->getCollisionShape()->getAabb(predicted, mn2, mx2);
            mn.setMin(mn2);
            mx.setMax(mx2);
            btScalar r = body->getCcdSweptSphereRadius() + 0.1f;
            btVector3 slack(r, r, r);
            m_broadphasePairCache->aabbTest(mn - slack, mx + slack, callback);
        }
    }
};

// A jointed set of kinematic bodies (a running footballer's parts) that
// nothing it could touch comes near rests on paper: its bodies are left out
// of the steps' syncs (no box checks, no moves, no world poses computed for
// them), their Bullet poses and boxes stay where they were. It comes back,
// each body moved to its transform's pose with the velocity of the move
// over the steps it missed, as soon as a dynamic body or a trigger comes
// within reach of the boxes it had, after a bounded number of steps or once
// its first body has moved far, before a ray and whenever the world's
// membership or joints change. Only dynamic bodies and triggers ever meet a
// kinematic body, so while none is near nothing can tell.
constexpr float kRestingReach = 2.5f;      // metres round the set's boxes
constexpr float kRestingDrift = 1.0f;      // the first body's move while resting
constexpr unsigned kRestingSteps = 15;     // steps at most between two syncs

struct BodyGroup {
    std::vector<PhysicsBody*> members;  // in the world's body order
    bool resting = false;
    unsigned restingSteps = 0;
    Vector3 leadPosition;  // the first member's position when the rest began
    btVector3 low{0, 0, 0}, high{0, 0, 0};  // the members' boxes when the rest began
};

// A box that a dynamic body or trigger may reach in the coming step.
struct ReachBox {
    btVector3 low, high;
    const PhysicsBody* body;
};

struct JointRecord {
    btTypedConstraint* constraint = nullptr;
    PhysicsBody* a = nullptr;
    PhysicsBody* b = nullptr;  // null: tied to the world
};

// A constraint of type T for a joint's next connection: the one it had
// before (kept, out of the world) built anew in place when it is of that
// type, so that nothing of its last connection remains and no memory is
// taken; otherwise a new one. `spare` is left null when it was used.
template <class T, class... Args>
T* NewConstraint(btTypedConstraint*& spare, Args&&... args) {
    if (spare && typeid(*spare) == typeid(T)) {
        T* c = static_cast<T*>(spare);
        spare = nullptr;
        c->~T();
        return new (c) T(std::forward<Args>(args)...);
    }
    return new T(std::forward<Args>(args)...);
}

}  // namespace

struct PhysicsWorld::Impl : public btOverlapFilterCallback {
    explicit Impl(PhysicsWorld* owner) : owner(owner) {
        world.getPairCache()->setOverlapFilterCallback(this);
        // Only moving objects need their boxes refreshed every step; statics
        // that move are refreshed one by one.
        world.setForceUpdateAllAabbs(false);
        gCalculateCombinedFrictionCallback = &AverageFriction;
        gCalculateCombinedRestitutionCallback = &AverageRestitution;
        gContactAddedCallback = &AdjustInternalEdges;
        for (auto& row : layerCollides) row = ~0u;
        wakeCandidates.reserve(64);
    }

    ~Impl() override {
        for (auto& [joint, rec] : jointRecords) {
            world.removeConstraint(rec.constraint);
            delete rec.constraint;
            joint->connected_ = false;
        }
        jointRecords.clear();
        for (auto& [joint, rec] : keptJoints) {
            delete rec.constraint;
            if (joint->keptIn_ == owner) joint->keptIn_ = nullptr;
        }
        keptJoints.clear();
        for (auto& b : kept) {
            if (b->kind() == PhysicsBody::Kind::Rigid) {
                b->rigidbody()->kept_ = nullptr;
                b->rigidbody()->keptIn_ = nullptr;
            } else if (!b->colliders().empty()) {
                b->colliders().front()->kept_ = nullptr;
                b->colliders().front()->keptIn_ = nullptr;
            }
        }
        kept.clear();
        for (auto& b : bodies) {
            if (b->inWorld) world.removeRigidBody(b->object());
            b->inWorld = false;
            for (Collider* c : b->colliders()) c->body_ = nullptr;
            if (b->kind() == PhysicsBody::Kind::Rigid) b->rigidbody()->body_ = nullptr;
        }
        bodies.clear();
    }

    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
        auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
        auto* b0 = static_cast<PhysicsBody*>(o0->getUserPointer());
        auto* b1 = static_cast<PhysicsBody*>(o1->getUserPointer());
        if (!b0 || !b1) return true;
        return PairWanted(b0, b1);
    }

    bool PairWanted(const PhysicsBody* b0, const PhysicsBody* b1) const {
        if (b0 == b1) return false;
        // A body never meets its own trigger colliders.
        if (b0->rigidbody() && b0->rigidbody() == b1->rigidbody()) return false;
        // The cheap kind tests first: most rejected pairs are kinematic
        // parts meeting static ground.
        if (b0->isTrigger() || b1->isTrigger()) {
            if (!b0->hasRigidbody() && !b1->hasRigidbody()) return false;
        } else if (!b0->isDynamic() && !b1->isDynamic()) {
            return false;
        }
        if (!owner->LayersCollide(b0->layer(), b1->layer())) return false;
        if (!ignored.empty() && AllIgnored(b0, b1)) return false;
        return true;
    }

    bool AllIgnored(const PhysicsBody* b0, const PhysicsBody* b1) const {
        for (Collider* c0 : b0->colliders())
            for (Collider* c1 : b1->colliders())
                if (!IsIgnored(c0, c1)) return false;
        return true;
    }

    static std::pair<const Collider*, const Collider*> IgnoreKey(const Collider* a, const Collider* b) {
        return a < b ? std::make_pair(a, b) : std::make_pair(b, a);
    }
    bool IsIgnored(const Collider* a, const Collider* b) const { return ignored.count(IgnoreKey(a, b)) > 0; }

    void AddToWorld(PhysicsBody* b);
    void RemoveFromWorld(PhysicsBody* b);
    void DisconnectJoint(Joint* j, std::map<Joint*, JointRecord>::iterator it, bool keep);
    void DisconnectJointsOf(const PhysicsBody* b);
    // Out of the world and its joints; where it stands in `bodies`.
    std::vector<std::unique_ptr<PhysicsBody>>::iterator TakeOut(PhysicsBody* b);
    void DestroyBody(PhysicsBody* b);
    void KeepBody(PhysicsBody* b);
    std::unique_ptr<PhysicsBody> TakeKept(PhysicsBody* b);
    void DropKeptJoint(Joint* j);
    void DetachCollider(Collider* c, bool keep);
    bool ReachesGroup(const PhysicsBody* reacher, const BodyGroup& g) const;
    void ErasePairsOf(const Collider* c);
    void AssignCollider(Collider* c);
    void BuildBody(PhysicsBody* b, const Vector3& gravity);
    void ConnectJoint(Joint* j);
    void SyncBeforeStep(const Vector3& gravity, float dt);
    void WakeNeighbours(const PhysicsBody* b);
    void UpdateBoxIfChanged(btCollisionObject* o);
    void UpdateKinematicBox(btCollisionObject* o, float dt);
    bool KinematicBoxHolds(const PhysicsBody* b, const Vector3& pos, const Quaternion& rot);
    void FindBodiesJointedToDynamic();
    void ChooseRestingGroups(float dt);
    void BringBack(BodyGroup& g);
    void BringBackAll();
    void DropGroups();
    void SyncAfterStep();
    void CollectContacts();
    void DiffContacts();
    void Deliver();
    void CollectReceivers(Collider* c);
    template <class F> void CallReceivers(const char* hook, F&& call);

    PhysicsWorld* owner;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    KinematicByHandWorld world{&dispatcher, &broadphase, &solver, &config};

    std::vector<std::unique_ptr<PhysicsBody>> bodies;  // parents before children for write-back
    // Bodies whose owners left the simulation without going (inactive or
    // disabled), kept with their Bullet objects and shapes for their return
    // (each knows its slot here).
    std::vector<std::unique_ptr<PhysicsBody>> kept;
    bool orderDirty = false;
    std::vector<Rigidbody*> rigidbodies;
    std::vector<Collider*> colliders;
    std::vector<Collider*> pendingAssign;
    bool assigning = false;  // Flush is walking pendingAssign
    std::vector<Joint*> joints;
    std::map<Joint*, JointRecord> jointRecords;
    // Constraints of joints that let go (a body left, the joint left or
    // changed), out of the world: the joint's next connection builds its
    // constraint anew in the same memory, and moves the map's node back.
    std::map<Joint*, JointRecord> keptJoints;
    bool jointedToDynamicStale = true;  // joints, membership or kinematic switches since the last look
    std::vector<BodyGroup> groups;
    size_t groupCount = 0;  // the live entries of groups (the rest keep their capacity)
    std::vector<ReachBox> reach;
    // The dynamic bodies and triggers in the world, found with the sets.
    std::vector<PhysicsBody*> reachers;
    std::vector<int> unionParent;  // scratch of FindBodiesJointedToDynamic
    float lastDt = 0.02f;
    bool dirty = false;
    unsigned long nextBodySerial = 1;
    // Looked up for every new broadphase pair and every contact point.
    struct IgnoreHash {
        size_t operator()(const std::pair<const Collider*, const Collider*>& k) const {
            size_t a = reinterpret_cast<size_t>(k.first), b = reinterpret_cast<size_t>(k.second);
            return a * 0x9E3779B97F4A7C15ull ^ (b + (a >> 7));
        }
    };
    std::unordered_set<std::pair<const Collider*, const Collider*>, IgnoreHash> ignored;
    unsigned layerCollides[32];
    // Contact state, kept between steps (sorted by key, so callbacks run in
    // creation order of the colliders); the step buffers keep their capacity.
    std::vector<TouchRecord> touching;
    std::vector<TouchRecord> nextTouching;
    std::vector<TouchRecord> exits;
    std::vector<StepPair> stepPairs;
    std::vector<ContactPoint> stepContacts;
    std::vector<ContactPoint> mergeBuffer;
    std::vector<PairEvent> events;
    std::vector<Ref<Behaviour>> receivers;
    std::vector<PhysicsBody*> written;
    // Scratch list of WakeNeighbours (a body touches a few others at most).
    std::vector<const btCollisionObject*> wakeCandidates;
    bool delivering = false;
};

// --- set-up -------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>(this)) {
    impl_->world.setGravity(ToBt(gravity_));
}

PhysicsWorld::~PhysicsWorld() {
    // Components that outlive the world (they should not) must not call it.
    for (Rigidbody* rb : impl_->rigidbodies) rb->world_ = nullptr;
    for (Collider* c : impl_->colliders) c->world_ = nullptr;
    for (Joint* j : impl_->joints) j->world_ = nullptr;
}

PhysicsWorld* PhysicsWorld::Get() {
    Engine* e = Engine::Current();
    assert(e && "physics needs a running engine");
    return e->GetOrCreateSystem<PhysicsWorld>();
}

void PhysicsWorld::set_gravity(const Vector3& g) {
    gravity_ = g;
    impl_->world.setGravity(ToBt(g));
    for (auto& b : impl_->bodies) {
        if (b->kind() != PhysicsBody::Kind::Rigid || !b->object()) continue;
        if (b->rigidbody()->useGravity()) {
            b->object()->setGravity(ToBt(g));
            b->Activate();
        }
    }
}

int PhysicsWorld::bodyCount() const {
    int n = 0;
    for (auto& b : impl_->bodies) n += b->inWorld ? 1 : 0;
    return n;
}

int PhysicsWorld::jointCount() const { return static_cast<int>(impl_->jointRecords.size()); }

// --- membership ---------------------------------------------------------


void PhysicsWorld::Impl::AddToWorld(PhysicsBody* b) {
    Impl& w = *this;
    if (b->inWorld || !b->object()) return;
    int group = b->isDynamic() ? btBroadphaseProxy::DefaultFilter : btBroadphaseProxy::StaticFilter;
    w.world.addRigidBody(b->object(), group, btBroadphaseProxy::AllFilter);
    b->inWorld = true;
    // Only bodies in the world defer moves; the world counts them.
    b->deferredCount = &w.world.deferredBodies;
    if (b->isKinematicLike()) b->object()->forceActivationState(DISABLE_DEACTIVATION);
    else if (b->isDynamic()) b->object()->forceActivationState(ACTIVE_TAG);
    b->syncedVersion = b->anchor()->version();
    b->stepsBehind = 1;
    w.jointedToDynamicStale = true;
}

void PhysicsWorld::Impl::WakeNeighbours(const PhysicsBody* b) {
    // Bodies resting on (or jointed to) one that goes away must not hang in
    // the air asleep.
    // While the whole engine goes, nothing needs waking, and the other side
    // of a contact may already be gone.
    if (Engine* e = Engine::Current(); !e || e->tearingDown()) return;
    const btCollisionObject* o = b->object();
    int n = dispatcher.getNumManifolds();
    if (n == 0) return;
    wakeCandidates.clear();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* other = m->getBody0() == o ? m->getBody1() : (m->getBody1() == o ? m->getBody0() : nullptr);
        if (other) wakeCandidates.push_back(other);
    }
    if (wakeCandidates.empty()) return;
    // Only wake objects still in the world: a manifold may name one that
    // is being replaced in this same step, so a pointer is found among the
    // world's objects before it is followed. The candidates are few and
    // keep their list's capacity: a level change removes hundreds of bodies
    // and builds nothing for it.
    std::sort(wakeCandidates.begin(), wakeCandidates.end());
    const auto& objects = world.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        btCollisionObject* other = objects[i];
        if (!other->isStaticOrKinematicObject() &&
            std::binary_search(wakeCandidates.begin(), wakeCandidates.end(), other))
            other->activate(true);
    }
}

void PhysicsWorld::Impl::RemoveFromWorld(PhysicsBody* b) {
    Impl& w = *this;
    if (!b->inWorld) return;
    // The sets come back to the world first, and are found again.
    if (b->group >= 0) w.DropGroups();
    b->CatchUp();
    w.WakeNeighbours(b);
    w.world.removeRigidBody(b->object());
    b->inWorld = false;
    w.jointedToDynamicStale = true;
}

void PhysicsWorld::Impl::DisconnectJoint(Joint* j, std::map<Joint*, JointRecord>::iterator it, bool keep) {
    Impl& w = *this;
    it->second.a->Activate();
    if (it->second.b) it->second.b->Activate();
    w.world.removeConstraint(it->second.constraint);
    if (keep) {
        auto placed = w.keptJoints.insert(w.jointRecords.extract(it));
        if (!placed.inserted) delete placed.node.mapped().constraint;
    } else {
        delete it->second.constraint;
        w.jointRecords.erase(it);
    }
    w.jointedToDynamicStale = true;
    j->connected_ = false;
    w.dirty = true;  // reconnect when both bodies are back
}

void PhysicsWorld::Impl::DisconnectJointsOf(const PhysicsBody* b) {
    Impl& w = *this;
    for (auto it = w.jointRecords.begin(); it != w.jointRecords.end();) {
        auto next = std::next(it);
        if (it->second.a == b || it->second.b == b) w.DisconnectJoint(it->first, it, true);
        it = next;
    }
}

std::vector<std::unique_ptr<PhysicsBody>>::iterator PhysicsWorld::Impl::TakeOut(PhysicsBody* b) {
    DisconnectJointsOf(b);
    RemoveFromWorld(b);
    auto it = std::find_if(bodies.begin(), bodies.end(), [b](auto& p) { return p.get() == b; });
    assert(it != bodies.end());
    return it;
}

void PhysicsWorld::Impl::DestroyBody(PhysicsBody* b) { bodies.erase(TakeOut(b)); }

void PhysicsWorld::Impl::KeepBody(PhysicsBody* b) {
    Impl& w = *this;
    auto it = w.TakeOut(b);
    b->keptSlot = static_cast<int>(w.kept.size());
    w.kept.push_back(std::move(*it));
    w.bodies.erase(it);
}

std::unique_ptr<PhysicsBody> PhysicsWorld::Impl::TakeKept(PhysicsBody* b) {
    Impl& w = *this;
    size_t slot = static_cast<size_t>(b->keptSlot);
    assert(slot < w.kept.size() && w.kept[slot].get() == b);
    std::unique_ptr<PhysicsBody> out = std::move(w.kept[slot]);
    if (slot + 1 != w.kept.size()) {
        w.kept[slot] = std::move(w.kept.back());
        w.kept[slot]->keptSlot = static_cast<int>(slot);
    }
    w.kept.pop_back();
    out->keptSlot = -1;
    return out;
}

void PhysicsWorld::Impl::DropKeptJoint(Joint* j) {
    auto it = keptJoints.find(j);
    if (it == keptJoints.end()) return;
    delete it->second.constraint;
    keptJoints.erase(it);
}

void PhysicsWorld::ForgetKept(Rigidbody* rb) {
    if (rb->kept_) impl_->TakeKept(rb->kept_).reset();
    rb->kept_ = nullptr;
    rb->keptIn_ = nullptr;
}

void PhysicsWorld::ForgetKept(Collider* c) {
    if (c->kept_) impl_->TakeKept(c->kept_).reset();
    c->kept_ = nullptr;
    c->keptIn_ = nullptr;
}

void PhysicsWorld::ForgetKept(Joint* j) {
    impl_->DropKeptJoint(j);
    j->keptIn_ = nullptr;
}


void PhysicsWorld::AddRigidbody(Rigidbody* rb) {
    Impl& w = *impl_;
    assert(!rb->body_);
    if (rb->keptIn_ && rb->keptIn_ != this) rb->keptIn_->ForgetKept(rb);
    std::unique_ptr<PhysicsBody> body;
    if (rb->kept_) {
        // Back from a rest out of the world: the same body, as if new.
        body = w.TakeKept(rb->kept_);
        body->StartAnew(w.nextBodySerial++);
        rb->kept_ = nullptr;
        rb->keptIn_ = nullptr;
    } else {
        body = std::make_unique<PhysicsBody>(PhysicsBody::Kind::Rigid, rb, w.nextBodySerial++);
    }
    body->worldBodies = &w.bodies;
    rb->body_ = body.get();
    rb->world_ = this;
    body->depth = DepthOf(rb->transform());
    w.bodies.push_back(std::move(body));
    w.orderDirty = true;
    w.rigidbodies.push_back(rb);
    // Colliders below it may have belonged to an ancestor's body (or been
    // static) until now.
    for (Collider* c : w.colliders)
        if (c->transform() == rb->transform() || c->transform()->IsChildOf(rb->transform())) w.pendingAssign.push_back(c);
    w.dirty = true;
}

void PhysicsWorld::RemoveRigidbody(Rigidbody* rb, bool keep) {
    Impl& w = *impl_;
    PhysicsBody* b = rb->body_;
    if (!b) return;
    if (b->object() && b->inWorld && b->isDynamic()) {
        rb->velocity_ = b->linearVelocity();
        rb->angularVelocity_ = b->angularVelocity();
    }
    for (Collider* c : b->colliders()) {
        c->body_ = nullptr;
        w.pendingAssign.push_back(c);
    }
    // Its triggers now belong to whatever holds them next.
    for (Collider* c : w.colliders)
        if (c->body_ && c->body_->kind() == PhysicsBody::Kind::Trigger && c->body_->rigidbody() == rb) {
            c->body_->set_rigidbody(nullptr);
            c->body_->needsBuild = true;
            w.pendingAssign.push_back(c);
        }
    rb->body_ = nullptr;
    if (keep) {
        // Its colliders join it again (or not) when it comes back.
        b->colliders().clear();
        w.KeepBody(b);
        rb->kept_ = b;
        rb->keptIn_ = this;
    } else {
        w.DestroyBody(b);
    }
    std::erase(w.rigidbodies, rb);
    w.dirty = true;
}

void PhysicsWorld::AddCollider(Collider* c) {
    Impl& w = *impl_;
    c->world_ = this;
    w.colliders.push_back(c);
    w.pendingAssign.push_back(c);
    w.dirty = true;
}


void PhysicsWorld::Impl::DetachCollider(Collider* c, bool keep) {
    Impl& w = *this;
    PhysicsBody* b = c->body_;
    if (!b) return;
    c->body_ = nullptr;
    if (b->kind() == PhysicsBody::Kind::Rigid) {
        std::erase(b->colliders(), c);
        b->needsBuild = true;
        w.dirty = true;
    } else if (keep) {
        // A body of its own: kept with the collider on it, for its return.
        b->set_rigidbody(nullptr);
        w.KeepBody(b);
        c->kept_ = b;
        c->keptIn_ = owner;
    } else {
        std::erase(b->colliders(), c);
        w.DestroyBody(b);
    }
}

void PhysicsWorld::Impl::ErasePairsOf(const Collider* c) {
    Impl& w = *this;
    auto gone = [c](const TouchRecord& r) { return r.a.get() == c || r.b.get() == c || !r.a || !r.b; };
    if (w.delivering) {
        // Callbacks are walking the list: mark, and compact afterwards.
        for (TouchRecord& r : w.touching)
            if (gone(r)) r.a.Reset();
        return;
    }
    std::erase_if(w.touching, gone);
}


void PhysicsWorld::RemoveCollider(Collider* c, bool keep) {
    Impl& w = *impl_;
    w.DetachCollider(c, keep);
    std::erase(w.colliders, c);
    // While Flush walks the list its places hold: the entry is only blanked.
    if (w.assigning) std::replace(w.pendingAssign.begin(), w.pendingAssign.end(), c, static_cast<Collider*>(nullptr));
    else std::erase(w.pendingAssign, c);
    w.ErasePairsOf(c);
    c->world_ = nullptr;
}

void PhysicsWorld::Forget(const Collider* c) {
    for (auto it = impl_->ignored.begin(); it != impl_->ignored.end();) {
        if (it->first == c || it->second == c) it = impl_->ignored.erase(it);
        else ++it;
    }
}

void PhysicsWorld::ColliderChanged(Collider* c) {
    Impl& w = *impl_;
    if (c->world_ != this) return;
    // The trigger flag may change the kind of body it needs.
    w.pendingAssign.push_back(c);
    if (c->body_) c->body_->needsBuild = true;
    w.dirty = true;
}

void PhysicsWorld::AddJoint(Joint* j) {
    // A constraint kept here stays for its next connection.
    if (j->keptIn_ && j->keptIn_ != this) j->keptIn_->ForgetKept(j);
    j->keptIn_ = nullptr;
    j->world_ = this;
    impl_->joints.push_back(j);
    impl_->dirty = true;
}

void PhysicsWorld::RemoveJoint(Joint* j, bool keep) {
    Impl& w = *impl_;
    auto it = w.jointRecords.find(j);
    if (it != w.jointRecords.end()) w.DisconnectJoint(j, it, keep);
    if (!keep) w.DropKeptJoint(j);
    else if (w.keptJoints.count(j)) j->keptIn_ = this;
    std::erase(w.joints, j);
    j->world_ = nullptr;
}

void PhysicsWorld::JointChanged(Joint* j) {
    Impl& w = *impl_;
    auto it = w.jointRecords.find(j);
    if (it != w.jointRecords.end()) w.DisconnectJoint(j, it, true);
    w.dirty = true;
}

void PhysicsWorld::RigidbodyChanged(Rigidbody* rb, bool kinematicChanged) {
    Impl& w = *impl_;
    PhysicsBody* b = rb->body_;
    if (!b || !b->object() || !b->inWorld) return;
    if (kinematicChanged) {
        w.jointedToDynamicStale = true;
        // Bullet only takes a kinematic switch on a body outside the world;
        // re-adding also refreshes its pairs under the new filter.
        w.RemoveFromWorld(b);
        b->PlaceAtTransform();
        b->ApplySettings(gravity_);
        b->set_linearVelocity(Vector3::zero());
        b->set_angularVelocity(Vector3::zero());
        w.AddToWorld(b);
        // Triggers of this body follow it or not depending on the switch.
        for (Collider* c : w.colliders)
            if (c->body_ && c->body_->kind() == PhysicsBody::Kind::Trigger && c->body_->rigidbody() == rb)
                c->body_->needsBuild = true;
        w.dirty = true;
    } else {
        b->ApplySettings(gravity_);
        b->Activate();
    }
}

// --- flushing -----------------------------------------------------------


void PhysicsWorld::Impl::AssignCollider(Collider* c) {
    Impl& w = *this;
    Rigidbody* owner = NearestRigidbody(c);
    PhysicsBody* current = c->body_;
    if (owner && !owner->body_) {
        // Its Rigidbody is disabled: the collider rests with it.
        w.DetachCollider(c, false);
        return;
    }
    if (owner && !c->isTrigger()) {
        if (current == owner->body_) return;
        w.DetachCollider(c, false);
        if (c->kept_) c->keptIn_->ForgetKept(c);
        auto& list = owner->body_->colliders();
        list.insert(std::upper_bound(list.begin(), list.end(), c,
                                     [](Collider* x, Collider* y) { return x->serial() < y->serial(); }),
                    c);
        c->body_ = owner->body_;
        owner->body_->needsBuild = true;
        return;
    }
    PhysicsBody::Kind kind = c->isTrigger() ? PhysicsBody::Kind::Trigger : PhysicsBody::Kind::Static;
    if (current && current->kind() == kind && current->rigidbody() == owner) return;
    w.DetachCollider(c, false);
    if (c->kept_ && (c->keptIn_ != this->owner || c->kept_->kind() != kind)) c->keptIn_->ForgetKept(c);
    std::unique_ptr<PhysicsBody> body;
    if (c->kept_) {
        // Back from a rest out of the world: the same body, as if new.
        body = w.TakeKept(c->kept_);
        body->StartAnew(w.nextBodySerial++);
        body->set_rigidbody(owner);
        c->kept_ = nullptr;
        c->keptIn_ = nullptr;
    } else {
        body = std::make_unique<PhysicsBody>(kind, owner, w.nextBodySerial++);
        body->colliders().push_back(c);
    }
    body->worldBodies = &w.bodies;
    body->depth = DepthOf(c->transform());
    c->body_ = body.get();
    w.bodies.push_back(std::move(body));
    w.orderDirty = true;
}

void PhysicsWorld::Impl::BuildBody(PhysicsBody* b, const Vector3& gravity) {
    Impl& w = *this;
    bool dynamic = b->isDynamic();
    bool wasIn = b->inWorld;
    Vector3 v, av;
    if (dynamic && wasIn) {
        v = b->linearVelocity();
        av = b->angularVelocity();
    } else if (dynamic) {
        v = b->rigidbody()->velocity_;
        av = b->rigidbody()->angularVelocity_;
    }
    w.DisconnectJointsOf(b);
    w.RemoveFromWorld(b);
    if (!b->Build()) return;  // nothing to collide with: it waits for a collider
    b->ApplySettings(gravity);
    w.AddToWorld(b);
    if (dynamic) {
        b->set_linearVelocity(v);
        b->set_angularVelocity(av);
        b->Activate();
    }
}

void PhysicsWorld::Impl::ConnectJoint(Joint* j) {
    Impl& w = *this;
    Rigidbody* rbA = j->GetComponent<Rigidbody>();
    if (!rbA || !rbA->body_ || !rbA->body_->inWorld) return;
    Rigidbody* rbB = j->ResolveConnectedBody();
    if (!j->connectedBodyPath().empty() && !rbB) return;  // path names nothing (warned once)
    if (rbB == rbA) return;
    if (rbB && (!rbB->body_ || !rbB->body_->inWorld)) return;
    PhysicsBody* a = rbA->body_;
    PhysicsBody* b = rbB ? rbB->body_ : nullptr;
    // The frames below read both Bullet poses.
    if (a->group >= 0 || (b && b->group >= 0)) w.BringBackAll();

    Transform* ta = rbA->transform();
    if (!j->framesCaptured_) {
        Quaternion rotA = ta->rotation();
        Vector3 anchorWorld = j->transform()->TransformPoint(j->anchor());
        Quaternion frameWorld = j->transform()->rotation() * j->LocalFrame();
        j->framePosA_ = rotA.Inverse() * (anchorWorld - ta->position());
        j->frameRotA_ = rotA.Inverse() * frameWorld;
        if (rbB) {
            Transform* tb = rbB->transform();
            Quaternion rotB = tb->rotation();
            j->framePosB_ = rotB.Inverse() * (anchorWorld - tb->position());
            j->frameRotB_ = rotB.Inverse() * frameWorld;
        } else {
            j->framePosB_ = anchorWorld;
            j->frameRotB_ = frameWorld;
        }
        j->framesCaptured_ = true;
    }
    // Frames in Bullet are relative to the centre of mass.
    Vector3 comA = ta->rotation().Inverse() * (a->centerOfMassWorld() - ta->position());
    btTransform fa(ToBt(j->frameRotA_), ToBt(j->framePosA_ - comA));
    btTransform fb(ToBt(j->frameRotB_), ToBt(j->framePosB_));
    if (b) {
        Transform* tb = rbB->transform();
        Vector3 comB = tb->rotation().Inverse() * (b->centerOfMassWorld() - tb->position());
        fb = btTransform(ToBt(j->frameRotB_), ToBt(j->framePosB_ - comB));
    }

    auto keptRecord = w.keptJoints.find(j);
    btTypedConstraint* spare = keptRecord != w.keptJoints.end() ? keptRecord->second.constraint : nullptr;
    btTypedConstraint* constraint = nullptr;
    if (auto* cj = dynamic_cast<CharacterJoint*>(j)) {
        // Bullet's twist span is symmetric: turn frame A to the middle of
        // the authored range and use half its width.
        float low = std::min(cj->lowTwistLimit(), cj->highTwistLimit());
        float high = std::max(cj->lowTwistLimit(), cj->highTwistLimit());
        float mid = (low + high) * 0.5f * Mathf::Deg2Rad;
        fa.setBasis(fa.getBasis() * btMatrix3x3(btQuaternion(btVector3(1, 0, 0), mid)));
        btConeTwistConstraint* cone = b ? NewConstraint<btConeTwistConstraint>(spare, *a->object(), *b->object(), fa, fb)
                                        : NewConstraint<btConeTwistConstraint>(spare, *a->object(), fa);
        cone->setLimit(std::max(0.0f, cj->swing1Limit()) * Mathf::Deg2Rad,
                       std::max(0.0f, cj->swing2Limit()) * Mathf::Deg2Rad, (high - low) * 0.5f * Mathf::Deg2Rad);
        constraint = cone;
    } else if (auto* hj = dynamic_cast<HingeJoint*>(j)) {
        btHingeConstraint* hinge = b ? NewConstraint<btHingeConstraint>(spare, *a->object(), *b->object(), fa, fb)
                                     : NewConstraint<btHingeConstraint>(spare, *a->object(), fa);
        if (hj->useLimits())
            hinge->setLimit(hj->limits().min * Mathf::Deg2Rad, hj->limits().max * Mathf::Deg2Rad);
        constraint = hinge;
    }
    if (!constraint) return;
    // A kept constraint of another type is of no use.
    delete spare;
    // The solver reads both poses from this step on.
    a->CatchUp();
    if (b) b->CatchUp();
    w.world.addConstraint(constraint, !j->enableCollision());
    if (keptRecord != w.keptJoints.end()) {
        auto node = w.keptJoints.extract(keptRecord);
        node.mapped() = JointRecord{constraint, a, b};
        w.jointRecords.insert(std::move(node));
    } else {
        w.jointRecords[j] = JointRecord{constraint, a, b};
    }
    w.jointedToDynamicStale = true;
    j->connected_ = true;
    // Pairs found before the joint existed would keep stale contacts.
    if (b && !j->enableCollision()) w.world.refreshBroadphaseProxy(a->object());
}


void PhysicsWorld::Flush() {
    Impl& w = *impl_;
    // Building may disconnect joints, which asks for another pass.
    for (int pass = 0; w.dirty && pass < 4; ++pass) {
        w.dirty = false;
        // The colliders asked for before the pass are assigned and taken
        // off the front of the list; any asked for meanwhile wait for the
        // next pass. One list, keeping its capacity: a level change assigns
        // hundreds of colliders and should allocate nothing (two buffers
        // taking turns would each have to grow to the largest batch, and
        // which one a batch met would depend on how many passes ran before).
        const size_t asked = w.pendingAssign.size();
        w.assigning = true;
        for (size_t i = 0; i < asked; ++i)
            if (Collider* c = w.pendingAssign[i]; c && c->world_ == this) w.AssignCollider(c);
        w.assigning = false;
        w.pendingAssign.erase(w.pendingAssign.begin(), w.pendingAssign.begin() + static_cast<std::ptrdiff_t>(asked));
        for (size_t i = 0; i < w.bodies.size(); ++i) {
            PhysicsBody* b = w.bodies[i].get();
            if (b->needsBuild) w.BuildBody(b, gravity_);
        }
        for (Joint* j : w.joints)
            if (!j->connected_) w.ConnectJoint(j);
    }
    if (w.orderDirty) {
        // Serials are never shared, so the order is total and std::sort
        // gives what a stable sort would, without a buffer of its own.
        std::sort(w.bodies.begin(), w.bodies.end(), [](auto& x, auto& y) {
            return x->depth != y->depth ? x->depth < y->depth : x->serial() < y->serial();
        });
        w.orderDirty = false;
    }
}

// --- stepping -----------------------------------------------------------


// A kinematic body jointed to a dynamic one is read by the solver in every
// step, so it never defers its moves (and catches up with one it deferred
// before its partner came loose).
// The jointed sets of kinematic bodies are found again at the same time.
void PhysicsWorld::Impl::FindBodiesJointedToDynamic() {
    BringBackAll();
    for (auto& b : bodies) b->jointedToDynamic = false;
    for (auto& [joint, rec] : jointRecords) {
        if (!rec.b) continue;
        if (rec.a->isDynamic()) rec.b->jointedToDynamic = true;
        if (rec.b->isDynamic()) rec.a->jointedToDynamic = true;
    }
    for (auto& b : bodies)
        if (b->jointedToDynamic) b->CatchUp();
    jointedToDynamicStale = false;

    // Sets: kinematic rigid bodies in the world joined by joints, with no
    // dynamic body jointed to any of them. Union by index in body order.
    const int n = static_cast<int>(bodies.size());
    unionParent.assign(static_cast<size_t>(n), -1);
    auto candidate = [](const PhysicsBody* b) {
        return b->inWorld && b->kind() == PhysicsBody::Kind::Rigid && b->isKinematicLike() && !b->jointedToDynamic &&
               b->object() && b->object()->getBroadphaseHandle();
    };
    reachers.clear();
    for (auto& b : bodies)
        if (b->inWorld && (b->isDynamic() || b->isTrigger())) reachers.push_back(b.get());
    // Each body's index in the list, held in its group field while the
    // joints are walked.
    for (int i = 0; i < n; ++i) {
        bodies[static_cast<size_t>(i)]->group = i;
        if (candidate(bodies[static_cast<size_t>(i)].get())) unionParent[static_cast<size_t>(i)] = i;
    }
    auto find = [this](int i) {
        while (unionParent[static_cast<size_t>(i)] != i) i = unionParent[static_cast<size_t>(i)] = unionParent[static_cast<size_t>(unionParent[static_cast<size_t>(i)])];
        return i;
    };
    for (auto& [joint, rec] : jointRecords) {
        if (!rec.b) continue;
        int ia = rec.a->group, ib = rec.b->group;
        if (ia < 0 || ib < 0 || unionParent[static_cast<size_t>(ia)] < 0 || unionParent[static_cast<size_t>(ib)] < 0) continue;
        int ra = find(ia), rb = find(ib);
        if (ra != rb) unionParent[static_cast<size_t>(std::max(ra, rb))] = std::min(ra, rb);
    }
    for (auto& b : bodies) b->group = -1;
    // A set per root with another body joined to it; the lists keep their
    // capacity from one level to the next.
    for (size_t k = 0; k < groupCount; ++k) groups[k].members.clear();
    groupCount = 0;
    for (int i = 0; i < n; ++i) {
        if (unionParent[static_cast<size_t>(i)] < 0) continue;
        int r = find(i);
        PhysicsBody* root = bodies[static_cast<size_t>(r)].get();
        if (root->group < 0) {
            if (r == i) continue;  // a set of one so far: it gets a list once a second body joins
            if (groupCount == groups.size()) groups.emplace_back();
            BodyGroup& g = groups[groupCount];
            g.members.clear();
            g.resting = false;
            g.members.push_back(root);
            root->group = static_cast<int>(groupCount++);
        }
        if (r == i) continue;
        BodyGroup& g = groups[static_cast<size_t>(root->group)];
        PhysicsBody* b = bodies[static_cast<size_t>(i)].get();
        b->group = root->group;
        g.members.push_back(b);
    }
}

// Each set: whether it rests through this step. A resting set comes back
// (its bodies then take the normal way below, with the missed steps in
// their velocity) when something it could touch comes within reach, after
// kRestingSteps or once it has moved kRestingDrift.
void PhysicsWorld::Impl::ChooseRestingGroups(float dt) {
    reach.clear();
    for (PhysicsBody* b : reachers) {
        const btBroadphaseProxy* proxy = b->object()->getBroadphaseHandle();
        if (!proxy) continue;
        ReachBox r{proxy->m_aabbMin, proxy->m_aabbMax, b};
        // Moved from code since the last step: its box at the new pose too.
        if (Transform* t = b->anchor(); t && t->version() != b->syncedVersion) {
            Vector3 mn, mx;
            b->ContactBoxAt(t->position(), t->rotation(), mn, mx);
            r.low.setMin(ToBt(mn));
            r.high.setMax(ToBt(mx));
        }
        float grow = kRestingReach;
        if (b->isDynamic() && !b->IsSleeping()) grow += b->object()->getLinearVelocity().length() * dt * 2.0f;
        btVector3 g(grow, grow, grow);
        r.low -= g;
        r.high += g;
        reach.push_back(r);
    }
    for (size_t k = 0; k < groupCount; ++k) {
        BodyGroup& g = groups[k];
        bool rest = true;
        for (PhysicsBody* b : g.members)
            if (b->hasMovePosition || b->ScaleChanged()) rest = false;
        if (rest && g.resting) {
            rest = ++g.restingSteps <= kRestingSteps &&
                   (g.members.front()->anchor()->position() - g.leadPosition).sqrMagnitude() <= kRestingDrift * kRestingDrift;
        } else if (rest) {
            g.low = g.members.front()->object()->getBroadphaseHandle()->m_aabbMin;
            g.high = g.members.front()->object()->getBroadphaseHandle()->m_aabbMax;
            for (PhysicsBody* b : g.members) {
                const btBroadphaseProxy* proxy = b->object()->getBroadphaseHandle();
                g.low.setMin(proxy->m_aabbMin);
                g.high.setMax(proxy->m_aabbMax);
            }
        }
        for (size_t i = 0; rest && i < reach.size(); ++i) {
            const ReachBox& r = reach[i];
            if (r.low.x() <= g.high.x() && r.high.x() >= g.low.x() && r.low.y() <= g.high.y() && r.high.y() >= g.low.y() &&
                r.low.z() <= g.high.z() && r.high.z() >= g.low.z() && ReachesGroup(r.body, g))
                rest = false;
        }
        if (rest && !g.resting) {
            g.resting = true;
            g.restingSteps = 0;
            g.leadPosition = g.members.front()->anchor()->position();
        } else if (!rest) {
            g.resting = false;
        }
    }
}

// Whether the body could ever meet a member of the set: the broadphase's
// own filter (kinds, layers, ignored pairs) admits a pair of them. One that
// never could (a trigger only the ball sets off, on a layer the parts do
// not meet) may come as near as it likes.
bool PhysicsWorld::Impl::ReachesGroup(const PhysicsBody* reacher, const BodyGroup& g) const {
    for (const PhysicsBody* m : g.members)
        if (PairWanted(reacher, m)) return true;
    return false;
}

// A resting set back in the world now (outside a step): each body at its
// transform's pose, with the velocity of the move over the steps it missed.
void PhysicsWorld::Impl::BringBack(BodyGroup& g) {
    if (!g.resting) return;
    g.resting = false;
    for (PhysicsBody* b : g.members) {
        Transform* t = b->anchor();
        if (!b->inWorld || !t) continue;
        unsigned v = t->version();
        if (v != b->syncedVersion) {
            b->MoveKinematic(t->position(), t->rotation(), lastDt * static_cast<float>(b->stepsBehind));
            UpdateKinematicBox(b->object(), lastDt);
        } else if (b->kinematicMoving) {
            b->StopKinematic();
        }
        b->syncedVersion = v;
        b->stepsBehind = 1;
    }
}

void PhysicsWorld::Impl::BringBackAll() {
    for (size_t k = 0; k < groupCount; ++k) BringBack(groups[k]);
}

void PhysicsWorld::Impl::DropGroups() {
    // While the whole engine goes, the other members may be gone already:
    // nothing is brought back, the sets are only forgotten.
    if (Engine* e = Engine::Current(); e && !e->tearingDown()) BringBackAll();
    for (size_t k = 0; k < groupCount; ++k) {
        for (PhysicsBody* b : groups[k].members) b->group = -1;
        groups[k].members.clear();
    }
    groupCount = 0;
    jointedToDynamicStale = true;
}

void PhysicsWorld::Impl::SyncBeforeStep(const Vector3& gravity, float dt) {
    Impl& w = *this;
    if (w.jointedToDynamicStale) w.FindBodiesJointedToDynamic();
    w.lastDt = dt;
    if (w.groupCount > 0) w.ChooseRestingGroups(dt);
    for (size_t i = 0; i < w.bodies.size(); ++i) {
        PhysicsBody* b = w.bodies[i].get();
        if (!b->inWorld) continue;
        if (b->group >= 0 && w.groups[static_cast<size_t>(b->group)].resting) {
            ++b->stepsBehind;
            continue;
        }
        Transform* t = b->anchor();
        if (b->hasMovePosition) {
            t->set_position(b->movePosition);
            b->hasMovePosition = false;
        }
        unsigned v = t->version();
        bool moved = v != b->syncedVersion;
        if (moved && b->ScaleChanged()) {
            w.BuildBody(b, gravity);
            continue;
        }
        if (b->isDynamic()) {
            if (moved) {
                // Moved from code: a teleport that keeps the velocity.
                b->PlaceAtTransform();
                b->Activate();
            }
            if (!b->IsSleeping()) b->ApplyDrag(dt);
            b->stepVelocity = b->linearVelocity();
        } else if (b->isKinematicLike()) {
            // Back from a rest: the move spans the steps it missed.
            const float moveDt = dt * static_cast<float>(b->stepsBehind);
            b->stepsBehind = 1;
            if (moved) {
                const Vector3 pos = t->position();
                const Quaternion rot = t->rotation();
                if (!b->jointedToDynamic && w.KinematicBoxHolds(b, pos, rot)) {
                    b->DeferKinematicMove(pos, rot, moveDt);
                } else {
                    b->MoveKinematic(pos, rot, moveDt);
                    w.UpdateKinematicBox(b->object(), dt);
                }
            } else if (b->kinematicMoving) {
                if (b->jointedToDynamic) b->StopKinematic();
                else b->DeferKinematicStop();
            }
        } else if (moved) {
            b->PlaceAtTransform();
            w.UpdateBoxIfChanged(b->object());
        }
        b->syncedVersion = v;
    }
}

// The box Bullet itself would give the object: its shape's box widened by
// the distance at which contacts are kept.
static void ContactBox(const btCollisionObject* o, btVector3& mn, btVector3& mx) {
    o->getCollisionShape()->getAabb(o->getWorldTransform(), mn, mx);
    btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    mn -= threshold;
    mx += threshold;
}

// A static collider that moved (a spinning pick-up) keeps its broadphase
// box when the box is the same: a box refresh would move it into the tree of
// moving objects, which every moving body then searches.
void PhysicsWorld::Impl::UpdateBoxIfChanged(btCollisionObject* o) {
    btVector3 mn, mx;
    ContactBox(o, mn, mx);
    const btBroadphaseProxy* proxy = o->getBroadphaseHandle();
    if (proxy && proxy->m_aabbMin == mn && proxy->m_aabbMax == mx) return;
    world.updateSingleAabb(o);
}

// Whether the body at this pose is still inside its broadphase box; if so
// the broadphase hears that it still moves (as in UpdateKinematicBox).
bool PhysicsWorld::Impl::KinematicBoxHolds(const PhysicsBody* b, const Vector3& pos, const Quaternion& rot) {
    btBroadphaseProxy* proxy = b->object()->getBroadphaseHandle();
    if (!proxy) return false;
    Vector3 mn, mx;
    b->ContactBoxAt(pos, rot, mn, mx);
    const btVector3 have0 = proxy->m_aabbMin;
    const btVector3 have1 = proxy->m_aabbMax;
    if (!(mn.x >= have0.x() && mn.y >= have0.y() && mn.z >= have0.z() && mx.x <= have1.x() && mx.y <= have1.y() &&
          mx.z <= have1.z()))
        return false;
    broadphase.setAabb(proxy, have0, have1, &dispatcher);
    return true;
}

// The box a kinematic body has in the broadphase is left alone while the
// body stays inside it; once it leaves, it gets a box reaching ahead along
// its motion.
void PhysicsWorld::Impl::UpdateKinematicBox(btCollisionObject* o, float dt) {
    btBroadphaseProxy* proxy = o->getBroadphaseHandle();
    if (!proxy) return;
    btVector3 mn, mx;
    ContactBox(o, mn, mx);
    const btVector3 have0 = proxy->m_aabbMin;
    const btVector3 have1 = proxy->m_aabbMax;
    if (mn.x() >= have0.x() && mn.y() >= have0.y() && mn.z() >= have0.z() && mx.x() <= have1.x() &&
        mx.y() <= have1.y() && mx.z() <= have1.z()) {
        // The same box again changes no tree, but tells the broadphase the
        // body still moves: one it has not heard of for two steps goes to
        // its tree of resting objects, and back at the next refresh.
        broadphase.setAabb(proxy, have0, have1, &dispatcher);
        return;
    }
    btVector3 step = static_cast<btRigidBody*>(o)->getLinearVelocity() * dt;
    // A teleport is no direction of travel.
    btVector3 ahead = step.length2() > kTeleportDistance * kTeleportDistance ? btVector3(0, 0, 0) : step * kKinematicReachSteps;
    btVector3 margin(kKinematicBoxMargin, kKinematicBoxMargin, kKinematicBoxMargin);
    btVector3 low = mn - margin, high = mx + margin;
    low.setMin(mn + ahead - margin);
    high.setMax(mx + ahead + margin);
    broadphase.setAabb(proxy, low, high, &dispatcher);
}

void PhysicsWorld::Impl::SyncAfterStep() {
    Impl& w = *this;
    written.clear();
    for (auto& b : w.bodies)
        if (b->inWorld && b->isDynamic() && !b->IsSleeping()) {
            b->WriteToTransform();
            written.push_back(b.get());
        }
    // After all writes, since a parent's write moves its children too. Only
    // the written bodies: anything else that moved along with them (a
    // trigger on the ball, a static collider below a body) follows next step.
    for (PhysicsBody* b : written) b->syncedVersion = b->anchor()->version();
}

static Vector3 ContactVelocity(const PhysicsBody* b) {
    if (b->isDynamic()) return b->stepVelocity;
    if (b->kind() == PhysicsBody::Kind::Rigid) return b->linearVelocity();
    return Vector3::zero();
}


void PhysicsWorld::OnFixedStep(float dt) {
    Impl& w = *impl_;
    Flush();
    w.SyncBeforeStep(gravity_, dt);
    Flush();
    w.world.stepSimulation(dt, 1, dt);
    ++steps_;
    w.SyncAfterStep();

    w.CollectContacts();
    w.DiffContacts();
    w.delivering = true;
    w.Deliver();
    w.delivering = false;
    std::erase_if(w.touching, [](const TouchRecord& r) { return !r.a || !r.b; });
}

void PhysicsWorld::Impl::CollectContacts() {
    stepPairs.clear();
    stepContacts.clear();
    int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        auto* b0 = static_cast<PhysicsBody*>(m->getBody0()->getUserPointer());
        auto* b1 = static_cast<PhysicsBody*>(m->getBody1()->getUserPointer());
        if (!b0 || !b1) continue;
        bool trigger = b0->isTrigger() || b1->isTrigger();
        float limit = trigger ? 0.0f : kContactDistance;
        size_t firstPairOfManifold = stepPairs.size();
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            if (pt.getDistance() > limit) continue;
            Collider* c0 = b0->ColliderAt(pt.m_index0);
            Collider* c1 = b1->ColliderAt(pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            if (!ignored.empty() && IsIgnored(c0, c1)) continue;
            Vector3 normal = FromBt(pt.m_normalWorldOnB);  // from 1 toward 0
            Vector3 point = (FromBt(pt.getPositionWorldOnA()) + FromBt(pt.getPositionWorldOnB())) * 0.5f;
            bool swap = c0->serial() > c1->serial();
            if (swap) {
                std::swap(c0, c1);
                normal = -normal;
            }
            PairKey key{c0->serial(), c1->serial()};
            if (stepPairs.size() == firstPairOfManifold || stepPairs.back().key != key) {
                Vector3 v0 = ContactVelocity(b0), v1 = ContactVelocity(b1);
                if (swap) std::swap(v0, v1);
                stepPairs.push_back(StepPair{key, c0, c1, trigger, v1 - v0, static_cast<unsigned>(stepContacts.size()), 0});
            }
            stepContacts.push_back(ContactPoint{point, normal, pt.getDistance(), c0, c1});
            ++stepPairs.back().count;
        }
    }
    std::sort(stepPairs.begin(), stepPairs.end(), [](const StepPair& x, const StepPair& y) { return x.key < y.key; });
    // One pair seen in several manifolds (compound shapes): join its contacts.
    bool duplicates = false;
    for (size_t i = 1; i < stepPairs.size(); ++i) duplicates = duplicates || stepPairs[i].key == stepPairs[i - 1].key;
    if (!duplicates) return;
    mergeBuffer.clear();
    size_t out = 0;
    for (size_t i = 0; i < stepPairs.size(); ++i) {
        const StepPair& p = stepPairs[i];
        if (out > 0 && stepPairs[out - 1].key == p.key) {
            stepPairs[out - 1].count += p.count;
        } else {
            stepPairs[out] = p;
            stepPairs[out].first = static_cast<unsigned>(mergeBuffer.size());
            ++out;
        }
        mergeBuffer.insert(mergeBuffer.end(), stepContacts.begin() + p.first, stepContacts.begin() + p.first + p.count);
    }
    stepPairs.resize(out);
    std::swap(stepContacts, mergeBuffer);
}

void PhysicsWorld::Impl::DiffContacts() {
    nextTouching.clear();
    exits.clear();
    events.clear();
    size_t i = 0, j = 0;
    while (i < touching.size() || j < stepPairs.size()) {
        if (j == stepPairs.size() || (i < touching.size() && touching[i].key < stepPairs[j].key)) {
            exits.push_back(std::move(touching[i++]));
            events.push_back({EventKind::Exit, static_cast<unsigned>(exits.size() - 1)});
        } else if (i == touching.size() || stepPairs[j].key < touching[i].key) {
            const StepPair& p = stepPairs[j];
            nextTouching.push_back(TouchRecord{p.key, Ref<Collider>(p.a), Ref<Collider>(p.b), p.trigger, static_cast<unsigned>(j)});
            events.push_back({EventKind::Enter, static_cast<unsigned>(nextTouching.size() - 1)});
            ++j;
        } else {
            TouchRecord r = std::move(touching[i++]);
            r.step = static_cast<unsigned>(j);
            r.trigger = stepPairs[j++].trigger;
            nextTouching.push_back(std::move(r));
            if (!nextTouching.back().trigger)
                events.push_back({EventKind::Stay, static_cast<unsigned>(nextTouching.size() - 1)});
        }
    }
    std::swap(touching, nextTouching);
}

// --- callbacks ----------------------------------------------------------

namespace {

// A collider still taking part in this world (it may have been deactivated
// or destroyed by an earlier callback of the same step).
bool Live(const Ref<Collider>& c, const PhysicsWorld* world) {
    Collider* p = c.get();
    return p && p->world() == world && !p->pendingDestroy() && !p->gameObject()->pendingDestroy();
}

void AddBehaviours(GameObject* o, std::vector<Ref<Behaviour>>& out) {
    for (const auto& c : o->components())
        if (!c->pendingDestroy())
            if (Behaviour* b = c->AsBehaviour()) out.emplace_back(b);
}

Collision MakeCollision(const TouchRecord& rec, const StepPair* step, const std::vector<ContactPoint>& contacts,
                        bool forA) {
    Collision col;
    Collider* self = forA ? rec.a.get() : rec.b.get();
    Collider* other = forA ? rec.b.get() : rec.a.get();
    col.collider = other;
    col.gameObject = other->gameObject();
    col.rigidbody = other->attachedRigidbody();
    if (!step) return col;  // an exit: nothing touches any more
    col.relativeVelocity = forA ? step->relativeVelocity : -step->relativeVelocity;
    col.contacts.reserve(step->count);
    for (unsigned k = step->first; k < step->first + step->count; ++k) {
        ContactPoint q = contacts[k];
        if (!forA) q.normal = -q.normal;
        q.thisCollider = self;
        q.otherCollider = other;
        col.contacts.push_back(q);
    }
    return col;
}

}  // namespace

// The behaviours of the collider's object and of its body's object.
void PhysicsWorld::Impl::CollectReceivers(Collider* c) {
    receivers.clear();
    GameObject* own = c->gameObject();
    AddBehaviours(own, receivers);
    Rigidbody* rb = c->attachedRigidbody();
    if (rb && rb->gameObject() != own) AddBehaviours(rb->gameObject(), receivers);
}

// Contact messages reach disabled behaviours too, so that a script can
// switch itself on in response (as in most engines); objects that are gone
// or inactive get nothing. A throwing hook is logged like any other hook.
template <class F>
void PhysicsWorld::Impl::CallReceivers(const char* hook, F&& call) {
    for (size_t i = 0; i < receivers.size(); ++i) {
        Behaviour* b = receivers[i].get();
        if (!b || b->pendingDestroy() || !b->gameObject()->activeInHierarchy()) continue;
        try {
            call(b);
        } catch (const std::exception& e) {
            Log::Error("{}.{} on {}: {}", b->TypeName(), hook, b->gameObject()->name(), e.what());
        }
    }
}

void PhysicsWorld::Impl::Deliver() {
    for (size_t n = 0; n < events.size(); ++n) {
        const PairEvent e = events[n];
        const TouchRecord& rec = e.kind == EventKind::Exit ? exits[e.index] : touching[e.index];
        const StepPair* step = e.kind == EventKind::Exit ? nullptr : &stepPairs[rec.step];
        for (int side = 0; side < 2; ++side) {
            if (!Live(rec.a, owner) || !Live(rec.b, owner)) break;
            bool forA = side == 0;
            Collider* self = forA ? rec.a.get() : rec.b.get();
            Ref<Collider> other(forA ? rec.b.get() : rec.a.get());
            CollectReceivers(self);
            if (receivers.empty()) continue;
            if (rec.trigger) {
                if (e.kind == EventKind::Enter)
                    CallReceivers("OnTriggerEnter", [&](Behaviour* b) {
                        if (other) b->OnTriggerEnter(other.get());
                    });
                else if (e.kind == EventKind::Exit)
                    CallReceivers("OnTriggerExit", [&](Behaviour* b) {
                        if (other) b->OnTriggerExit(other.get());
                    });
                continue;
            }
            Collision col = MakeCollision(rec, step, stepContacts, forA);
            switch (e.kind) {
                case EventKind::Enter:
                    CallReceivers("OnCollisionEnter", [&](Behaviour* b) { b->OnCollisionEnter(col); });
                    break;
                case EventKind::Stay:
                    CallReceivers("OnCollisionStay", [&](Behaviour* b) { b->OnCollisionStay(col); });
                    break;
                case EventKind::Exit:
                    CallReceivers("OnCollisionExit", [&](Behaviour* b) { b->OnCollisionExit(col); });
                    break;
            }
        }
    }
    receivers.clear();
}

// --- queries and filters ------------------------------------------------

namespace {

struct ClosestHit : public btCollisionWorld::RayResultCallback {
    ClosestHit(unsigned mask, bool triggers) : layerMask(mask), hitTriggers(triggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        auto* b = static_cast<PhysicsBody*>(o->getUserPointer());
        if (!b) return false;
        if (b->isTrigger() && !hitTriggers) return false;
        b->CatchUp();  // the ray meets it where it is
        return true;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        auto* b = static_cast<PhysicsBody*>(r.m_collisionObject->getUserPointer());
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = b ? b->ColliderAt(child) : nullptr;
        if (!c || !(layerMask & (1u << (c->gameObject()->layer() & 31)))) return m_closestHitFraction;
        if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        collider = c;
        normal = normalInWorld ? r.m_hitNormalLocal
                               : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }

    unsigned layerMask;
    bool hitTriggers;
    Collider* collider = nullptr;
    btVector3 normal{0, 0, 0};
};

}  // namespace

bool PhysicsWorld::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit, unsigned layerMask, bool hitTriggers) {
    Flush();
    Vector3 dir = ray.direction.normalized();
    if (dir.sqrMagnitude() == 0 || !(maxDistance > 0)) return false;
    float reach = std::isfinite(maxDistance) ? maxDistance : 1e6f;
    btVector3 from = ToBt(ray.origin);
    btVector3 to = ToBt(ray.origin + dir * reach);
    ClosestHit cb(layerMask, hitTriggers);
    impl_->BringBackAll();  // a ray sees every body where it is
    impl_->world.rayTest(from, to, cb);
    if (!cb.collider) return false;
    hit.collider = cb.collider;
    hit.distance = cb.m_closestHitFraction * reach;
    hit.point = ray.origin + dir * hit.distance;
    hit.normal = FromBt(cb.normal).normalized();
    return true;
}

void PhysicsWorld::IgnoreCollision(const Collider* a, const Collider* b, bool ignore) {
    Impl& w = *impl_;
    if (!a || !b || a == b) return;
    auto key = Impl::IgnoreKey(a, b);
    bool changed = ignore ? w.ignored.insert(key).second : w.ignored.erase(key) > 0;
    if (!changed) return;
    // Existing pairs were admitted under the old filter.
    Flush();
    for (const Collider* c : {a, b})
        if (c->body_ && c->body_->inWorld) w.world.refreshBroadphaseProxy(c->body_->object());
}

bool PhysicsWorld::IsIgnored(const Collider* a, const Collider* b) const { return impl_->IsIgnored(a, b); }

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    Impl& w = *impl_;
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Warning("IgnoreLayerCollision: layers are 0..31, got {} and {}", a, b);
        return;
    }
    bool before = LayersCollide(a, b);
    if (ignore) {
        w.layerCollides[a] &= ~(1u << b);
        w.layerCollides[b] &= ~(1u << a);
    } else {
        w.layerCollides[a] |= 1u << b;
        w.layerCollides[b] |= 1u << a;
    }
    if (before == LayersCollide(a, b)) return;
    Flush();
    for (auto& body : w.bodies)
        if (body->inWorld) w.world.refreshBroadphaseProxy(body->object());
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return true;
    return (impl_->layerCollides[a] & (1u << b)) != 0;
}

float PhysicsWorld::HingeAngle(const Joint* hinge) const {
    auto it = impl_->jointRecords.find(const_cast<Joint*>(hinge));
    if (it == impl_->jointRecords.end()) return 0;
    it->second.a->CatchUp();
    if (it->second.b) it->second.b->CatchUp();
    auto* h = dynamic_cast<btHingeConstraint*>(it->second.constraint);
    return h ? h->getHingeAngle() * Mathf::Rad2Deg : 0.0f;
}

void PhysicsWorld::DrawColliderOutlines(DebugDraw& draw) const {
    impl_->BringBackAll();
    const Color kTrigger{1.0f, 0.85f, 0.1f, 1.0f};
    const Color kStatic{0.3f, 0.6f, 1.0f, 1.0f};
    const Color kRigid{0.2f, 1.0f, 0.3f, 1.0f};
    for (const auto& body : impl_->bodies) {
        if (!body->inWorld) continue;
        Color color = body->isTrigger() ? kTrigger : body->kind() == PhysicsBody::Kind::Static ? kStatic : kRigid;
        // Statics never wake, so only moving bodies show their sleep.
        if (body->kind() != PhysicsBody::Kind::Static && body->IsSleeping())
            color = Color(color.r * 0.45f, color.g * 0.45f, color.b * 0.45f, color.a);
        for (const Collider* c : body->colliders()) ColliderOutline::Add(*c, color, draw);
    }
}

}  // namespace orvo
