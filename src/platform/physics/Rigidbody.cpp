/*
 * Keeps the settings and motion of a simulated body and passes changes on to the physics world it
 * has joined. Activation and enabling lead to Join, while deactivation, disabling and destruction
 * lead to Leave. Setters store the value first and then tell the world, so a body outside it still
 * remembers its settings. Velocity, force and sleep calls go through LiveBody, which flushes
 * pending world changes before it hands out the engine body.
 */
#include "platform/Rigidbody.h"

#include <cmath>

#include "platform/ComponentReader.h"
#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/PhysicsBody.h"
#include "platform/PhysicsWorld.h"
#include "platform/Time.h"

namespace orvo {

ORVO_REGISTER_COMPONENT(Rigidbody)

namespace {
bool ParseDetection(const std::string& s, CollisionDetectionMode& out) {
    if (s == "discrete") out = CollisionDetectionMode::Discrete;
    else if (s == "continuous") out = CollisionDetectionMode::Continuous;
    else if (s == "continuousDynamic") out = CollisionDetectionMode::ContinuousDynamic;
    else return false;
    return true;
}
}  // namespace

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() { Leave(false); }

void Rigidbody::OnOwnerActivated() { Join(); }
void Rigidbody::OnOwnerDeactivated() { Leave(true); }
void Rigidbody::OnComponentDestroyed() { Leave(false); }

void Rigidbody::Join() {
    // A second call while joined does nothing. A disabled body stays out even when its object is
    // activated.
    if (world_ || !enabled_) return;
    PhysicsWorld::Get()->AddRigidbody(this);
}

void Rigidbody::Leave(bool keep) {
    if (world_) {
        world_->RemoveRigidbody(this, keep);
        // Clearing this makes repeated calls harmless, as when the destructor runs after
        // OnComponentDestroyed.
        world_ = nullptr;
    }
    // Not tied to the branch above: a body deactivated earlier has no world_ but may still be kept
    // by one, which must drop its pointer to this object before it dies.
    if (!keep && keptIn_) keptIn_->ForgetKept(this);
}

void Rigidbody::Load(const ComponentReader& r) {
    r.Read("mass", mass_);
    // The negated test also rejects NaN, for which every comparison is false; `mass_ <= 0` would
    // let it through.
    if (!(mass_ > 0)) r.Child("mass").Fail("mass must be greater than zero");
    r.Read("drag", drag_);
    if (!(drag_ >= 0)) r.Child("drag").Fail("drag must not be negative");
    r.Read("angularDrag", angularDrag_);
    if (!(angularDrag_ >= 0)) r.Child("angularDrag").Fail("angularDrag must not be negative");
    r.Read("useGravity", useGravity_);
    r.Read("isKinematic", isKinematic_);
    r.Read("freezeRotation", freezeRotation_);
    std::string mode;
    r.Read("collisionDetection", mode);
    // An empty mode leaves the current detection mode as it is.
    if (!mode.empty() && !ParseDetection(mode, collisionDetection_))
        r.Child("collisionDetection").Fail("expected \"discrete\", \"continuous\" or \"continuousDynamic\", got \"" + mode + "\"");
}

void Rigidbody::set_enabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    // With an inactive owner only the flag is stored; Join reads it when the owner is activated.
    if (!gameObject() || !gameObject()->activeInHierarchy()) return;
    if (value) Join();
    else Leave(true);
}

namespace {
// The body when it is simulated right now (pending changes applied first).
PhysicsBody* LiveBody(PhysicsWorld* world, PhysicsBody* const& body) {
    if (!world) return nullptr;
    world->Flush();
    // `body` is a reference to the caller's member, so this reads the pointer as it stands after
    // Flush, not a copy taken before.
    return body && body->inWorld ? body : nullptr;
}
}  // namespace

void Rigidbody::set_mass(float value) {
    if (!(value > 0) || !std::isfinite(value)) {
        Log::Warning("Rigidbody on {}: mass must be greater than zero, got {:.6f}", gameObject()->name(), value);
        return;
    }
    mass_ = value;
    if (world_) world_->RigidbodyChanged(this, false);
}

void Rigidbody::set_drag(float value) {
    if (!(value >= 0) || !std::isfinite(value)) {
        Log::Warning("Rigidbody on {}: drag must not be negative, got {:.6f}", gameObject()->name(), value);
        return;
    }
    drag_ = value;
    if (world_) world_->RigidbodyChanged(this, false);
}

