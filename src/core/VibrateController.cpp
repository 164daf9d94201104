/*
 * Forwards pulse requests to the platform haptics while Vibrate is on; preparing and releasing the
 * service ignore the switch.
 */
#include "core/VibrateController.h"

#include "platform/Haptics.h"

using orvo::Haptics;

void VibrateController::Init() { Haptics::Prepare(); }

void VibrateController::ReleaseHaptics() { Haptics::Release(); }

void VibrateController::TriggerSelection() {
    if (Vibrate) Haptics::Selection();
}

void VibrateController::TriggerDefault() {
    if (Vibrate) Haptics::DefaultVibration();
}
