#pragma once
// Sits on an object of the first scene: builds the game, then opens the
// boot screen.
#include "platform/Behaviour.h"

class Entry : public orvo::Behaviour {
public:
    const char* TypeName() const override { return "Entry"; }
    void Awake() override;
    void Init();
    void Show();
};