void Rigidbody::set_angularDrag(float value) {
    if (!(value >= 0) || !std::isfinite(value)) {
        Log::Warning("Rigidbody on {}: angularDrag must not be negative, got {:.6f}", gameObject()->name(), value);
        return;
    }
    angularDrag_ = value;
    if (world_) world_->RigidbodyChanged(this, false);
}

void Rigidbody::set_useGravity(bool value) {
    if (useGravity_ == value) return;
    useGravity_ = value;
    if (world_) world_->RigidbodyChanged(this, false);
}

void Rigidbody::set_isKinematic(bool value) {
    if (isKinematic_ == value) return;
    // Pending changes are applied while the old mode still holds, before the flag and velocities
    // change.
    if (world_) world_->Flush();
    isKinematic_ = value;
    velocity_ = Vector3::zero();
    angularVelocity_ = Vector3::zero();
    if (world_) world_->RigidbodyChanged(this, true);
}

void Rigidbody::set_collisionDetectionMode(CollisionDetectionMode mode) {
    if (collisionDetection_ == mode) return;
    collisionDetection_ = mode;
    if (world_) world_->RigidbodyChanged(this, false);
}

void Rigidbody::set_freezeRotation(bool value) {
    if (freezeRotation_ == value) return;
    freezeRotation_ = value;
    if (world_) world_->RigidbodyChanged(this, false);
}

Vector3 Rigidbody::velocity() const {
    if (PhysicsBody* b = LiveBody(world_, body_)) return b->linearVelocity();
    return velocity_;
}

void Rigidbody::set_velocity(const Vector3& v) {
    if (isKinematic_) return;  // a kinematic body moves by its transform only
    // Stored even without a live body, so the getter has a value to return while the body is out
    // of the world.
    velocity_ = v;
    if (PhysicsBody* b = LiveBody(world_, body_)) {
        b->set_linearVelocity(v);
        b->Activate();
    }
}

Vector3 Rigidbody::angularVelocity() const {
    if (PhysicsBody* b = LiveBody(world_, body_)) return b->angularVelocity();
    return angularVelocity_;
}

void Rigidbody::set_angularVelocity(const Vector3& w) {
    if (isKinematic_) return;
    // The frozen case stores zero too, so the stored value and the live body agree.
    angularVelocity_ = freezeRotation_ ? Vector3::zero() : w;
    if (PhysicsBody* b = LiveBody(world_, body_)) {
        b->set_angularVelocity(angularVelocity_);
        b->Activate();
    }
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (isKinematic_) return;
    PhysicsBody* b = LiveBody(world_, body_);
    // Unlike a velocity, a force is not remembered: without a live body it is dropped.
    if (!b) return;
    switch (mode) {
        case ForceMode::Force: b->ApplyCentralForce(force); break;
        // Multiplying by mass cancels the later division: with mass 2 and acceleration 3 the force
        // is 6, and 6 / 2 gives 3 again.
        case ForceMode::Acceleration: b->ApplyCentralForce(force * mass_); break;
        case ForceMode::Impulse: b->ApplyCentralImpulse(force); break;
        case ForceMode::VelocityChange: b->set_linearVelocity(b->linearVelocity() + force); break;
    }
    b->Activate();
}

Vector3 Rigidbody::position() const {
    // A requested move is reported at once, before the transform has followed.
    if (body_ && body_->hasMovePosition) return body_->movePosition;
    return transform()->position();
}

Quaternion Rigidbody::rotation() const {
    return transform()->rotation();
}

void Rigidbody::MovePosition(const Vector3& p) {
    // With a body the target is only recorded, and a later call replaces it; without one the
    // transform moves immediately.
    if (body_) {
        body_->movePosition = p;
        body_->hasMovePosition = true;
    } else {
        transform()->set_position(p);
    }
}

void Rigidbody::WakeUp() {
    if (PhysicsBody* b = LiveBody(world_, body_)) b->Activate();
}

void Rigidbody::Sleep() {
    if (PhysicsBody* b = LiveBody(world_, body_)) b->Sleep();
}

bool Rigidbody::IsSleeping() const {
    PhysicsBody* b = LiveBody(world_, body_);
    return b && b->IsSleeping();
}

}  // namespace orvo
