/*
 * Plays a clip through one device voice, or keeps a play head of its own when there is none. Bind
 * joins the audio system and pushes the stored settings; from then on the setters store a value
 * and forward it if a voice exists. With a voice, state and time are read back from the device.
 * With voice 0, state_ and silentTime_ give the answers and AdvanceSilently moves them.
 */
#include "platform/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/AudioClip.h"
#include "platform/AudioSystem.h"
#include "platform/ComponentReader.h"
#include "platform/ComponentRegistry.h"
#include "platform/SoundDevice.h"

namespace orvo {

ORVO_REGISTER_COMPONENT(AudioSource)

AudioSource::AudioSource() = default;

AudioSource::~AudioSource() {
    if (!system_) return;
    system_->DestroyVoice(voice_);
    system_->Unregister(this);
}

void AudioSource::Load(const ComponentReader& reader) {
    if (reader.Has("clip")) {
        RecordReader at = reader.Child("clip");
        std::string path;
        at.ReadValue(path);
        auto loaded = AudioClip::Load(path);
        if (!loaded) at.Fail("no sound file \"" + path + "\" (.wav or .ogg) under the content folder");
        set_clip(std::move(loaded));
    }
    // These three go through locals so that the setters can clamp them and pass them on to a
    // voice; playOnAwake_ needs neither and is read directly.
    bool loop = loop_;
    float volume = volume_, pitch = pitch_;
    reader.Read("loop", loop);
    reader.Read("volume", volume);
    reader.Read("pitch", pitch);
    reader.Read("playOnAwake", playOnAwake_);
    set_loop(loop);
    set_volume(volume);
    set_pitch(pitch);
}

// The device voice is taken when the source first becomes active or plays,
// not on construction: template checks build components that never join a
// scene, and those must not open a sound device.
void AudioSource::Bind() {
    // The test is on system_ because voice_ stays 0 in silent mode, where testing it would
    // register the source again on each Play.
    if (system_) return;
    system_ = AudioSystem::Get();
    system_->Register(this);
    voice_ = system_->CreateVoice();
    ApplyAll();
}

void AudioSource::ApplyAll() {
    if (!voice_) return;
    device().SetBuffer(voice_, clip_ ? system_->BufferFor(*clip_) : 0);
    device().SetLooping(voice_, loop_);
    device().SetGain(voice_, volume_);
    device().SetPitch(voice_, pitch_);
}

void AudioSource::OnOwnerActivated() {
    Bind();
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnOwnerDeactivated() { Stop(); }

void AudioSource::set_clip(std::shared_ptr<const AudioClip> clip) {
    // Stopping comes before the swap: OpenAL rejects a new buffer on a playing or paused source.
    // It also puts the silent play head back to 0 for the new clip.
    Stop();
    clip_ = std::move(clip);
    if (voice_) device().SetBuffer(voice_, clip_ ? system_->BufferFor(*clip_) : 0);
}

void AudioSource::set_loop(bool value) {
    loop_ = value;
    if (voice_) device().SetLooping(voice_, loop_);
}

void AudioSource::set_volume(float value) {
    volume_ = std::clamp(std::isnan(value) ? 0.0f : value, 0.0f, 1.0f);
    if (voice_) device().SetGain(voice_, volume_);
}

void AudioSource::set_pitch(float value) {
    // NaN falls back to normal speed. A pitch of 0 is raised to kMinPitch, so a playing clip
    // always moves towards its end.
    pitch_ = std::clamp(std::isnan(value) ? 1.0f : value, kMinPitch, kMaxPitch);
    if (voice_) device().SetPitch(voice_, pitch_);
}

void AudioSource::Play() {
    if (!clip_) return;
    Bind();
    silentTime_ = 0.0f;
    state_ = State::Playing;
    if (voice_) {
        // Rewinding first makes a playing or paused source start over.
        device().Rewind(voice_);
        device().Play(voice_);
    }
}

void AudioSource::Pause() {
    // The state changes only from playing, so pausing a stopped source does not make it resumable.
    if (isPlaying()) state_ = State::Paused;
    if (voice_) device().Pause(voice_);
}

void AudioSource::UnPause() {
    // Without this test a stopped source would start playing here.
    if (!isPaused()) return;
    state_ = State::Playing;
    if (voice_) device().Play(voice_);
}

void AudioSource::Stop() {
    state_ = State::Stopped;
    silentTime_ = 0.0f;
    if (voice_) device().Rewind(voice_);
}

AudioSource::State AudioSource::DeviceState() const {
    if (device().IsPlaying(voice_)) return State::Playing;
    if (device().IsPaused(voice_)) return State::Paused;
    return State::Stopped;
}

// state_ is not updated when a voice reaches the end of its clip, so it counts only while there is
// no voice.
bool AudioSource::isPlaying() const { return (voice_ ? DeviceState() : state_) == State::Playing; }

bool AudioSource::isPaused() const { return (voice_ ? DeviceState() : state_) == State::Paused; }

float AudioSource::time() const {
    if (!voice_) return silentTime_;
    return device().Offset(voice_);
}

void AudioSource::AdvanceSilently(float seconds) {
    if (voice_ || state_ != State::Playing || !clip_) return;
    float length = clip_->length();
    // With a 2 s clip at pitch 1.5, a head at 1.9 and a frame of 0.1 s reach 2.05. A looping
    // source goes on at 0.05, another stops at 0. fmod also copes with a frame longer than several
    // rounds, and the length test keeps an empty clip from dividing by zero.
    silentTime_ += seconds * pitch_;
    if (silentTime_ < length) return;
    if (loop_ && length > 0.0f) silentTime_ = std::fmod(silentTime_, length);
    else Stop();
}

SoundDevice& AudioSource::device() const { return *system_->device_; }

// Clearing both makes the destructor leave the closing system alone and lets a later Play bind
// afresh.
void AudioSource::DropVoice() {
    voice_ = 0;
    system_ = nullptr;
}

}  // namespace orvo
