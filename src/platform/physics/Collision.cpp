/*
 * Reaches the transform and tag through gameObject, tolerating a null one.
 */
#include "platform/Collision.h"

#include "platform/GameObject.h"

namespace orvo {

Transform* Collision::transform() const { return gameObject ? gameObject->transform() : nullptr; }

const std::string& Collision::tag() const {
    // Static because a reference to it is returned.
    static const std::string none;
    return gameObject ? gameObject->tag() : none;
}

}  // namespace orvo
