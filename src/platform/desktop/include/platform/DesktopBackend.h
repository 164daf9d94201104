#pragma once
// The desktop host: the headless host's files, HTTP, threads and frame loop,
// plus the devices of a desktop machine. SDL2 gives the window with its GL
// context (drawn by the engine's renderer), mouse and touch events, the
// preferred locale, the browser and rumble; OpenAL Soft the sound (the
// system's output, or a loopback mix for tests).
#include "platform/HeadlessBackend.h"

namespace orvo {

class DesktopBackend : public HeadlessBackend {
public:
    DesktopBackend() = default;
    ~DesktopBackend() override;
    DesktopBackend(const DesktopBackend&) = delete;
    DesktopBackend& operator=(const DesktopBackend&) = delete;

    const char* name() const override { return "desktop"; }

    std::unique_ptr<HostWindow> OpenWindow(const HostWindowSettings& settings, std::string& error) override;
    // A window the player can see: SDL's video runs on a real driver (not
    // "offscreen" or "dummy").
    bool displayUp() const override;

    std::unique_ptr<SoundDevice> OpenSoundDevice(SoundMode mode, int loopbackRate, std::string& failure) override;

    // The first device with a rumble motor (a game pad, say).
    bool PrepareHaptics(std::string& why) override;
    void ReleaseHaptics() override;
    void Rumble(float strength, unsigned milliseconds) override;

    bool PreferredLocale(std::string& language, std::string& country) override;
    bool OpenURL(const std::string& url, std::string& error) override;

private:
    void* rumble_ = nullptr;  // SDL_Haptic
};

}  // namespace orvo
