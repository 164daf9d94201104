/*
 * Turns a group of colliders, with or without a Rigidbody, into one Bullet object and keeps the
 * two in step. Build makes or reuses the shapes, places them around a centre of mass and sets up
 * the object; ApplySettings then gives it mass, gravity and sweep settings. Bullet's origin is the
 * centre of mass, so poses are shifted by com_ on the way in and back on the way out. Kinematic
 * moves can be deferred, and CatchUp replays the pending one before code here relies on the pose
 * or velocity.
 */
#include "platform/PhysicsBody.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>

#include "platform/BoxCollider.h"
#include "platform/CapsuleCollider.h"
#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/MeshCollider.h"
#include "platform/Rigidbody.h"
#include "platform/SphereCollider.h"
#include "platform/Transform.h"

namespace orvo {

namespace {

btVector3 ToBt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
Vector3 FromBt(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
btQuaternion ToBt(const Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.x(), q.y(), q.z(), q.w()); }

// Shapes thinner than this are clamped, so Bullet never sees a zero extent.
constexpr float kMinimumExtent = 1e-3f;

Vector3 AbsScale(const Vector3& s) { return Vector3(std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)); }

// Volume that weighs each collider's share of the centre of mass.
float ShapeVolume(const btCollisionShape* shape) {
    btVector3 mn, mx;
    btTransform id;
    id.setIdentity();
    shape->getAabb(id, mn, mx);
    btVector3 d = mx - mn;
    return std::max(1e-6f, d.x() * d.y() * d.z());
}

// Bullet's body with its constructor's set-up at hand: a kept body starts
// its next life as a new one would, without giving back its memory (its
// list of joints keeps its capacity).
class RenewableBody : public btRigidBody {
public:
    using btRigidBody::btRigidBody;
    void Renew(const btRigidBodyConstructionInfo& info) {
        setupRigidBody(info);
        // What btCollisionObject's constructor set and a life in the world changes.
        setCollisionFlags(CF_STATIC_OBJECT);
        // Forced, because the plain setter does nothing on a body whose deactivation is disabled.
        forceActivationState(ACTIVE_TAG);
        setDeactivationTime(0);
        setHitFraction(1);
        setIslandTag(-1);
        setCompanionId(-1);
        setCcdMotionThreshold(0);
        setCcdSweptSphereRadius(0);
    }
};

}  // namespace

// A Rigid body needs a Rigidbody here, as its transform becomes the anchor; other kinds start with
// no rigid anchor.
PhysicsBody::PhysicsBody(Kind kind, Rigidbody* rigidbody, unsigned long serial)
    : kind_(kind),
      rigidbody_(rigidbody),
      rigidAnchor_(kind == Kind::Rigid ? rigidbody->transform() : nullptr),
      serial_(serial) {}

PhysicsBody::~PhysicsBody() {
    assert(!inWorld && "remove the body from the world first");
    // The object points at its shape, so it goes before the shapes.
    delete object_;
    ReleaseShapes();
}

// Needs at least one collider, as front() on an empty list is undefined.
Transform* PhysicsBody::ColliderAnchor() const { return colliders_.front()->transform(); }

int PhysicsBody::layer() const {
    Transform* t = anchor();
    return t ? t->gameObject()->layer() : 0;
}

// Child indices match colliders_ because BuildShapes keeps both lists parallel. Without a compound
// the index may be a triangle number or -1, so the first collider answers.
Collider* PhysicsBody::ColliderAt(int childIndex) const {
    if (colliders_.empty()) return nullptr;
    if (compound_ && childIndex >= 0 && childIndex < static_cast<int>(colliders_.size())) return colliders_[childIndex];
    return colliders_.front();
}


unsigned PhysicsBody::ShapeStamp() const {
    unsigned s = 0;
    // The order counts as well as the versions: 2 then 5 gives 2 * 31 + 5 = 67, while 5 then 2
    // gives 157. Overflow simply wraps.
    for (Collider* c : colliders_) s = s * 31u + c->shapeVersion();
    return s;
}

