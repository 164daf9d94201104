/*
 * Keeps a scene node's transform inside it and owns its components through unique pointers, so
 * callers only get raw pointers that they must not delete. Typed lookups go through the component
 * list with dynamic_cast, and the child and parent searches repeat that lookup on each object they
 * reach through the transform links. The Component templates at the end forward to the owner, and
 * they are defined here because they need the complete GameObject type.
 */
#pragma once
// A node of the scene: name, tag, activation, transform and components.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Transform.h"

namespace orvo {

class Scene;

class GameObject : public Object {
public:
    GameObject(Scene* scene, std::string name);
    ~GameObject() override;

    Scene* scene() const { return scene_; }
    Transform* transform() { return &transform_; }
    const Transform* transform() const { return &transform_; }

    const std::string& name() const { return name_; }
    void set_name(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void set_tag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(const std::string& t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void set_layer(int l) { layer_ = l; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);

    // Survives scene reloads (there is one scene in this engine; the flag
    // is kept for the objects that ask for it).
    void MarkDontDestroyOnLoad() { dontDestroyOnLoad_ = true; }
    bool dontDestroyOnLoad() const { return dontDestroyOnLoad_; }

    // The raw pointer is taken before the move, because Attach takes over ownership and leaves `c`
    // null.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    // Adds a component created elsewhere (the content registry).
    Component* AddComponent(std::unique_ptr<Component> component);

    // The first match in list order wins, and a class derived from T matches too. Components
    // waiting to be destroyed are passed over although they are still in the list.
    template <class T> T* GetComponent() const {
        for (auto& c : components_)
            if (!c->pendingDestroy())
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->pendingDestroy())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    // Kept in reused memory like the objects themselves.
    using ComponentList = std::vector<std::unique_ptr<Component>, RecycledAllocator<std::unique_ptr<Component>>>;
    // Unfiltered, unlike GetComponent: components waiting to be destroyed are still in it.
    const ComponentList& components() const { return components_; }

private:
    friend class Scene;
    friend class Transform;
    Component* Attach(std::unique_ptr<Component> component);
    void RefreshActiveInHierarchy();
    void RemoveComponentNow(Component* c);

    Scene* scene_;
    // Declared before components_, so as members are destroyed in reverse order the transform
    // outlives the components that point to it.
    Transform transform_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool dontDestroyOnLoad_ = false;
    bool inScene_ = false;  // finished construction (templates build first, wake later)
    ComponentList components_;
};

// Depth first, starting with this object itself: a match deep under the first child is found
// before one on the second child.
template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.children()) {
        if (auto* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

// Parents come before their children. With one match on an active root, two on an inactive child
// and one on an active child, the result has two entries by default and four with includeInactive.
template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_) return out;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (Transform* child : transform_.children()) {
        for (T* t : child->gameObject()->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    }
    return out;
}

// Starts at this object and walks up to the root; activation is not checked, so inactive objects
// can match.
template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
}

// Component conveniences that need the full GameObject.
template <class T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
// Needs an owner: gameObject_ starts null and is dereferenced here unchecked, so these lookups
// cannot be used in a component's constructor.
template <class T> T* Component::GetComponentInChildren(bool inc) const { return gameObject_->GetComponentInChildren<T>(inc); }
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool inc) const { return gameObject_->GetComponentsInChildren<T>(inc); }

}  // namespace orvo
