#pragma once
// The goal trigger: the ball entering it while play runs wins the level.
#include "platform/Behaviour.h"
#include "platform/Vector3.h"

class GoalCollarScript : public orvo::Behaviour {
public:
    const char* TypeName() const override { return "GoalCollarScript"; }

    // Where the goal effect goes, in the goal object's own space.
    static constexpr orvo::Vector3 kGoalFXOffset{11.8f, 0.0f, 0.0f};

    void OnTriggerEnter(orvo::Collider* other) override;
};
