#include "level/IkRagdollColl.h"

#include "platform/Collision.h"
#include "platform/ComponentRegistry.h"

using namespace orvo;

ORVO_REGISTER_COMPONENT(IkRagdollColl)

void IkRagdollColl::Add(std::function<void()> action) { CollAction.Add(std::move(action)); }

void IkRagdollColl::AddBallAction(std::function<void()> action) { BallAction.Add(std::move(action)); }

void IkRagdollColl::Remove() {
    CollAction.Clear();
    BallAction.Clear();
}

void IkRagdollColl::OnCollisionEnter(const Collision& collision) {
    if (collision.tag() == "Plane") return;
    if (collision.tag() == "Player" && !BallAction.empty()) BallAction.Invoke();
    // Read again: the ball callback may have turned the player into a
    // ragdoll, which clears every relay.
    if (!CollAction.empty()) CollAction.Invoke();
    Remove();
}
