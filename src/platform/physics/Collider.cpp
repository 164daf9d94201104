/*
 * Keeps a collider's place in the physics world in step with its owner's active state and its own
 * enabled flag. Activation and enabling go through Join; deactivation, disabling and destruction
 * go through Leave. Shape setters store their value first and then call ShapeChanged, which raises
 * the version and notifies the world if the collider is in one.
 */
#include "platform/Collider.h"

#include <cmath>

#include "platform/ComponentReader.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/PhysicsBody.h"
#include "platform/PhysicsWorld.h"
#include "platform/Rigidbody.h"

namespace orvo {

namespace {
// Taken at construction and then raised, so serials follow creation order and start at 1.
unsigned long g_nextSerial = 1;

void ForgetInCurrentWorld(const Collider* c) {
    // Either lookup may come back null, in which case there is nothing to forget.
    if (Engine* e = Engine::Current())
        if (PhysicsWorld* w = e->FindSystem<PhysicsWorld>()) w->Forget(c);
}
}  // namespace

Collider::Collider() : serial_(g_nextSerial++) {}

Collider::~Collider() {
    Leave(false);
    ForgetInCurrentWorld(this);
}

void Collider::OnOwnerActivated() { Join(); }
void Collider::OnOwnerDeactivated() { Leave(true); }
void Collider::OnComponentDestroyed() {
    Leave(false);
    ForgetInCurrentWorld(this);
}

void Collider::Join() {
    // Harmless to repeat: a collider already in a world, or disabled, stays as it is.
    if (world_ || !enabled_) return;
    PhysicsWorld::Get()->AddCollider(this);
}

void Collider::Leave(bool keep) {
    // With keep set the collider may come back, as after deactivation; destruction passes false.
    if (world_) world_->RemoveCollider(this, keep);
    world_ = nullptr;
    // Covers a collider that left earlier with keep set and is now going for good: world_ is
    // already null, but the world in keptIn_ must still drop it.
    if (!keep && keptIn_) keptIn_->ForgetKept(this);
}

void Collider::Load(const ComponentReader& r) {
    r.Read("isTrigger", isTrigger_);
    r.Read("center", center_);
    r.Read("friction", friction_);
    if (!(friction_ >= 0)) r.Child("friction").Fail("friction must not be negative");
    r.Read("bounciness", bounciness_);
    if (!(bounciness_ >= 0 && bounciness_ <= 1)) r.Child("bounciness").Fail("bounciness must be within 0..1");
    r.Read("rollingFriction", rollingFriction_);
    if (!(rollingFriction_ >= 0)) r.Child("rollingFriction").Fail("rollingFriction must not be negative");
    ++shapeVersion_;
}

void Collider::ShapeChanged() {
    ++shapeVersion_;
    if (world_) world_->ColliderChanged(this);
}

void Collider::set_isTrigger(bool value) {
    if (isTrigger_ == value) return;
    isTrigger_ = value;
    ShapeChanged();
}

void Collider::set_enabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    // Under an inactive owner just the flag changes; Join reads it when the owner is activated.
    if (!gameObject() || !gameObject()->activeInHierarchy()) return;
    if (value) Join();
    else Leave(true);
}

void Collider::set_center(const Vector3& value) {
    center_ = value;
    ShapeChanged();
}

void Collider::set_rollingFriction(float value) {
    rollingFriction_ = std::max(0.0f, value);
    ShapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
    if (body_) return body_->rigidbody();  // known while it takes part
    Rigidbody* rb = gameObject()->GetComponentInParent<Rigidbody>();
    // A disabled or inactive body counts as no body at all.
    if (!rb || !rb->enabled() || !rb->gameObject()->activeInHierarchy()) return nullptr;
    return rb;
}

Bounds Collider::bounds() const {
    Transform* t = transform();
    Bounds b;
    b.center = t->TransformPoint(center_);
    // Outside a world only the center is filled in.
    if (!world_) return b;
    Vector3 half = LocalHalfSize();
    Vector3 s = t->lossyScale();
    Quaternion q = t->rotation();
    Vector3 axes[3] = {q * Vector3::right(), q * Vector3::up(), q * Vector3::forward()};
    for (int i = 0; i < 3; ++i) {
        // Each local half axis adds its absolute reach to every world axis. Half sizes (2, 1, 1)
        // turned 90 degrees about y give extents (1, 1, 2). fabs also keeps a mirrored scale from
        // shrinking the box.
        float h = std::fabs(half[i] * s[i]);
        b.extents.x += std::fabs(axes[i].x) * h;
        b.extents.y += std::fabs(axes[i].y) * h;
        b.extents.z += std::fabs(axes[i].z) * h;
    }
    return b;
}

}  // namespace orvo
