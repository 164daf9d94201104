#pragma once
// Position, rotation and scale of a game object and its place in the tree.
// Owned by its game object (not a separate component in storage, but it
// answers like one).
#include <string_view>
#include <vector>

#include "platform/Matrix4x4.h"
#include "platform/Quaternion.h"
#include "platform/RecycledMemory.h"
#include "platform/Ref.h"
#include "platform/Vector3.h"

namespace orvo {

class GameObject;

enum class Space { World, Self };

class Transform {
public:
    explicit Transform(GameObject* owner) : gameObject_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* gameObject() const { return gameObject_; }
    // A transform lives and dies with its object, so Ref<Transform> works.
    const LifeToken& lifeToken() const;

    // Local values.
    const Vector3& localPosition() const { return localPosition_; }
    const Quaternion& localRotation() const { return localRotation_; }
    const Vector3& localScale() const { return localScale_; }
    void set_localPosition(const Vector3& v);
    void set_localRotation(const Quaternion& q);
    void set_localScale(const Vector3& v);
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void set_localEulerAngles(const Vector3& e) { set_localRotation(Quaternion::Euler(e.x, e.y, e.z)); }

    // World values.
    Vector3 position() const;
    void set_position(const Vector3& v);
    Quaternion rotation() const;
    void set_rotation(const Quaternion& q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    Vector3 lossyScale() const;
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }

    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
    Vector3 TransformPoint(const Vector3& p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
    Vector3 InverseTransformPoint(const Vector3& p) const { return worldToLocalMatrix().MultiplyPoint3x4(p); }
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }

    void Translate(const Vector3& delta, Space space = Space::Self);
    void Rotate(const Vector3& eulerDegrees, Space space = Space::Self);
    void Rotate(const Vector3& axis, float degrees, Space space = Space::Self);

    // Hierarchy.
    Transform* parent() const { return parent_; }
    Transform* root() const;
    // worldPositionStays keeps the world pose (the default, as in most engines).
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    // Kept in reused memory like the objects themselves.
    using ChildList = std::vector<Transform*, RecycledAllocator<Transform*>>;
    const ChildList& children() const { return children_; }
    // A direct child by name, or a slash path of names ("Pos/GoalPos").
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    bool IsChildOf(const Transform* other) const;

    // For a writer of many transforms in one subtree (the animator): sets
    // the local pose without telling anyone and says whether it changed.
    // The writer must then call InvalidateSubtree on an ancestor of all the
    // transforms it changed before anything reads them.
    bool AssignLocalPoseQuietly(const Vector3& position, const Quaternion& rotation);
    void InvalidateSubtree() { Invalidate(); }

    // Bumped on every change of this transform or an ancestor; lets caches
    // (physics, renderer, UI layout) notice moves cheaply.
    unsigned version() const {
        if (!observed_) MarkObserved();
        return worldVersion_;
    }
    // Bumped whenever any transform's scale or parent changes: while it
    // stands still, no lossy scale anywhere has changed.
    static unsigned scaleEpoch() { return scaleEpoch_; }

private:
    friend class GameObject;
    friend class Scene;
    void MarkChanged();
    void Invalidate();
    void DetachFromParent();
    void RefreshWorld() const;
    void MarkObserved() const;
    Vector3 LocalPositionFor(const Vector3& world) const;
    Quaternion LocalRotationFor(const Quaternion& world) const;

    static unsigned scaleEpoch_;

    GameObject* gameObject_;
    Transform* parent_ = nullptr;
    ChildList children_;
    Vector3 localPosition_ = Vector3::zero();
    Quaternion localRotation_ = Quaternion::identity();
    Vector3 localScale_ = Vector3::one();
    // World pose, cached until this transform or an ancestor changes.
    unsigned worldVersion_ = 1;
    mutable bool worldValid_ = false;
    // Whether anyone has read worldVersion_ since it was last bumped. An
    // invalid transform nobody has looked at since its last change needs no
    // second bump: no reader holds its current version, and its pose is
    // worked out anew anyway. Both hold for its whole subtree, since a look
    // at a descendant (its version or its pose) marks the ancestors too.
    mutable bool observed_ = false;
    mutable Matrix4x4 world_;
    mutable Quaternion worldRotation_;
};

}  // namespace orvo
