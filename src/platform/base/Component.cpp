/*
 * Answers name and tag questions from the owning game object, so a component must be attached
 * before these are called.
 */
#include "platform/Component.h"

#include "platform/GameObject.h"

namespace orvo {

const std::string& Component::name() const { return gameObject_->name(); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(const std::string& t) const { return gameObject_->CompareTag(t); }

}  // namespace orvo
