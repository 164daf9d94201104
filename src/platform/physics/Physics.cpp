/*
 * Offers the physics world's settings and queries as static calls, each forwarded to the one
 * PhysicsWorld, so no state is held here. A RaycastHit finds its body and transform through the
 * collider it hit, and gives null for both when there is none.
 */
#include "platform/Physics.h"

#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/PhysicsWorld.h"

namespace orvo {

Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }

Vector3 Physics::gravity() { return PhysicsWorld::Get()->gravity(); }
void Physics::set_gravity(const Vector3& g) { PhysicsWorld::Get()->set_gravity(g); }

bool Physics::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit, unsigned layerMask, bool hitTriggers) {
    return PhysicsWorld::Get()->Raycast(ray, maxDistance, hit, layerMask, hitTriggers);
}

void Physics::IgnoreCollision(Collider* a, Collider* b, bool ignore) { PhysicsWorld::Get()->IgnoreCollision(a, b, ignore); }
bool Physics::GetIgnoreCollision(const Collider* a, const Collider* b) { return PhysicsWorld::Get()->IsIgnored(a, b); }

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) { PhysicsWorld::Get()->IgnoreLayerCollision(a, b, ignore); }
// The world stores the opposite sense: layers that collide are not ignored, hence the negation.
bool Physics::GetIgnoreLayerCollision(int a, int b) { return !PhysicsWorld::Get()->LayersCollide(a, b); }

}  // namespace orvo
