#pragma once
// Base of everything that lives in a scene: game objects and components.
#include <cstddef>
#include <string>

#include "platform/RecycledMemory.h"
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

    // Objects and components come and go by the hundred with every level:
    // their memory is reused (every class below has a virtual destructor,
    // so the size given back is the size taken).
    static void* operator new(std::size_t bytes) { return RecycledMemory::Take(bytes); }
    static void operator delete(void* block, std::size_t bytes) noexcept { RecycledMemory::Give(block, bytes); }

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