bool PhysicsBody::ScaleChanged() {
    Transform* t = anchor();
    if (!t) return false;
    // No scale or parent changed anywhere since the last look.
    unsigned epoch = Transform::scaleEpoch();
    if (epoch == scaleEpoch_) return false;
    Vector3 s = t->lossyScale();
    // The epoch is not stored on this path, so the answer stays true until Build records the new
    // scale. The tolerance is a difference of about 1e-5 in length.
    if ((s - syncedScale).sqrMagnitude() > 1e-10f) return true;
    scaleEpoch_ = epoch;
    return false;
}

void PhysicsBody::ReleaseShapes() {
    // Users go before what they use: the compound points at the child shapes, and mesh shapes
    // point at the triangle data and edge info.
    compound_.reset();
    shapes_.clear();
    meshes_.clear();
    edgeInfos_.clear();
    rootShape_ = nullptr;
}

// Bakes the scale into the geometry and returns null for a collider it can't turn into a shape.
// For a triangle mesh it also stores the data the shape points at in meshes_ and edgeInfos_.
std::unique_ptr<btCollisionShape> PhysicsBody::BuildColliderShape(Collider* c, const Vector3& rawScale) {
    Vector3 s = AbsScale(rawScale);
    if (auto* box = dynamic_cast<BoxCollider*>(c)) {
        Vector3 size = AbsScale(box->size());
        btVector3 half(std::max(kMinimumExtent, size.x * s.x * 0.5f), std::max(kMinimumExtent, size.y * s.y * 0.5f),
                       std::max(kMinimumExtent, size.z * s.z * 0.5f));
        return std::make_unique<btBoxShape>(half);
    }
    if (auto* sphere = dynamic_cast<SphereCollider*>(c)) {
        // A sphere can't stretch, so the largest axis decides: radius 0.5 under scale (1, 2, 1)
        // becomes 1.
        float r = std::fabs(sphere->radius()) * std::max({s.x, s.y, s.z});
        return std::make_unique<btSphereShape>(std::max(kMinimumExtent, r));
    }
    if (auto* capsule = dynamic_cast<CapsuleCollider*>(c)) {
        int axis = capsule->direction();
        float along = s[axis];
        // The radius follows the larger of the two axes across the capsule, the height only the
        // one along it.
        float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
        float r = std::max(kMinimumExtent, std::fabs(capsule->radius()) * across);
        float h = std::fabs(capsule->height()) * along;
        // Bullet wants the length between the end caps' centres. Height 2 and radius 0.5 leave 1;
        // a height below the diameter leaves 0, which is a sphere.
        float cylinder = std::max(0.0f, h - 2.0f * r);
        if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
        if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
        return std::make_unique<btCapsuleShape>(r, cylinder);
    }
    if (auto* mesh = dynamic_cast<MeshCollider*>(c)) {
        std::vector<Vector3> verts;
        std::vector<int> tris;
        if (!mesh->vertices().empty()) {
            verts = mesh->vertices();
            tris = mesh->triangles();
        } else if (!MeshCollider::PrimitiveGeometry(mesh->mesh(), mesh->size(), verts, tris)) {
            return nullptr;
        }
        if (verts.empty() || tris.size() < 3) return nullptr;
        // Meshes keep the sign of the scale, because a mirrored mesh, unlike a mirrored box, can
        // be a different shape.
        Vector3 signedScale = rawScale;
        if (kind_ == Kind::Rigid) {
            // A moving body needs a convex shape: the hull of the mesh.
            auto hull = std::make_unique<btConvexHullShape>();
            // Each point is added without updating the bounds, which are worked out once after the
            // loop. The triangles play no part, so hollows in the mesh are filled.
            for (const Vector3& v : verts)
                hull->addPoint(btVector3(v.x * signedScale.x, v.y * signedScale.y, v.z * signedScale.z), false);
            hull->recalcLocalAabb();
            return hull;
        }
        auto tm = std::make_unique<btTriangleMesh>();
        for (size_t i = 0; i + 2 < tris.size(); i += 3) {
            auto at = [&](int k) {
                const Vector3& v = verts[tris[i + k]];
                return btVector3(v.x * signedScale.x, v.y * signedScale.y, v.z * signedScale.z);
            };
            // The last argument merges equal corners into one shared vertex.
            tm->addTriangle(at(0), at(1), at(2), true);
        }
        auto shape = std::make_unique<btBvhTriangleMeshShape>(tm.get(), true);
        // Smooths contacts across the mesh's inner edges, so a ball rolls
        // over the seams of a ramp or a plane without hopping.
        auto info = std::make_unique<btTriangleInfoMap>();
        btGenerateInternalEdgeInfo(shape.get(), info.get());
        // The shape holds plain pointers to both objects, so the body must own them as long as the
        // shape lives. Moving the unique_ptr leaves their addresses unchanged.
        meshes_.push_back(std::move(tm));
        edgeInfos_.push_back(std::move(info));
        return shape;
    }
    return nullptr;
}

