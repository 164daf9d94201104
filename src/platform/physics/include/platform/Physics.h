#pragma once
// Queries and settings of the current engine's physics world.
#include "platform/Ray.h"
#include "platform/Vector3.h"

namespace orvo {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Collider* collider = nullptr;
    Rigidbody* rigidbody() const;
    Transform* transform() const;
};

class Physics {
public:
    static constexpr unsigned kAllLayers = ~0u;

    static Vector3 gravity();
    static void set_gravity(const Vector3& g);

    // Nearest hit along the ray within maxDistance, on colliders whose
    // object's layer is in layerMask. Triggers are hit when hitTriggers.
    static bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit, unsigned layerMask = kAllLayers,
                        bool hitTriggers = true);
    // The pair stops (or resumes) colliding and reporting.
    static void IgnoreCollision(Collider* a, Collider* b, bool ignore = true);
    static bool GetIgnoreCollision(const Collider* a, const Collider* b);
    // Layers 0..31.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
};

}  // namespace orvo
