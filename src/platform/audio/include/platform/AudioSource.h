#pragma once
// Plays one clip at a time, without position (every source is heard at
// full level wherever it is). Works the same with or without a sound
// device: without one, the play head is advanced by the frame time, so
// isPlaying() and time() still tell the truth about what would be heard.
#include <memory>

#include "platform/Component.h"

namespace orvo {

class AudioClip;
class AudioMixerGroup;
class AudioSystem;
class SoundDevice;

class AudioSource : public Component {
public:
    AudioSource();
    ~AudioSource() override;
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;

    const char* TypeName() const override { return "AudioSource"; }
    // Settings: "clip" (resource path), "loop", "volume", "pitch", "playOnAwake".
    void Load(const ComponentReader& reader) override;

    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
    // Changing the clip stops the source.
    void set_clip(std::shared_ptr<const AudioClip> clip);
    bool loop() const { return loop_; }
    void set_loop(bool value);
    // 0..1; values outside are clamped.
    float volume() const { return volume_; }
    void set_volume(float value);
    // Playback speed and pitch factor; clamped to [kMinPitch, kMaxPitch].
    float pitch() const { return pitch_; }
    void set_pitch(float value);
    // Plays the clip when the object becomes active (default on).
    bool playOnAwake() const { return playOnAwake_; }
    void set_playOnAwake(bool value) { playOnAwake_ = value; }
    const std::shared_ptr<AudioMixerGroup>& outputAudioMixerGroup() const { return group_; }
    void set_outputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> group) { group_ = std::move(group); }

    // Plays from the start, also when already playing or paused (one voice
    // per source). Nothing happens without a clip.
    void Play();
    // Holds the play head; UnPause() continues from there.
    void Pause();
    void UnPause();
    // Stops and rewinds.
    void Stop();

    bool isPlaying() const;
    bool isPaused() const;
    // Play head in seconds of the clip.
    float time() const;

    static constexpr float kMinPitch = 0.01f;
    static constexpr float kMaxPitch = 3.0f;

private:
    friend class AudioSystem;
    enum class State { Stopped, Playing, Paused };

    void OnOwnerActivated() override;
    void OnOwnerDeactivated() override;
    void Bind();
    void ApplyAll();
    // Silent mode: moves the play head on by `seconds` of real time.
    void AdvanceSilently(float seconds);
    // The device is closing: forget its voice.
    void DropVoice();
    State DeviceState() const;
    SoundDevice& device() const;  // only while voice_ != 0

    AudioSystem* system_ = nullptr;  // set by Bind
    unsigned voice_ = 0;  // device source name; 0 when silent
    std::shared_ptr<const AudioClip> clip_;
    std::shared_ptr<AudioMixerGroup> group_;
    bool loop_ = false;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool playOnAwake_ = true;
    State state_ = State::Stopped;  // silent mode's state
    float silentTime_ = 0.0f;
};

}  // namespace orvo