// The local pose of each transform from t up to (not including) the anchor.
template <class F>
static bool ForEachLinkBelow(const Transform* t, const Transform* anchor, F&& f) {
    for (; t && t != anchor; t = t->parent()) f(t);
    // False means the walk ran past the root without meeting the anchor. A collider on the anchor
    // itself gives true with no links.
    return t == anchor;
}

// Tells whether the shapes already built can be used again. The comparison is exact, so any
// difference in collider, shape version, scale or a local pose on the way to the anchor leads to a
// rebuild.
bool PhysicsBody::ShapesFit(const Transform* anchor) const {
    if (!rootShape_ || builtFrom_.size() != colliders_.size()) return false;
    for (size_t i = 0; i < colliders_.size(); ++i) {
        const Collider* c = colliders_[i];
        const BuiltFrom& b = builtFrom_[i];
        if (c->serial() != b.serial || c->shapeVersion() != b.shapeVersion) return false;
        const Transform* t = c->transform();
        if (!(t->lossyScale() == b.scale)) return false;
        unsigned k = b.firstLink, end = b.firstLink + b.links;
        bool same = true;
        bool reached = ForEachLinkBelow(t, anchor, [&](const Transform* link) {
            // The walk can't be cut short from here, so the remaining links are passed over.
            if (!same) return;
            // The chain is now longer than the recorded one; reading on would enter the next
            // collider's links.
            if (k == end) {
                same = false;
                return;
            }
            const Link& l = links_[k++];
            same = link->localPosition() == l.position && link->localRotation() == l.rotation &&
                   link->localScale() == l.scale;
        });
        // A k short of the end means the chain has become shorter.
        if (!reached || !same || k != end) return false;
    }
    return true;
}

// Makes one shape per usable collider and records what it was made from, so ShapesFit can compare
// later. It returns false when no shape remains.
bool PhysicsBody::BuildShapes(Transform* a) {
    ReleaseShapes();
    builtFrom_.clear();
    links_.clear();
    size_t keptColliders = 0;
    for (size_t i = 0; i < colliders_.size(); ++i) {
        Collider* c = colliders_[i];
        Transform* t = c->transform();
        const Vector3 scale = t->lossyScale();
        auto shape = BuildColliderShape(c, scale);
        if (!shape) {
            Log::Warning("Collider on {} has no usable shape; it is ignored", c->gameObject()->name());
            continue;
        }
        BuiltFrom from;
        from.serial = c->serial();
        from.shapeVersion = c->shapeVersion();
        from.scale = scale;
        // The links of all colliders share one array: if the first has two links and the second
        // one, their ranges start at 0 and 2.
        from.firstLink = static_cast<unsigned>(links_.size());
        ForEachLinkBelow(t, a, [this](const Transform* link) {
            links_.push_back(Link{link->localPosition(), link->localScale(), link->localRotation()});
        });
        from.links = static_cast<unsigned>(links_.size()) - from.firstLink;
        builtFrom_.push_back(from);
        shapes_.push_back(std::move(shape));
        // Closes the gaps left by skipped colliders, so index i means the same in colliders_,
        // shapes_ and builtFrom_. If the second of three is unusable, the third moves to index 1.
        colliders_[keptColliders++] = c;
    }
    colliders_.resize(keptColliders);
    return !shapes_.empty();
}

