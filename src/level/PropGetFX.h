#pragma once
// The short burst shown where a pickup was collected; goes back to the
// pool two seconds after it was shown (it stays active, its particles
// simply finish).
#include "platform/Behaviour.h"
#include "platform/Vector3.h"

namespace orvo {
class ParticleSystem;
}

class PropGetFX : public orvo::Behaviour {
public:
    const char* TypeName() const override { return "PropGetFX"; }

    static constexpr float kRecycleDelay = 2.0f;

    orvo::ParticleSystem* FX = nullptr;

    void Init();
    void Show(const orvo::Vector3& v3);
    void Recycle();
};
