#pragma once
// The sound device of one engine, opened through the backend when the first
// audio component appears (Engine::GetOrCreateSystem). Three ways to run:
// - Device: the system's sound output (honours a user's ALSOFT_DRIVERS,
//   else OpenAL's default device);
// - Loopback: no output; the mix is rendered on request by RenderSamples(),
//   deterministically, for tests and offline checks;
// - Silent: no device could be opened. One warning is logged and the game
//   carries on; sources still keep their state.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/EngineSystem.h"

namespace orvo {

class AudioClip;
class AudioSource;
class SoundDevice;

class AudioSystem : public EngineSystem {
public:
    enum class Mode { Device, Loopback, Silent };

    // Process-wide choice for systems created after the call.
    // UseLoopback renders stereo 16-bit at `sampleRate` frames per second.
    static void UseLoopback(int sampleRate);
    static void UseDevice();
    // Opens no device at all (a run that must stay quiet).
    static void UseSilence();

    AudioSystem();
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The current engine's system, created on first use.
    static AudioSystem* Get();

    Mode mode() const { return mode_; }
    // Frames per second of the mix (0 when silent).
    int sampleRate() const { return sampleRate_; }
    // Why the device is silent ("" otherwise).
    const std::string& failure() const { return failure_; }

    // Loopback only: mixes the next `frames` sample frames and returns them
    // interleaved stereo (left, right, ...). Empty in the other modes.
    std::vector<int16_t> RenderSamples(int frames);

    // Silent mode moves the sources' play heads on by the frame time.
    void OnFrameEnd() override;

    static constexpr const char* kWarningPrefix = "Sound device unavailable: ";
    // Frames mixed per step of RenderSamples.
    static constexpr int kRenderBlock = 256;

private:
    friend class AudioSource;
    friend class AudioListener;

    void Open();
    void GoSilent(const std::string& reason);
    void Close();

    // Sources and listeners announce themselves.
    void Register(AudioSource* source);
    void Unregister(AudioSource* source);
    void ListenerAdded();
    void ListenerRemoved();
    void ApplyListenerGain();

    // Device voices (0 when silent) and the device buffer of a clip.
    unsigned CreateVoice();
    void DestroyVoice(unsigned voice);
    unsigned BufferFor(const AudioClip& clip);

    Mode mode_ = Mode::Silent;
    int sampleRate_ = 0;
    std::string failure_;
    std::unique_ptr<SoundDevice> device_;  // null when silent
    std::vector<AudioSource*> sources_;
    std::map<uint64_t, unsigned> buffers_;
    int listeners_ = 0;
};

}  // namespace orvo