// The shapes' places in the body, worked out from the transforms as they
// are now, exactly as for shapes just made: a compound keeps its children's
// frames only when they come out the same to the bit.
void PhysicsBody::PlaceShapes(Transform* a) {
    const Vector3 anchorPos = a->position();
    const Quaternion anchorRotInv = a->rotation().Inverse();
    bool samePlaces = compound_ != nullptr;
    for (size_t i = 0; i < colliders_.size(); ++i) {
        const Transform* t = colliders_[i]->transform();
        // Goes through world space, so the offset already contains the scales of the chain and
        // only the anchor's position and rotation are taken out.
        const Vector3 offset = anchorRotInv * (t->TransformPoint(colliders_[i]->center()) - anchorPos);
        const Quaternion rotation = anchorRotInv * t->rotation();
        // Compared before being overwritten; one difference is enough to make the compound again.
        samePlaces = samePlaces && offset == builtFrom_[i].offset && rotation == builtFrom_[i].rotation;
        builtFrom_[i].offset = offset;
        builtFrom_[i].rotation = rotation;
    }

    // The centre of mass sits at the volume-weighted middle of the shapes, so
    // a ragdoll limb swings about its own middle, not about its bone origin.
    Vector3 com;
    float total = 0;
    for (size_t i = 0; i < shapes_.size(); ++i) {
        float v = ShapeVolume(shapes_[i].get());
        // Volumes 1 and 3 at x = 0 and x = 4 give (0 * 1 + 4 * 3) / 4 = 3.
        com += builtFrom_[i].offset * v;
        total += v;
    }
    com = com / total;

    // A lone shape can stand in for the body only if it is turned like the anchor, because the
    // object's pose uses the anchor's rotation. The dot product is the cosine of half the angle,
    // so this allows about 0.16 degrees; its absolute value is used because q and -q are the same
    // rotation.
    bool single = shapes_.size() == 1 &&
                  std::fabs(Quaternion::Dot(builtFrom_[0].rotation, Quaternion::identity())) > 0.999999f;
    if (kind_ != Kind::Rigid || single) {
        // One shape (a static or trigger body is always its collider's own
        // transform): place the object at the shape itself, no compound.
        com = builtFrom_[0].offset;
        compound_.reset();
        rootShape_ = shapes_[0].get();
    } else if (!samePlaces || !(com == com_)) {
        compound_ = std::make_unique<btCompoundShape>(true, static_cast<int>(shapes_.size()));
        for (size_t i = 0; i < shapes_.size(); ++i) {
            // Children are placed relative to the centre of mass: with it at x = 3, shapes at 0
            // and 4 go to -3 and 1.
            btTransform local(ToBt(builtFrom_[i].rotation), ToBt(builtFrom_[i].offset - com));
            compound_->addChildShape(local, shapes_[i].get());
        }
        rootShape_ = compound_.get();
    }
    com_ = com;

    btVector3 mn, mx;
    btTransform id;
    id.setIdentity();
    rootShape_->getAabb(id, mn, mx);
    btVector3 half = (mx - mn) * 0.5f;
    // The smallest half extent, so a sweep sphere scaled down from it stays within the thinnest
    // side: a 2 x 1 x 4 box gives 0.5.
    ccdRadius_ = std::max(kMinimumExtent, std::min({half.x(), half.y(), half.z()}));
}

// Prepares a kept body for another use. Nothing is rebuilt yet: renew_ makes the next Build reset
// the existing Bullet object instead of allocating one, and the shapes are reused if they still
// fit.
void PhysicsBody::StartAnew(unsigned long serial) {
    assert(!inWorld && deferred_ == Deferred::None && "a kept body is out of the world, caught up");
    serial_ = serial;
    renew_ = true;
    needsBuild = true;
    kinematicMoving = false;
    jointedToDynamic = false;
    hasMovePosition = false;
    group = -1;
    stepsBehind = 1;
    stepVelocity = Vector3::zero();
}

