#pragma once
// The host without devices: no window, no GL, no sound card, no rumble, no
// browser. Files, HTTP, threads and the frame loop are real, so a headless
// build plays the whole game, replays scripts and fetches its remote
// configuration. The desktop backend builds on it and adds the devices.
#include "platform/Backend.h"

namespace orvo {

class HeadlessBackend : public Backend {
public:
    const char* name() const override { return "headless"; }

    std::unique_ptr<HostWindow> OpenWindow(const HostWindowSettings& settings, std::string& error) override;
    bool displayUp() const override { return false; }

    // Silent: the audio system then runs the sources' play heads on by the
    // frame time, as a muted device would.
    std::unique_ptr<SoundDevice> OpenSoundDevice(SoundMode mode, int loopbackRate, std::string& failure) override;

    bool PrepareHaptics(std::string& why) override { return false; }
    void ReleaseHaptics() override {}
    void Rumble(float strength, unsigned milliseconds) override {}

    // The host does not say: the environment (LC_ALL, LC_MESSAGES, LANG) is read next.
    bool PreferredLocale(std::string& language, std::string& country) override { return false; }
    bool OpenURL(const std::string& url, std::string& error) override;

    // $XDG_DATA_HOME/orvo-football, else $HOME/.local/share/orvo-football,
    // else "orvo-football" in the working folder.
    std::string DefaultDataPath() const override;
    // A committed write is on disk once the file system has it.
    void MakeDurable(const std::string& file) override {}

    HttpResponse Get(const HttpRequest& request) override;
    std::thread StartThread(std::function<void()> work) override;
    void RunFrames(const std::function<bool()>& frame) override;

    static constexpr const char* kNotAvailable = "not available in the headless backend";
};

}  // namespace orvo
