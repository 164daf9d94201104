#pragma once
// A coin or key pickup: spins while placed and is collected (once) when
// the ball touches it. The pool creates it and sets its kind; the level
// close hands it back.
#include "level/PropType.h"
#include "platform/Behaviour.h"

class PropScript : public orvo::Behaviour {
public:
    const char* TypeName() const override { return "PropScript"; }

    // Degrees per second about the pickup's own up axis.
    static constexpr float kSpinSpeed = 20.0f;

    PropType _PropType = PropType::Coin;

    void Init(PropType type);
    void Show();
    void Function();
    void Recycle();

    bool isPlaying() const { return isplay; }

    void Update() override;
    void OnTriggerEnter(orvo::Collider* other) override;

private:
    bool isplay = false;
};
