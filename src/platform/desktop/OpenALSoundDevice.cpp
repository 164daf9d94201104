/*
 * Plays sound through OpenAL, either on an output device or on a loopback device whose mix the
 * caller pulls with Render. Both ways of opening end with a device, a context made current and a
 * note of the context that was current before, all kept in Native until the destructor. Voices and
 * buffers are OpenAL's own source and buffer names, with 0 for none. The voice and buffer calls
 * act on whichever context is current, so ours has to be current when they are made.
 */
#include "platform/OpenALSoundDevice.h"

#include <algorithm>
#include <cstdlib>

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#if defined(__linux__)
#include <dlfcn.h>
#endif

namespace orvo {

namespace {
#if defined(__linux__)
// ALSA prints its own errors straight to stderr (a dozen lines when there is
// no sound card). While OpenAL probes the default device they are noise: our
// one warning says what happened. Done through dlsym so that nothing links
// against ALSA.
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using AlsaSetHandler = int (*)(AlsaErrorHandler);
// The empty body drops each message that ALSA would otherwise print.
void QuietAlsaError(const char*, int, const char*, int, const char*, ...) {}

// Silences ALSA for as long as the object lives. If the library or the function is not found, set_
// stays null and ALSA keeps the handler it has.
class AlsaQuiet {
public:
    AlsaQuiet() {
        lib_ = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
        if (lib_) set_ = reinterpret_cast<AlsaSetHandler>(dlsym(lib_, "snd_lib_error_set_handler"));
        if (set_) set_(&QuietAlsaError);
    }
    ~AlsaQuiet() {
        // Null gives ALSA its default handler back. This has to happen before dlclose, which may
        // unload the code that set_ points to.
        if (set_) set_(nullptr);
        if (lib_) dlclose(lib_);
    }
    // A copy would reset the handler and close the library a second time.
    AlsaQuiet(const AlsaQuiet&) = delete;
    AlsaQuiet& operator=(const AlsaQuiet&) = delete;

private:
    void* lib_ = nullptr;
    AlsaSetHandler set_ = nullptr;
};
#else
// On other systems an empty type lets OpenOutput declare its quiet object without a platform
// check.
struct AlsaQuiet {};
#endif
}  // namespace

struct OpenALSoundDevice::Native {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    // The context that was current before ours (an engine inside an engine,
    // in tools and tests); it is made current again when ours closes.
    ALCcontext* previous = nullptr;
    // Null for an output device, which is how Render knows there is no mix to fetch.
    LPALCRENDERSAMPLESSOFT render = nullptr;
};

OpenALSoundDevice::OpenALSoundDevice(std::unique_ptr<Native> native, int sampleRate)
    : native_(std::move(native)), sampleRate_(sampleRate) {}

std::unique_ptr<OpenALSoundDevice> OpenALSoundDevice::Open(SoundMode mode, int loopbackRate, std::string& failure) {
    // OpenAL reports its own failures on stderr; the audio system's warning
    // is the one line the player needs. Read on the library's first call; a
    // user's own level still wins.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    switch (mode) {
        case SoundMode::Device: return OpenOutput(failure);
        case SoundMode::Loopback: return OpenLoopback(loopbackRate, failure);
        // Silence needs no device: the result is null but failure is left untouched, so null alone
        // does not mean an error.
        case SoundMode::Silent: break;
    }
    return nullptr;
}

std::unique_ptr<OpenALSoundDevice> OpenALSoundDevice::OpenOutput(std::string& failure) {
    const char* drivers = std::getenv("ALSOFT_DRIVERS");
    // An ALSOFT_DRIVERS that is set but empty counts as unset, so the message names the variable
    // only when it holds a choice.
    std::string which = (drivers && *drivers) ? std::string("no output opens with ALSOFT_DRIVERS=") + drivers
                                              : std::string("the default output does not open");
    ALCdevice* device = nullptr;
    {
        // The inner block ends the silence right after the open, so ALSA's errors from later calls
        // are printed again.
        AlsaQuiet quiet;
        device = alcOpenDevice(nullptr);
    }
    if (!device) {
        failure = which;
        return nullptr;
    }
    // Read before ours is made current; afterwards this call would return our own context.
    ALCcontext* previous = alcGetCurrentContext();
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        // The context may exist and still not become current. It is destroyed before the device it
        // belongs to.
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        failure = "the output device refused a mixing context";
        return nullptr;
    }
    auto native = std::make_unique<Native>();
    native->device = device;
    native->context = context;
    native->previous = previous;
    // No rate was asked for, so the device chose one; the rate kept is the one it reports.
    ALCint rate = 0;
    alcGetIntegerv(device, ALC_FREQUENCY, 1, &rate);
    return std::unique_ptr<OpenALSoundDevice>(new OpenALSoundDevice(std::move(native), rate));
}

