#pragma once
// What a contact callback learns about the other side. The data lives only
// for the duration of the callback: copy what you keep.
#include <string>
#include <vector>

#include "platform/Vector3.h"

namespace orvo {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    Vector3 point;      // world, on the surface between the two
    Vector3 normal;     // world, pointing from the other collider toward this one
    float separation = 0;  // negative while penetrating
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

class Collision {
public:
    GameObject* gameObject = nullptr;  // the other object
    Collider* collider = nullptr;      // the other collider
    Rigidbody* rigidbody = nullptr;    // the other's body, null for a static collider
    Vector3 relativeVelocity;          // the other's velocity minus ours at the contact
    std::vector<ContactPoint> contacts;

    Transform* transform() const;
    // The other object's tag.
    const std::string& tag() const;
};

}  // namespace orvo
