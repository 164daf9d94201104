#pragma once
// The haptics switch: two kinds of pulse, both silent while Vibrate is off.
#include "core/Single.h"

class VibrateController : public Brantel::Single<VibrateController> {
public:
    bool Vibrate = true;

    // Prepares the haptics service (phones need it before the first pulse).
    void Init();
    void SetVibrate(bool IsOpen) { Vibrate = IsOpen; }
    // The counterpart of Init.
    void ReleaseHaptics();
    // One light selection pulse.
    void TriggerSelection();
    // The device's default vibration.
    virtual void TriggerDefault();

protected:
    friend class Brantel::Single<VibrateController>;
    VibrateController() = default;
};