bool PhysicsBody::Build() {
    Transform* a = anchor();
    if (!a || colliders_.empty()) return false;
    // A pending move must be replayed while com_ still belongs to the old shapes.
    if (object_) CatchUp();
    shapesRebuilt_ = !ShapesFit(a);
    if (shapesRebuilt_ && !BuildShapes(a)) return false;
    // Runs even when the shapes are reused, because it also works out the centre of mass and picks
    // the root shape.
    PlaceShapes(a);
    const Vector3 anchorPos = a->position();

    // With the anchor at y = 4, no rotation and com_ at (0, 1, 0), Bullet's origin lies at y = 5.
    btTransform pose(ToBt(a->rotation()), ToBt(anchorPos + a->rotation() * com_));
    // No motion state: poses go both ways through the world transform,
    // and Bullet then skips its per-step interpolation for the body.
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, rootShape_, btVector3(0, 0, 0));
    info.m_startWorldTransform = pose;
    if (!object_) {
        object_ = new RenewableBody(info);
        object_->setUserPointer(this);
    } else if (renew_) {
        static_cast<RenewableBody*>(object_)->Renew(info);
    } else {
        // An object in mid-life gets only the new shape and pose, so its velocities carry over.
        object_->setCollisionShape(rootShape_);
        object_->setWorldTransform(pose);
        object_->setInterpolationWorldTransform(pose);
    }
    renew_ = false;
    // Surface: the first collider's material speaks for the body.
    Collider* first = colliders_.front();
    object_->setFriction(first->friction());
    object_->setRestitution(first->bounciness());
    object_->setRollingFriction(first->rollingFriction());
    object_->setSpinningFriction(first->rollingFriction());
    // A reused object still carries the flags of its last build, so both are cleared before being
    // set as needed.
    int flags = object_->getCollisionFlags() & ~(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                                 btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    if (kind_ == Kind::Trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // Static boxes have their seams with neighbouring boxes smoothed by the world.
    if (kind_ == Kind::Static && rootShape_->getShapeType() == BOX_SHAPE_PROXYTYPE)
        flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (!edgeInfos_.empty()) {
        if (auto* bvh = dynamic_cast<btBvhTriangleMeshShape*>(shapes_.front().get())) {
            bvh->setTriangleInfoMap(edgeInfos_.front().get());
            // Bullet calls the contact-added callback only for objects with this flag, and the
            // edge smoothing depends on that call.
            flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
        }
    }
    object_->setCollisionFlags(flags);

    // These values are what ScaleChanged, the shape stamp and the next kinematic move compare
    // against, so they must describe the pose just built.
    syncedScale = a->lossyScale();
    scaleEpoch_ = Transform::scaleEpoch();
    poseRotation_ = a->rotation();
    posePosition_ = anchorPos;
    deferred_ = Deferred::None;
    shapeStamp = ShapeStamp();
    needsBuild = false;
    return true;
}

// Needs a built body, as the inertia comes from the root shape. It can run again after any
// settings change, since both motion flags are cleared first and set anew.
void PhysicsBody::ApplySettings(const Vector3& worldGravity) {
    if (!object_) return;
    CatchUp();
    int flags = object_->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (kind_ != Kind::Rigid) {
        flags |= isKinematicLike() ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        object_->setCollisionFlags(flags);
        object_->setMassProps(0, btVector3(0, 0, 0));
        return;
    }
    Rigidbody* rb = rigidbody_;
    if (rb->isKinematic()) {
        object_->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        object_->setMassProps(0, btVector3(0, 0, 0));
        object_->setLinearVelocity(btVector3(0, 0, 0));
        object_->setAngularVelocity(btVector3(0, 0, 0));
    } else {
        object_->setCollisionFlags(flags);
        // Bullet takes zero mass as immovable, so a dynamic body keeps at least this much.
        float mass = std::max(1e-4f, rb->mass());
        btVector3 inertia(0, 0, 0);
        rootShape_->calculateLocalInertia(mass, inertia);
        object_->setMassProps(mass, inertia);
        object_->updateInertiaTensor();
    }
    // Drag is applied by the world before each step (Bullet's own damping
    // cannot express strong drag in single precision).
    object_->setDamping(0, 0);
    int rbFlags = object_->getFlags();
    if (rb->useGravity()) {
        // The flag decides whether the world may replace the body's gravity, for instance when the
        // body is added; without it a body with gravity off would start to fall.
        object_->setFlags(rbFlags & ~BT_DISABLE_WORLD_GRAVITY);
        object_->setGravity(ToBt(worldGravity));
    } else {
        object_->setFlags(rbFlags | BT_DISABLE_WORLD_GRAVITY);
        object_->setGravity(btVector3(0, 0, 0));
    }
    object_->setAngularFactor(rb->freezeRotation() ? 0.0f : 1.0f);
    // A zero factor stops new spin but not the spin the body already has.
    if (rb->freezeRotation()) object_->setAngularVelocity(btVector3(0, 0, 0));
    if (rb->collisionDetectionMode() != CollisionDetectionMode::Discrete) {
        // A ball of radius r: sweep tests once it moves more than r/2 in a
        // step, with a sphere a little inside the shape.
        object_->setCcdMotionThreshold(ccdRadius_ * 0.5f);
        object_->setCcdSweptSphereRadius(ccdRadius_ * 0.8f);
    } else {
        object_->setCcdMotionThreshold(0);
        object_->setCcdSweptSphereRadius(0);
    }
    // Sleep only when nearly still (about the thresholds of common engines).
    object_->setSleepingThresholds(0.1f, 0.1f);
}

void PhysicsBody::PlaceAtTransform() {
    Transform* a = anchor();
    if (!a || !object_) return;
    // Otherwise a pending move would be replayed later and overwrite this pose.
    CatchUp();
    SetPose(a->position(), a->rotation());
}

void PhysicsBody::SetPose(const Vector3& pos, const Quaternion& rot) {
    btTransform pose(ToBt(rot), ToBt(pos + rot * com_));
    object_->setWorldTransform(pose);
    // Both transforms are set, so the jump isn't taken for motion between them.
    object_->setInterpolationWorldTransform(pose);
    poseRotation_ = rot;
    posePosition_ = pos;
}

void PhysicsBody::DeferKinematicMove(const Vector3& pos, const Quaternion& rot, float dt) {
    if (!object_) return;
    if (deferred_ == Deferred::None) {
        fromPosition_ = posePosition_;
        fromRotation_ = poseRotation_;
        // The shared count covers bodies with something pending, so a second move on the same body
        // doesn't add to it.
        if (deferredCount) ++*deferredCount;
    } else {
        fromPosition_ = toPosition_;
        fromRotation_ = toRotation_;
    }
    toPosition_ = pos;
    toRotation_ = rot;
    deferredDt_ = dt;
    deferred_ = Deferred::Move;
    kinematicMoving = true;
}

void PhysicsBody::DeferKinematicStop() {
    if (!object_) return;
    if (deferred_ == Deferred::None) {
        // With nothing pending the body stops where it is; otherwise the last target is kept and
        // becomes the resting place.
        toPosition_ = posePosition_;
        toRotation_ = poseRotation_;
        if (deferredCount) ++*deferredCount;
    }
    deferred_ = Deferred::Stop;
    kinematicMoving = false;
}

void PhysicsBody::CatchUp() const {
    if (deferred_ == Deferred::None) return;
    // Bodies are never const objects: the deferred move belongs to the
    // Bullet object, which a const look must see up to date.
    auto* self = const_cast<PhysicsBody*>(this);
    Deferred d = deferred_;
    // Cleared before the replay, because MoveKinematic and StopKinematic call CatchUp themselves
    // and would recurse without end.
    deferred_ = Deferred::None;
    if (deferredCount) --*deferredCount;
    if (d == Deferred::Move) {
        // The start pose goes in first, as the velocity is measured from it.
        self->SetPose(fromPosition_, fromRotation_);
        self->MoveKinematic(toPosition_, toRotation_, deferredDt_);
    } else {
        self->SetPose(toPosition_, toRotation_);
        self->StopKinematic();
    }
}

// Works out the box for a pose that need not be the current one and changes nothing. The margin is
// the distance at which Bullet still keeps a contact.
void PhysicsBody::ContactBoxAt(const Vector3& pos, const Quaternion& rot, Vector3& mn, Vector3& mx) const {
    btTransform pose(ToBt(rot), ToBt(pos + rot * com_));
    btVector3 low, high;
    object_->getCollisionShape()->getAabb(pose, low, high);
    btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    low -= threshold;
    high += threshold;
    mn = FromBt(low);
    mx = FromBt(high);
}

// The world leaves kinematic bodies to us: the pose is set here, with the
// velocity of the move over the step, so dynamic bodies it meets are pushed
// (and contacts report it) as if the solver had moved it.
void PhysicsBody::MoveKinematic(const Vector3& pos, const Quaternion& rot, float dt) {
    if (!object_) return;
    CatchUp();
    btTransform pose(ToBt(rot), ToBt(pos + rot * com_));
    btVector3 linear(0, 0, 0), angular(0, 0, 0);
    if (dt > 0) {
        // Measured between centres of mass, so an anchor that turns in place still gives linear
        // velocity when com_ is off its origin.
        linear = (pose.getOrigin() - object_->getWorldTransform().getOrigin()) / dt;
        // The turn since the last pose, as axis times angle per second.
        Quaternion turn = rot * poseRotation_.Inverse();
        // q and -q are the same rotation; a positive w picks the shorter way round.
        if (turn.w < 0) turn = Quaternion{-turn.x, -turn.y, -turn.z, -turn.w};
        Vector3 axis(turn.x, turn.y, turn.z);
        float s = axis.magnitude();
        // Half the angle is atan(s / w); a step's turn is small, where the
        // series is exact to float precision.
        float r = s / turn.w;
        // The small-angle branch also avoids dividing by s when there is no turn. For 90 degrees
        // in 0.5 s, s and w are both 0.7071, the factor comes to 4.443, and the axis times that
        // has length 3.1416 radians per second.
        float halfAngleOverS = s < 0.1f ? (1.0f - r * r * (1.0f / 3.0f - r * r * 0.2f)) / turn.w
                                        : std::atan2(s, turn.w) / s;
        float perSecond = 2.0f * halfAngleOverS / dt;
        angular = ToBt(axis * perSecond);
    }
    object_->setWorldTransform(pose);
    object_->setInterpolationWorldTransform(pose);
    object_->setLinearVelocity(linear);
    object_->setAngularVelocity(angular);
    object_->setInterpolationLinearVelocity(linear);
    object_->setInterpolationAngularVelocity(angular);
    // Kept as the start for the next turn, and as the start pose if the next move is deferred.
    poseRotation_ = rot;
    posePosition_ = pos;
    kinematicMoving = true;
}

// The pose stays. Without this the last move's velocity would remain, and the still body would go
// on pushing what it touches.
void PhysicsBody::StopKinematic() {
    if (!object_) return;
    CatchUp();
    btVector3 zero(0, 0, 0);
    object_->setLinearVelocity(zero);
    object_->setAngularVelocity(zero);
    object_->setInterpolationLinearVelocity(zero);
    object_->setInterpolationAngularVelocity(zero);
    kinematicMoving = false;
}

void PhysicsBody::WriteToTransform() {
    Transform* a = anchor();
    if (!a || !object_) return;
    const btTransform& pose = object_->getWorldTransform();
    Quaternion r = FromBt(pose.getRotation());
    // The reverse of SetPose: an origin at y = 5 with com_ at (0, 1, 0) and no rotation puts the
    // transform at y = 4.
    Vector3 p = FromBt(pose.getOrigin()) - r * com_;
    a->SetPositionAndRotation(p, r);
}

Vector3 PhysicsBody::centerOfMassWorld() const {
    if (!object_) return Vector3::zero();
    CatchUp();
    return FromBt(object_->getWorldTransform().getOrigin());
}

Vector3 PhysicsBody::linearVelocity() const {
    if (!object_) return Vector3::zero();
    // A pending move or stop decides the velocity, so it is replayed before the read.
    CatchUp();
    return FromBt(object_->getLinearVelocity());
}
void PhysicsBody::set_linearVelocity(const Vector3& v) {
    if (!object_) return;
    // Replaying first keeps a pending move from overwriting the new velocity later.
    CatchUp();
    object_->setLinearVelocity(ToBt(v));
}
Vector3 PhysicsBody::angularVelocity() const {
    if (!object_) return Vector3::zero();
    CatchUp();
    return FromBt(object_->getAngularVelocity());
}
void PhysicsBody::set_angularVelocity(const Vector3& w) {
    if (!object_) return;
    CatchUp();
    object_->setAngularVelocity(ToBt(w));
}
Vector3 PhysicsBody::VelocityAtPoint(const Vector3& worldPoint) const {
    if (!object_) return Vector3::zero();
    CatchUp();
    // Bullet expects the point relative to the centre of mass and adds the spin's share: 2 radians
    // per second about z gives (0, 2, 0) at (1, 0, 0).
    btVector3 rel = ToBt(worldPoint) - object_->getWorldTransform().getOrigin();
    return FromBt(object_->getVelocityInLocalPoint(rel));
}
void PhysicsBody::ApplyCentralForce(const Vector3& f) {
    if (object_) object_->applyCentralForce(ToBt(f));
}
void PhysicsBody::ApplyCentralImpulse(const Vector3& j) {
    if (object_) object_->applyCentralImpulse(ToBt(j));
}
// Zero means forces can't move it: ApplySettings gives static, trigger and kinematic bodies zero
// mass.
float PhysicsBody::inverseMass() const { return object_ ? object_->getInvMass() : 0.0f; }
Vector3 PhysicsBody::InverseInertiaTimes(const Vector3& t) const {
    if (!object_) return Vector3::zero();
    // The angular factor is included, so a body with frozen rotation gives zero for any torque.
    return FromBt(object_->getInvInertiaTensorWorld() * ToBt(t) * object_->getAngularFactor());
}
void PhysicsBody::Activate() {
    // The forced form also wakes static and kinematic objects, which Bullet would otherwise pass
    // over.
    if (object_ && object_->getActivationState() != DISABLE_DEACTIVATION) object_->activate(true);
}
void PhysicsBody::Sleep() {
    if (!object_ || !isDynamic()) return;
    // Cleared so the body doesn't resume its old motion on waking.
    object_->setLinearVelocity(btVector3(0, 0, 0));
    object_->setAngularVelocity(btVector3(0, 0, 0));
    object_->setActivationState(ISLAND_SLEEPING);
}
void PhysicsBody::ApplyDrag(float dt) {
    if (!object_ || kind_ != Kind::Rigid) return;
    // One step leaves v / (1 + drag·dt): the drag our tuning values mean.
    float lin = rigidbody_->drag(), ang = rigidbody_->angularDrag();
    // Drag 5 at dt 0.02 divides by 1.1, so a speed of 10 becomes 9.09. Dividing keeps the
    // direction however strong the drag, where multiplying by 1 - drag * dt would reverse it once
    // the product passes 1.
    if (lin > 0) object_->setLinearVelocity(object_->getLinearVelocity() / (1.0f + lin * dt));
    if (ang > 0) object_->setAngularVelocity(object_->getAngularVelocity() / (1.0f + ang * dt));
}

// A body that merely wants to sleep still counts as awake.
bool PhysicsBody::IsSleeping() const { return object_ && object_->getActivationState() == ISLAND_SLEEPING; }

}  // namespace orvo
