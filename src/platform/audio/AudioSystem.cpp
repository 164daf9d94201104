/*
 * Owns the sound device, the device buffers made from clips and the list of bound sources. The
 * device is opened in the mode requested beforehand for the whole process; if the backend returns
 * none, the system turns silent and keeps accepting sources. Voices and buffers are plain numbers
 * with 0 for none, which lets sources take their silent path without asking for the mode.
 */
#include "platform/AudioSystem.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>

#include "platform/AudioClip.h"
#include "platform/AudioListener.h"
#include "platform/AudioSource.h"
#include "platform/Backend.h"
#include "platform/Engine.h"
#include "platform/GlobalState.h"
#include "platform/Log.h"
#include "platform/SoundDevice.h"
#include "platform/Time.h"

namespace orvo {

namespace {
AudioSystem::Mode g_requestedMode = AudioSystem::Mode::Device;
int g_loopbackRate = 44100;

// The mode asked for the next device to open; an open device keeps its own.
GlobalState::Registration resetAudioMode("Audio mode", [] {
    g_requestedMode = AudioSystem::Mode::Device;
    g_loopbackRate = 44100;
});
}  // namespace

void AudioSystem::UseLoopback(int sampleRate) {
    assert(sampleRate > 0);
    g_requestedMode = Mode::Loopback;
    g_loopbackRate = sampleRate;
}

void AudioSystem::UseDevice() { g_requestedMode = Mode::Device; }

void AudioSystem::UseSilence() { g_requestedMode = Mode::Silent; }

AudioSystem::AudioSystem() { Open(); }

AudioSystem::~AudioSystem() { Close(); }

AudioSystem* AudioSystem::Get() {
    Engine* engine = Engine::Current();
    assert(engine && "audio needs a running engine");
    return engine->GetOrCreateSystem<AudioSystem>();
}

void AudioSystem::Open() {
    // Silence on request logs no warning and leaves failure_ empty, unlike a device that failed to
    // open.
    if (g_requestedMode == Mode::Silent) {
        mode_ = Mode::Silent;
        return;
    }
    SoundMode mode = g_requestedMode == Mode::Loopback ? SoundMode::Loopback : SoundMode::Device;
    std::string failure;
    device_ = Backend::Current().OpenSoundDevice(mode, g_loopbackRate, failure);
    if (!device_) return GoSilent(failure);
    mode_ = g_requestedMode;
    sampleRate_ = device_->sampleRate();
    // No listener is counted yet, so this sets the gain to 0 until the first ListenerAdded.
    ApplyListenerGain();
}

void AudioSystem::GoSilent(const std::string& reason) {
    mode_ = Mode::Silent;
    sampleRate_ = 0;
    failure_ = reason;
    Log::Warning("{}{}; the game runs silently", kWarningPrefix, reason);
}

void AudioSystem::Close() {
    // Sources normally die with the scene first; any left lose their voice.
    for (AudioSource* s : std::vector<AudioSource*>(sources_)) s->DropVoice();
    sources_.clear();
    if (!device_) return;
    // Buffers are given back while the device still exists. An entry of 0 marks a clip the device
    // did not take, so there is nothing to destroy.
    for (auto& [id, buffer] : buffers_)
        if (buffer) device_->DestroyBuffer(buffer);
    buffers_.clear();
    device_.reset();
}

std::vector<int16_t> AudioSystem::RenderSamples(int frames) {
    if (mode_ != Mode::Loopback || frames <= 0) return {};
    return device_->Render(frames);
}

void AudioSystem::OnFrameEnd() {
    if (mode_ != Mode::Silent) return;
    // Unscaled time keeps silent playback at real speed when game time is slowed or stopped.
    float dt = Time::unscaledDeltaTime();
    for (AudioSource* s : std::vector<AudioSource*>(sources_)) s->AdvanceSilently(dt);
}

void AudioSystem::Register(AudioSource* source) { sources_.push_back(source); }

void AudioSystem::Unregister(AudioSource* source) { std::erase(sources_, source); }

void AudioSystem::ListenerAdded() {
    ++listeners_;
    ApplyListenerGain();
}

void AudioSystem::ListenerRemoved() {
    assert(listeners_ > 0);
    --listeners_;
    ApplyListenerGain();
}

void AudioSystem::ApplyListenerGain() {
    if (!device_) return;
    // Only whether a listener exists matters: two are no louder than one. When the last one
    // leaves, the gain drops to 0 but the voices are not stopped, so their play heads move on.
    device_->SetListenerGain(listeners_ > 0 ? AudioListener::volume() : 0.0f);
}

unsigned AudioSystem::CreateVoice() { return device_ ? device_->CreateVoice() : 0; }

void AudioSystem::DestroyVoice(unsigned voice) {
    if (!device_ || voice == 0) return;
    device_->DestroyVoice(voice);
}

unsigned AudioSystem::BufferFor(const AudioClip& clip) {
    if (!device_) return 0;
    // Keyed by id and not by address, because a new clip can be allocated where a freed one was
    // and would then get the wrong sound.
    if (auto it = buffers_.find(clip.id()); it != buffers_.end()) return it->second;
    unsigned buffer = device_->CreateBuffer(clip.data(), clip.channels(), clip.frequency());
    if (!buffer)
        Log::Warning("Sound clip \"{}\" could not be given to the sound device; it plays silently", clip.name());
    // A failed buffer is stored as 0 too, so the warning appears once per clip and the upload is
    // not retried. Entries stay until Close.
    buffers_.emplace(clip.id(), buffer);
    return buffer;
}

}  // namespace orvo
