#pragma once
// The out-of-bounds trigger of an ordinary level: the ball entering it
// while play runs loses the level.
#include "platform/Behaviour.h"

class BorderCollarScript : public orvo::Behaviour {
public:
    const char* TypeName() const override { return "BorderCollarScript"; }
    void OnTriggerEnter(orvo::Collider* other) override;
};
