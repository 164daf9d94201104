/*
 * Keeps a tree of local poses and derives world poses from them on demand. Setters store local
 * values and call MarkChanged, which invalidates the subtree and raises its versions; RefreshWorld
 * rebuilds a cached pose, ancestors first, when one is read. World setters convert their input to
 * the parent's space before storing it. Parent and child links must change together, followed by
 * an invalidation, or cached poses would still follow the old parent.
 */
#include "platform/Transform.h"

#include <algorithm>
#include <cassert>

#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace orvo {

void Transform::MarkChanged() { Invalidate(); }

// Returns true if the pose was written, but leaves the cached world pose and the version as they
// were. They stay stale until this transform is invalidated, so a caller can write many poses
// before paying for that.
bool Transform::AssignLocalPoseQuietly(const Vector3& position, const Quaternion& rotation) {
    if (position == localPosition_ && rotation == localRotation_) return false;
    localPosition_ = position;
    localRotation_ = rotation;
    return true;
}

void Transform::Invalidate() {
    // The whole subtree: readers compare versions without reading the
    // pose, so every descendant must see each change. A subtree already
    // invalid and unread since is left as it is (the second change of a
    // frame, after the player's move, when the animator poses the bones).
    if (!worldValid_ && !observed_) return;
    // The early return above relies on two rules: a valid transform has valid ancestors, and an
    // observed one has observed ancestors. RefreshWorld and MarkObserved keep them; if either
    // broke, a descendant could miss a change.
    worldValid_ = false;
    observed_ = false;
    ++worldVersion_;
    for (Transform* c : children_) c->Invalidate();
}

void Transform::MarkObserved() const {
    // The climb may end at the first observed ancestor, since those above it are then already
    // marked.
    for (const Transform* t = this; t && !t->observed_; t = t->parent_) t->observed_ = true;
}

void Transform::RefreshWorld() const {
    if (worldValid_) return;
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    if (parent_) {
        // The parent comes first because its matrix and rotation are factors in the products
        // below.
        parent_->RefreshWorld();
        world_ = parent_->world_ * local;
        worldRotation_ = parent_->worldRotation_ * localRotation_;
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
    }
    worldValid_ = true;
}

const LifeToken& Transform::lifeToken() const { return gameObject_->lifeToken(); }

// Writing the value a transform already has changes nothing, so the
// subtree's cached poses stay valid (animated and synced bones do this often).
void Transform::set_localPosition(const Vector3& v) {
    if (v == localPosition_) return;
    localPosition_ = v;
    MarkChanged();
}
void Transform::set_localRotation(const Quaternion& q) {
    if (q == localRotation_) return;
    localRotation_ = q;
    MarkChanged();
}
// One counter shared by all transforms, raised here when a local scale or a parent link changes.
unsigned Transform::scaleEpoch_ = 1;

void Transform::set_localScale(const Vector3& v) {
    if (v == localScale_) return;
    localScale_ = v;
    ++scaleEpoch_;
    MarkChanged();
}

Matrix4x4 Transform::localToWorldMatrix() const {
    RefreshWorld();
    return world_;
}

Vector3 Transform::position() const {
    if (!parent_) return localPosition_;
    // Only the parent's matrix is needed, so this transform's own cache is neither used nor
    // rebuilt.
    parent_->RefreshWorld();
    return parent_->world_.MultiplyPoint3x4(localPosition_);
}

Vector3 Transform::LocalPositionFor(const Vector3& world) const {
    if (!parent_) return world;
    parent_->RefreshWorld();
    return parent_->world_.InverseMultiplyPoint3x4(world);
}

Quaternion Transform::LocalRotationFor(const Quaternion& world) const {
    // Undoes world = parent * local: under a parent turned 90 degrees about Y, a world turn of 120
    // degrees about Y gives 30 locally. Normalizing keeps rounding errors from building up.
    return parent_ ? (parent_->rotation().Inverse() * world).normalized() : world.normalized();
}

void Transform::set_position(const Vector3& v) {
    Vector3 local = LocalPositionFor(v);
    if (local == localPosition_) return;
    localPosition_ = local;
    MarkChanged();
}