std::unique_ptr<OpenALSoundDevice> OpenALSoundDevice::OpenLoopback(int rate, std::string& failure) {
    // The lambda returns a null pointer constant that converts to an empty unique_ptr, so each
    // refusal fits in one return statement.
    auto fail = [&failure](std::string why) {
        failure = std::move(why);
        return nullptr;
    };
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback"))
        return fail("this OpenAL has no loopback device (ALC_SOFT_loopback)");
    // These functions belong to an extension, so they are looked up at run time; the null device
    // asks the library itself, as none is open yet.
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!open || !supported || !render) return fail("the loopback functions are missing");
    ALCdevice* device = open(nullptr);
    if (!device) return fail("the loopback device does not open");
    if (!supported(device, rate, ALC_STEREO_SOFT, ALC_SHORT_SOFT)) {
        alcCloseDevice(device);
        return fail("the loopback device cannot mix 16-bit stereo at " + std::to_string(rate) + " Hz");
    }
    // Render relies on this format: 16-bit stereo is two int16_t for each frame. OpenAL reads the
    // list as pairs of name and value up to the closing 0.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                                 ALC_FREQUENCY, rate, 0};
    ALCcontext* previous = alcGetCurrentContext();
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return fail("the loopback device refused a mixing context");
    }
    auto native = std::make_unique<Native>();
    native->device = device;
    native->context = context;
    native->previous = previous;
    native->render = render;
    return std::unique_ptr<OpenALSoundDevice>(new OpenALSoundDevice(std::move(native), rate));
}

OpenALSoundDevice::~OpenALSoundDevice() {
    // The earlier context comes back only if ours is still current; one that another owner has
    // made current since is left in place. As previous is a plain handle, nested devices have to
    // close innermost first.
    if (alcGetCurrentContext() == native_->context) alcMakeContextCurrent(native_->previous);
    alcDestroyContext(native_->context);
    alcCloseDevice(native_->device);
}

void OpenALSoundDevice::SetListenerGain(float gain) { alListenerf(AL_GAIN, gain); }

unsigned OpenALSoundDevice::CreateVoice() {
    // OpenAL keeps an error until it is read. Clearing an old one makes the check below speak for
    // alGenSources alone.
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

void OpenALSoundDevice::DestroyVoice(unsigned voice) {
    // CreateVoice returns 0 when it fails, so its result can be passed here unchecked.
    if (voice == 0) return;
    ALuint v = voice;
    alSourceStop(v);
    alSourcei(v, AL_BUFFER, 0);
    alDeleteSources(1, &v);
}

unsigned OpenALSoundDevice::CreateBuffer(const std::vector<int16_t>& samples, int channels, int sampleRate) {
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    // Any channel count other than 2 is taken as mono. The size goes over in bytes: 1000 samples
    // are 2000 bytes, or 500 frames in stereo.
    ALenum format = channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    alBufferData(buffer, format, samples.data(), static_cast<ALsizei>(samples.size() * sizeof(int16_t)), sampleRate);
    // One check covers both the new name and the upload. If no name was made, buffer is still 0,
    // which alDeleteBuffers ignores.
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    return buffer;
}

// OpenAL refuses to delete a buffer that is still attached to a source, so voices using it must be
// destroyed or given another buffer first.
void OpenALSoundDevice::DestroyBuffer(unsigned buffer) {
    ALuint b = buffer;
    alDeleteBuffers(1, &b);
}

void OpenALSoundDevice::SetBuffer(unsigned voice, unsigned buffer) {
    // Buffer 0 detaches the current one. OpenAL rejects the change while the voice is playing or
    // paused.
    alSourcei(voice, AL_BUFFER, static_cast<ALint>(buffer));
}

void OpenALSoundDevice::SetLooping(unsigned voice, bool loop) { alSourcei(voice, AL_LOOPING, loop ? AL_TRUE : AL_FALSE); }

void OpenALSoundDevice::SetGain(unsigned voice, float gain) { alSourcef(voice, AL_GAIN, gain); }

void OpenALSoundDevice::SetPitch(unsigned voice, float pitch) { alSourcef(voice, AL_PITCH, pitch); }

void OpenALSoundDevice::Play(unsigned voice) { alSourcePlay(voice); }

void OpenALSoundDevice::Pause(unsigned voice) { alSourcePause(voice); }

void OpenALSoundDevice::Rewind(unsigned voice) { alSourceRewind(voice); }

bool OpenALSoundDevice::IsPlaying(unsigned voice) const {
    // A failed query leaves s as it is, so an invalid voice counts as not playing.
    ALint s = AL_INITIAL;
    alGetSourcei(voice, AL_SOURCE_STATE, &s);
    return s == AL_PLAYING;
}

bool OpenALSoundDevice::IsPaused(unsigned voice) const {
    ALint s = AL_INITIAL;
    alGetSourcei(voice, AL_SOURCE_STATE, &s);
    return s == AL_PAUSED;
}

float OpenALSoundDevice::Offset(unsigned voice) const {
    ALfloat seconds = 0.0f;
    alGetSourcef(voice, AL_SEC_OFFSET, &seconds);
    return seconds;
}

std::vector<int16_t> OpenALSoundDevice::Render(int frames) {
    // An output device, or a frame count of zero or less, gives an empty result.
    if (!native_->render || frames <= 0) return {};
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
    // The mixer ramps a changed gain over the whole block it is mixing; in
    // blocks the size of a real output's period, changes settle as fast as
    // they would on a device.
    for (int done = 0; done < frames;) {
        // The last block may be short: 600 frames are mixed as 256, 256 and 88, written from
        // sample 0, 512 and 1024 of out.
        int n = std::min(kRenderBlock, frames - done);
        native_->render(native_->device, out.data() + static_cast<size_t>(done) * 2, n);
        done += n;
    }
    return out;
}

}  // namespace orvo
