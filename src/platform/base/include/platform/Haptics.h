#pragma once
// The phone's vibration motor, served on the desktop by SDL's haptic rumble
// (a game pad or other device with a rumble motor). Without such a device
// every call is a no-op apart from counting the pulse, so the game can be
// tested for when it asks to vibrate.
namespace orvo {

class Haptics {
public:
    // Opens the first rumble device (starting SDL's haptic subsystem on
    // first use). Safe to call again; pulses prepare on their own.
    static void Prepare();
    // Closes the device and the subsystem; the next pulse prepares again.
    static void Release();
    // A short, light tick (a selection changed).
    static void Selection();
    // The device's default vibration, a longer strong buzz.
    static void DefaultVibration();

    static bool hasDevice();
    // Pulses asked for since the start (or the last reset), with or without a device.
    static int pulseCount();
    static void ResetCountForTesting();

private:
    static void Pulse(float strength, unsigned milliseconds);
};

}  // namespace orvo
