/*
 * Ties a joint's life to its owner's and passes its settings to the physics world. Activation adds
 * it to the world; deactivation and destruction both take it out through Leave. Setters store the
 * value and then call Changed. The connected body may be given as a path, which is looked up on
 * first use and then cached.
 */
#include "platform/Joint.h"

#include "platform/ComponentReader.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/PhysicsWorld.h"
#include "platform/Rigidbody.h"

namespace orvo {

Joint::~Joint() { Leave(false); }

void Joint::OnOwnerActivated() {
    // A joint already in a world is not added twice.
    if (!world_) PhysicsWorld::Get()->AddJoint(this);
}

void Joint::OnOwnerDeactivated() { Leave(true); }

void Joint::OnComponentDestroyed() { Leave(false); }

void Joint::Leave(bool keep) {
    if (world_) world_->RemoveJoint(this, keep);
    // Asked apart from world_, because a joint may be destroyed after an earlier deactivation has
    // taken it out of the world.
    if (!keep && keptIn_) keptIn_->ForgetKept(this);
}

void Joint::Changed(bool framesToo) {
    // Cleared before the world is told, so it sees that the frames need capturing again.
    if (framesToo) framesCaptured_ = false;
    if (world_) world_->JointChanged(this);
}

Rigidbody* Joint::connectedBody() const { return const_cast<Joint*>(this)->ResolveConnectedBody(); }

void Joint::set_connectedBody(Rigidbody* body) {
    connectedBody_ = body;
    connectedBodyPath_.clear();
    // Counts as resolved even for null, so an old path can't replace the caller's choice.
    pathResolved_ = true;
    Changed(true);
}

void Joint::set_anchor(const Vector3& value) {
    anchor_ = value;
    Changed(true);
}

void Joint::set_axis(const Vector3& value) {
    if (value.sqrMagnitude() < 1e-12f) {
        Log::Warning("Joint on {}: the axis must not be zero", name());
        return;
    }
    axis_ = value;
    Changed(true);
}

// A failed lookup is not cached, so each call tries again until the object exists, but the warning
// comes once.
Rigidbody* Joint::ResolveConnectedBody() {
    if (pathResolved_) return connectedBody_.get();
    // Names separated by '/', ".." for the parent, from the joint's object.
    Transform* t = transform();
    size_t start = 0;
    const std::string& path = connectedBodyPath_;
    // For "../Arm" the parts are ".." and "Arm"; a trailing slash yields an empty part, which is
    // skipped.
    while (t && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part == "..") t = t->parent();
        else if (!part.empty() && part != ".") t = t->Find(part);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    Rigidbody* rb = t ? t->gameObject()->GetComponent<Rigidbody>() : nullptr;
    if (!rb) {
        if (!warnedPath_)
            Log::Warning("{} on {}: connectedBody \"{}\" names {}", TypeName(), name(), path,
                         t ? "an object without a Rigidbody" : "no object");
        warnedPath_ = true;
        return nullptr;
    }
    connectedBody_ = rb;
    pathResolved_ = true;
    return rb;
}

void Joint::Load(const ComponentReader& r) {
    if (r.Has("connectedBody")) {
        r.Read("connectedBody", connectedBodyPath_);
        connectedBody_.Reset();
        // An empty path means no body, with nothing to look up.
        pathResolved_ = connectedBodyPath_.empty();
    }
    r.Read("anchor", anchor_);
    r.Read("axis", axis_);
    if (axis_.sqrMagnitude() < 1e-12f) r.Child("axis").Fail("the axis must not be zero");
    r.Read("enableCollision", enableCollision_);
    framesCaptured_ = false;
}

}  // namespace orvo
