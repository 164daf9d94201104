#pragma once
// An AI player (goalkeeper or footballer). For now only what the level
// loader and the pool use: the role, set-up, arming at play start and the
// hand-back to the pool. The behaviour (waking, running, tackling, diving,
// the ragdoll) is added on top of this.
#include "level/AICharacter.h"
#include "platform/Behaviour.h"

class IkRagdoll : public orvo::Behaviour {
public:
    const char* TypeName() const override { return "IkRagdoll"; }

    AICharacter _AICharacter = AICharacter::Goalie;

    // Once, when the pool creates the AI object.
    void Init();
    // After every AI player of the level is placed (and the ball).
    void Show();
    // At level close: back to the pool (deactivated).
    void Recycle();
};
