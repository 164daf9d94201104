#pragma once
// The desktop's sound device on OpenAL Soft: the system's output (honours a
// user's ALSOFT_DRIVERS, else OpenAL's default device) or a loopback device
// (ALC_SOFT_loopback) whose mix is rendered on request, deterministically,
// even where no output opens.
#include <memory>
#include <string>

#include "platform/Backend.h"
#include "platform/SoundDevice.h"

namespace orvo {

class OpenALSoundDevice : public SoundDevice {
public:
    // Null with `failure` set when the device for `mode` does not open.
    static std::unique_ptr<OpenALSoundDevice> Open(SoundMode mode, int loopbackRate, std::string& failure);
    ~OpenALSoundDevice() override;
    OpenALSoundDevice(const OpenALSoundDevice&) = delete;
    OpenALSoundDevice& operator=(const OpenALSoundDevice&) = delete;

    int sampleRate() const override { return sampleRate_; }
    void SetListenerGain(float gain) override;

    unsigned CreateVoice() override;
    void DestroyVoice(unsigned voice) override;
    unsigned CreateBuffer(const std::vector<int16_t>& samples, int channels, int sampleRate) override;
    void DestroyBuffer(unsigned buffer) override;

    void SetBuffer(unsigned voice, unsigned buffer) override;
    void SetLooping(unsigned voice, bool loop) override;
    void SetGain(unsigned voice, float gain) override;
    void SetPitch(unsigned voice, float pitch) override;
    void Play(unsigned voice) override;
    void Pause(unsigned voice) override;
    void Rewind(unsigned voice) override;
    bool IsPlaying(unsigned voice) const override;
    bool IsPaused(unsigned voice) const override;
    float Offset(unsigned voice) const override;

    std::vector<int16_t> Render(int frames) override;

    // Frames mixed per step of Render.
    static constexpr int kRenderBlock = 256;

private:
    struct Native;
    explicit OpenALSoundDevice(std::unique_ptr<Native> native, int sampleRate);
    static std::unique_ptr<OpenALSoundDevice> OpenOutput(std::string& failure);
    static std::unique_ptr<OpenALSoundDevice> OpenLoopback(int rate, std::string& failure);

    std::unique_ptr<Native> native_;
    int sampleRate_ = 0;
};

}  // namespace orvo
