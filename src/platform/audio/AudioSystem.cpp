#include "platform/AudioSystem.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#if defined(__linux__)
#include <dlfcn.h>
#endif

#include "platform/AudioClip.h"
#include "platform/AudioListener.h"
#include "platform/AudioSource.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Time.h"

namespace orvo {

namespace {
AudioSystem::Mode g_requestedMode = AudioSystem::Mode::Device;
int g_loopbackRate = 44100;

#if defined(__linux__)
// ALSA prints its own errors straight to stderr (a dozen lines when there is
// no sound card). While OpenAL probes the default device they are noise: our
// one warning says what happened. Done through dlsym so that nothing links
// against ALSA.
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using AlsaSetHandler = int (*)(AlsaErrorHandler);
void QuietAlsaError(const char*, int, const char*, int, const char*, ...) {}

class AlsaQuiet {
public:
    AlsaQuiet() {
        lib_ = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
        if (lib_) set_ = reinterpret_cast<AlsaSetHandler>(dlsym(lib_, "snd_lib_error_set_handler"));
        if (set_) set_(&QuietAlsaError);
    }
    ~AlsaQuiet() {
        if (set_) set_(nullptr);
        if (lib_) dlclose(lib_);
    }
    AlsaQuiet(const AlsaQuiet&) = delete;
    AlsaQuiet& operator=(const AlsaQuiet&) = delete;

private:
    void* lib_ = nullptr;
    AlsaSetHandler set_ = nullptr;
};
#else
struct AlsaQuiet {};
#endif
}  // namespace

struct AudioSystem::Device {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    // The context that was current before ours (an engine inside an engine,
    // in tools and tests); it is made current again when ours closes.
    ALCcontext* previous = nullptr;
    LPALCRENDERSAMPLESSOFT render = nullptr;
};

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
    // OpenAL reports its own failures on stderr; the warning of GoSilent is
    // the one line the player needs. Read on the library's first call; a
    // user's own level still wins.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    switch (g_requestedMode) {
        case Mode::Device: OpenDevice(); break;
        case Mode::Loopback: OpenLoopback(g_loopbackRate); break;
        case Mode::Silent: mode_ = Mode::Silent; break;
    }
    ApplyListenerGain();
}

void AudioSystem::OpenDevice() {
    const char* drivers = std::getenv("ALSOFT_DRIVERS");
    std::string which = (drivers && *drivers) ? std::string("no output opens with ALSOFT_DRIVERS=") + drivers
                                              : std::string("the default output does not open");
    ALCdevice* device = nullptr;
    {
        AlsaQuiet quiet;
        device = alcOpenDevice(nullptr);
    }
    if (!device) return GoSilent(which);
    ALCcontext* previous = alcGetCurrentContext();
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return GoSilent("the output device refused a mixing context");
    }
    device_ = std::make_unique<Device>();
    device_->device = device;
    device_->context = context;
    device_->previous = previous;
    ALCint rate = 0;
    alcGetIntegerv(device, ALC_FREQUENCY, 1, &rate);
    sampleRate_ = rate;
    mode_ = Mode::Device;
}

void AudioSystem::OpenLoopback(int rate) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback"))
        return GoSilent("this OpenAL has no loopback device (ALC_SOFT_loopback)");
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!open || !supported || !render) return GoSilent("the loopback functions are missing");
    ALCdevice* device = open(nullptr);
    if (!device) return GoSilent("the loopback device does not open");
    if (!supported(device, rate, ALC_STEREO_SOFT, ALC_SHORT_SOFT)) {
        alcCloseDevice(device);
        return GoSilent("the loopback device cannot mix 16-bit stereo at " + std::to_string(rate) + " Hz");
    }
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                                 ALC_FREQUENCY, rate, 0};
    ALCcontext* previous = alcGetCurrentContext();
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return GoSilent("the loopback device refused a mixing context");
    }
    device_ = std::make_unique<Device>();
    device_->device = device;
    device_->context = context;
    device_->previous = previous;
    device_->render = render;
    sampleRate_ = rate;
    mode_ = Mode::Loopback;
}

void AudioSystem::GoSilent(const std::string& reason) {
    mode_ = Mode::Silent;
    sampleRate_ = 0;
    failure_ = reason;
    Log::Warning(std::string(kWarningPrefix) + reason + "; the game runs silently");
}

void AudioSystem::Close() {
    // Sources normally die with the scene first; any left lose their voice.
    for (AudioSource* s : std::vector<AudioSource*>(sources_)) s->DropVoice();
    sources_.clear();
    if (!device_) return;
    for (auto& [id, buffer] : buffers_) alDeleteBuffers(1, &buffer);
    buffers_.clear();
    if (alcGetCurrentContext() == device_->context) alcMakeContextCurrent(device_->previous);
    alcDestroyContext(device_->context);
    alcCloseDevice(device_->device);
    device_.reset();
}

std::vector<int16_t> AudioSystem::RenderSamples(int frames) {
    if (mode_ != Mode::Loopback || frames <= 0) return {};
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
    // The mixer ramps a changed gain over the whole block it is mixing; in
    // blocks the size of a real output's period, changes settle as fast as
    // they would on a device.
    for (int done = 0; done < frames;) {
        int n = std::min(kRenderBlock, frames - done);
        device_->render(device_->device, out.data() + static_cast<size_t>(done) * 2, n);
        done += n;
    }
    return out;
}

void AudioSystem::OnFrameEnd() {
    if (mode_ != Mode::Silent) return;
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
    alListenerf(AL_GAIN, listeners_ > 0 ? AudioListener::volume() : 0.0f);
}

unsigned AudioSystem::CreateVoice() {
    if (!device_) return 0;
    alGetError();
    ALuint voice = 0;
    alGenSources(1, &voice);
    if (alGetError() != AL_NO_ERROR) return 0;  // out of voices: this source stays silent
    // Sounds are heard as they are, wherever their object stands.
    alSourcei(voice, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(voice, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(voice, AL_ROLLOFF_FACTOR, 0.0f);
    return voice;
}

void AudioSystem::DestroyVoice(unsigned voice) {
    if (!device_ || voice == 0) return;
    ALuint v = voice;
    alSourceStop(v);
    alSourcei(v, AL_BUFFER, 0);
    alDeleteSources(1, &v);
}

unsigned AudioSystem::BufferFor(const AudioClip& clip) {
    if (!device_) return 0;
    if (auto it = buffers_.find(clip.id()); it != buffers_.end()) return it->second;
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    ALenum format = clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    alBufferData(buffer, format, clip.data().data(), static_cast<ALsizei>(clip.data().size() * sizeof(int16_t)),
                 clip.frequency());
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        Log::Warning("Sound clip \"" + clip.name() + "\" could not be given to the sound device; it plays silently");
        buffer = 0;
    }
    buffers_.emplace(clip.id(), buffer);
    return buffer;
}

}  // namespace orvo
