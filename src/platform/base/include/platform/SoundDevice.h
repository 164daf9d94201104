#pragma once
// The host's sound device as the audio room drives it (Backend::
// OpenSoundDevice): voices that play buffers of 16-bit samples with gain,
// pitch and looping, one listener gain, and for a loopback device the mix
// rendered on request. Voice and buffer ids are never 0; 0 means "none".
#include <cstdint>
#include <vector>

namespace orvo {

class SoundDevice {
public:
    virtual ~SoundDevice() = default;

    // Frames per second of the mix.
    virtual int sampleRate() const = 0;
    virtual void SetListenerGain(float gain) = 0;

    // 0 when the device has no voice left (that sound stays silent).
    virtual unsigned CreateVoice() = 0;
    virtual void DestroyVoice(unsigned voice) = 0;
    // Interleaved samples; 0 when the device refuses them.
    virtual unsigned CreateBuffer(const std::vector<int16_t>& samples, int channels, int sampleRate) = 0;
    virtual void DestroyBuffer(unsigned buffer) = 0;

    virtual void SetBuffer(unsigned voice, unsigned buffer) = 0;
    virtual void SetLooping(unsigned voice, bool loop) = 0;
    virtual void SetGain(unsigned voice, float gain) = 0;
    virtual void SetPitch(unsigned voice, float pitch) = 0;
    // Play starts from where the voice stands (Rewind first for the start).
    virtual void Play(unsigned voice) = 0;
    virtual void Pause(unsigned voice) = 0;
    virtual void Rewind(unsigned voice) = 0;
    virtual bool IsPlaying(unsigned voice) const = 0;
    virtual bool IsPaused(unsigned voice) const = 0;
    // Seconds into the voice's buffer.
    virtual float Offset(unsigned voice) const = 0;

    // Loopback only: mixes the next `frames` frames, interleaved stereo.
    virtual std::vector<int16_t> Render(int frames) = 0;
};

}  // namespace orvo
