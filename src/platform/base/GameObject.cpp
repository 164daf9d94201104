/*
 * Keeps a game object's components and active state, and reports attachments and activation
 * changes to the scene. SetActive changes the object's own flag, and RefreshActiveInHierarchy
 * carries the effective state down to the children.
 */
#include "platform/GameObject.h"

#include <algorithm>

#include "platform/Behaviour.h"
#include "platform/Scene.h"

namespace orvo {

GameObject::GameObject(Scene* scene, std::string name)
    : scene_(scene), transform_(this), name_(std::move(name)) {}

GameObject::~GameObject() = default;

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    return Attach(std::move(component));
}

Component* GameObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->gameObject_ = this;
    raw->transform_ = &transform_;
    components_.push_back(std::move(component));
    // The back-pointers must be set by now, since the scene may use the component during this
    // call.
    scene_->OnComponentAttached(this, raw);
    return raw;
}

void GameObject::RemoveComponentNow(Component* c) {
    auto it = std::find_if(components_.begin(), components_.end(),
                           [c](auto& p) { return p.get() == c; });
    if (it != components_.end()) components_.erase(it);
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
    Transform* p = transform_.parent();
    bool now = activeSelf_ && (!p || p->gameObject()->activeInHierarchy_);
    // Children depend on this object only through activeInHierarchy_, so an unchanged value ends
    // the walk here.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    if (inScene_) scene_->NotifyActivation(this, now);
    for (Transform* child : transform_.children()) child->gameObject()->RefreshActiveInHierarchy();
}

}  // namespace orvo
