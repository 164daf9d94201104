#pragma once
// A component belongs to exactly one game object, which owns it.
#include <string>
#include <vector>

#include "platform/Object.h"

namespace orvo {

class Behaviour;
class GameObject;
class Transform;
class ComponentReader;

class Component : public Object {
public:
    ~Component() override = default;

    GameObject* gameObject() const { return gameObject_; }
    // The owner's transform, which lives as long as the owner does.
    Transform* transform() const { return transform_; }
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& t) const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // The type name used in content files.
    virtual const char* TypeName() const { return "Component"; }

    // This component as a behaviour, or null: one call where a dynamic_cast
    // would search the type's bases (the physics asks it for every component
    // of both objects of every contact, in every step).
    virtual Behaviour* AsBehaviour() { return nullptr; }

    // Reads the component's settings from a template. Unknown settings are
    // ignored; a wrong type is a content error naming file and JSON path.
    virtual void Load(const ComponentReader& reader) {}

protected:
    friend class GameObject;
    friend class Scene;
    friend class Transform;
    // Called by the scene when the owner becomes active in the hierarchy or
    // stops being so (for every component, behaviours add their hooks).
    virtual void OnOwnerActivated() {}
    virtual void OnOwnerDeactivated() {}
    // Immediately before deletion.
    virtual void OnComponentDestroyed() {}
    // After the owner's transform got a new parent (a UI rectangle lays
    // itself out again in its new parent).
    virtual void OnTransformParentChanged() {}

private:
    GameObject* gameObject_ = nullptr;
    Transform* transform_ = nullptr;
};

}  // namespace orvo
