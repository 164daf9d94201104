/*
 * Passes destroy requests to the object's scene, either queued or immediate; null objects and
 * components without a game object are ignored.
 */
#include "platform/Object.h"

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace orvo {

void Object::Destroy(GameObject* obj) {
    if (obj) obj->scene()->DestroyLater(obj);
}

void Object::Destroy(Component* component) {
    if (component && component->gameObject()) component->gameObject()->scene()->DestroyLater(component);
}

void Object::DestroyImmediate(GameObject* obj) {
    if (obj) obj->scene()->DestroyNow(obj);
}

}  // namespace orvo
