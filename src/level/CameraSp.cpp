/*
 * Places the camera behind the ball as seen from the goal, then eases it after the ball. Show
 * stores both targets and calls SetPos, which jumps to the spot and captures the pitch; LateUpdate
 * reuses that pitch, so a placement must come before following. Both take the wanted position from
 * RotateRound.
 */
#include "level/CameraSp.h"

#include <cmath>

#include "core/GameTools.h"
#include "level/OrvoSceneManager.h"
#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Mathf.h"
#include "platform/Quaternion.h"
#include "platform/Transform.h"

using namespace orvo;

ORVO_REGISTER_COMPONENT(CameraSp)

void CameraSp::Show(Transform* goal, Transform* follow) {
    GoalTrm = goal ? goal->gameObject() : nullptr;
    FollowTrm = follow ? follow->gameObject() : nullptr;
    SetPos();
}

Vector3 CameraSp::RotateRound(const Vector3& followpos, const Vector3& goalpos) const {
    // With the default DisPos, a ball at (0, 0, 10) and a goal at (0, 0, 40), n is (0, 0, -1) and
    // the camera belongs at (0, 15, -20).
    Vector3 n = (followpos - goalpos).normalized();
    // The horizontal part is deliberately not renormalised: a ball above or
    // below the goal brings the camera closer to it.
    return followpos + Vector3(n.x, 0.0f, n.z) * DisPos.z + Vector3(0.0f, DisPos.y, 0.0f);
}

void CameraSp::SetPos() {
    if (!HasTargets()) return;
    Vector3 ball = FollowTrm->transform()->position();
    transform()->set_position(RotateRound(ball, GoalTrm->transform()->position()));
    Quaternion look = Quaternion::LookRotation(ball - transform()->position(), Vector3::up());
    transform()->set_rotation(look);
    // Must follow the move and the turn, as the pitch depends on both. For a view direction of (0,
    // -15, 30) it is about 26.6 degrees.
    rotaX = Pitch(look * Vector3::forward());
}

float CameraSp::Heading(const Vector3& direction) {
    return std::atan2(direction.x, direction.z) * Mathf::Rad2Deg;
}

float CameraSp::Pitch(const Vector3& direction) {
    float ground = std::sqrt(direction.x * direction.x + direction.z * direction.z);
    return std::atan2(-direction.y, ground) * Mathf::Rad2Deg;
}

void CameraSp::LateUpdate() {
    if (!OrvoSceneManager::Instance()->IsPlay() || !HasTargets()) return;
    Transform* self = transform();
    Vector3 ball = FollowTrm->transform()->position();
    Vector3 d = ball - self->position();
    Quaternion toward = Quaternion::LookRotation(d, Vector3::up());
    Quaternion r = Quaternion::Lerp(self->rotation(), toward, GameTools::CameraRota());
    // Only the heading comes from the blended rotation; fixed pitch and zero roll keep the view
    // from nodding as the ball rises and falls.
    self->set_rotation(Quaternion::Euler(rotaX, Heading(r * Vector3::forward()), 0.0f));
    Vector3 target = RotateRound(ball, GoalTrm->transform()->position());
    // Moves by a share of the remaining gap: at 0.02, a gap of 10 units shrinks by 0.2 this frame,
    // then by less.
    self->set_position(self->position() + (target - self->position()) * Mathf::Clamp01(GameTools::CameraMove()));
}
