#pragma once
// The boot splash: pulses its emblem twice (four 0.8 s scale tweens), then
// opens the start screen and, on every launch but the first, asks for an
// interstitial advert.
#include "core/UIBase.h"

namespace orvo {
class Transform;
}

class BootScreenUI : public UIBase {
public:
    const char* TypeName() const override { return "BootScreenUI"; }

    static constexpr float kPulseSeconds = 0.8f;
    static constexpr float kPulseScale = 1.2f;

    void Init() override;
    void Open() override;
    void Close() override;
    void PlayOpenAds();

    orvo::Transform* emblem() const { return TRM; }

private:
    orvo::Transform* TRM = nullptr;
};
