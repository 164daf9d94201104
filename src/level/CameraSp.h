#pragma once
// The follow camera on the scene's main camera: behind and above the ball,
// on the far side from the goal, looking at the ball. Placed at once when a
// level is placed, then follows the ball each frame while play runs; its
// pitch is held at the value captured on placement.
#include "platform/Behaviour.h"
#include "platform/Ref.h"
#include "platform/Vector3.h"

namespace orvo {
class GameObject;
class Transform;
}

class CameraSp : public orvo::Behaviour {
public:
    const char* TypeName() const override { return "CameraSp"; }

    // The goal object and the followed ball of the current level.
    orvo::Ref<orvo::GameObject> GoalTrm;
    orvo::Ref<orvo::GameObject> FollowTrm;
    // y: height above the ball; z: distance back from the ball, away from
    // the goal; x unused.
    orvo::Vector3 DisPos{0.0f, 15.0f, 30.0f};
    // Pitch in degrees (positive looking down), captured by SetPos.
    float rotaX = 0.0f;

    void Show(orvo::Transform* goal, orvo::Transform* follow);
    void SetPos();
    // The camera position for a ball at followpos and the goal at goalpos.
    orvo::Vector3 RotateRound(const orvo::Vector3& followpos, const orvo::Vector3& goalpos) const;

    // The follow step, after every other per-frame update.
    void LateUpdate() override;

    // Yaw in degrees of a direction's heading on the ground plane.
    static float Heading(const orvo::Vector3& direction);
    // Pitch in degrees of a direction, positive when it points down.
    static float Pitch(const orvo::Vector3& direction);

private:
    bool HasTargets() const { return GoalTrm && FollowTrm; }
};
