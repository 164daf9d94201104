#pragma once
// Base of everything that lives in a scene: game objects and components.
#include <string>

#include "platform/Ref.h"

namespace orvo {

class GameObject;
class Component;

class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { life_.Expire(); }

    const LifeToken& lifeToken() const { return life_; }

    // Deferred to the end of the frame; a destroyed target reads as absent
    // through every Ref afterwards.
    static void Destroy(GameObject* obj);
    static void Destroy(Component* component);
    static void DestroyImmediate(GameObject* obj);

    // Objects marked for destruction still exist until the end of the frame.
    bool pendingDestroy() const { return pendingDestroy_; }

protected:
    friend class Scene;
    bool pendingDestroy_ = false;

private:
    LifeToken life_;
};

}  // namespace orvo