Quaternion Transform::rotation() const {
    RefreshWorld();
    return worldRotation_;
}

void Transform::set_rotation(const Quaternion& q) {
    Quaternion local = LocalRotationFor(q);
    if (local == localRotation_) return;
    localRotation_ = local;
    MarkChanged();
}

// One change for both, so the subtree is invalidated once.
void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    Vector3 localPos = LocalPositionFor(p);
    Quaternion localRot = LocalRotationFor(q);
    if (localPos == localPosition_ && localRot == localRotation_) return;
    localPosition_ = localPos;
    localRotation_ = localRot;
    MarkChanged();
}

Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    // A plain product per axis that ignores rotation: 2 under a parent of 3 gives 6.
    for (const Transform* p = parent_; p; p = p->parent_) s = Vector3::Scale(s, p->localScale_);
    return s;
}

void Transform::Translate(const Vector3& delta, Space space) {
    if (space == Space::Self) set_position(position() + TransformDirection(delta));
    else set_position(position() + delta);
}

void Transform::Rotate(const Vector3& euler, Space space) {
    Quaternion r = Quaternion::Euler(euler.x, euler.y, euler.z);
    // Multiplying on the right turns about the transform's own axes, on the left about the
    // world's.
    if (space == Space::Self) set_localRotation(localRotation_ * r);
    else set_rotation(r * rotation());
}

void Transform::Rotate(const Vector3& axis, float degrees, Space space) {
    Quaternion r = Quaternion::AngleAxis(degrees, axis);
    if (space == Space::Self) set_localRotation(localRotation_ * r);
    else set_rotation(r * rotation());
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        // Empty parts are skipped, so "A//B" equals "A/B", while "" and "/" find nothing.
        if (part.empty()) continue;
        const Transform* next = nullptr;
        for (Transform* c : current->children_) {
            // The first live match is final: if it lacks the next part, a later sibling of the
            // same name is not tried.
            if (c->gameObject_->name() == part && !c->gameObject_->pendingDestroy()) { next = c; break; }
        }
        if (!next) return nullptr;
        current = next;
    }
    return current == this ? nullptr : const_cast<Transform*>(current);
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::find(s.begin(), s.end(), this));
    // The index counts places after the removal: moving A in A B C D to 2 gives B C A D, and 9 is
    // clamped to 3, the end.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
    // No pose differs, but marking the parent lets readers that compare versions notice the new
    // order.
    parent_->MarkChanged();
}

void Transform::SetAsLastSibling() { SetSiblingIndex(parent_ ? parent_->childCount() : 0); }
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::find(s.begin(), s.end(), this));
    parent_ = nullptr;
    ++scaleEpoch_;  // the lossy scales below may change
    Invalidate();
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    assert(!newParent || !newParent->IsChildOf(this));
    // Also holds where assert is compiled out: a cycle would make root() and the recursive walks
    // endless.
    if (newParent && newParent->IsChildOf(this)) return;
    // Read before detaching, while the old parent chain still defines them.
    Vector3 pos = position();
    Quaternion rot = rotation();
    Vector3 scale = lossyScale();
    DetachFromParent();
    if (newParent) {
        parent_ = newParent;
        newParent->children_.push_back(this);
        ++scaleEpoch_;
    }
    if (worldPositionStays) {
        // These setters convert against the new parent, so the link must already be in place.
        // Without worldPositionStays the local values are kept and the object moves with its new
        // parent.
        set_position(pos);
        set_rotation(rot);
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
        // A world scale of 6 under a parent of 3 becomes 2 locally; on an axis where the parent
        // has 0, the world scale is taken as it is.
        auto safe = [](float a, float b) { return b != 0 ? a / b : a; };
        localScale_ = Vector3(safe(scale.x, ps.x), safe(scale.y, ps.y), safe(scale.z, ps.z));
        Invalidate();
    }
    MarkChanged();
    for (auto& c : gameObject_->components())
        if (!c->pendingDestroy()) c->OnTransformParentChanged();
    // Comes after the hooks, since the new parent may be active where the old one was not.
    gameObject_->RefreshActiveInHierarchy();
}

}  // namespace orvo
