/*
 * Loads a sound table, gives each entry its own audio source on this object, then plays, pauses or
 * stops entries by name. InitAudio has to run before the named calls, since the table starts empty
 * and lookups find nothing. Those calls share one path: find the entry, log a warning if it is
 * absent, skip it if its source is gone, then act on the source.
 */
#include "core/AudioManager.h"

#include "core/AudioData.h"
#include "core/GameTools.h"
#include "platform/AudioListener.h"
#include "platform/ContentError.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Resources.h"

using namespace orvo;

void AudioManager::InitAudio() { InitAudioFrom(kAudioDataPath); }

void AudioManager::InitAudioFrom(const std::string& recordPath) {
    if (!GetComponent<AudioListener>()) gameObject()->AddComponent<AudioListener>();

    AudioData data;
    // Loading into a local first means a missing record throws while the current table and its
    // sources are still in place.
    if (!Resources::LoadRecord(recordPath, data))
        throw ContentError(recordPath, "", "missing record \"" + recordPath + "\"");

    // A second call replaces the table; the old sources must not linger.
    DestroySources();
    sounds = std::move(data.sounds);
    for (Sound& s : sounds) {
        AudioSource* source = gameObject()->AddComponent<AudioSource>();
        s.source = source;
        source->set_clip(s.clip);
        source->set_loop(s.loop);
        source->set_playOnAwake(false);
        source->set_outputAudioMixerGroup(mixerGroup);
    }
}

void AudioManager::DestroySources() {
    for (Sound& s : sounds)
        if (s.source) {
            s.source->Stop();
            Object::Destroy(s.source.get());
        }
}

Sound* AudioManager::Find(const std::string& name) {
    for (Sound& s : sounds)
        if (s.name == name) return &s;
    return nullptr;
}

void AudioManager::LogNotFound(const std::string& name) { Log::Warning("Sound: {} not found!", name); }

void AudioManager::Vary(Sound& s) {
    // The variance is the full width of the spread: 0.1 draws from -0.05 to 0.05, so a volume of
    // 0.75 lands between about 0.7125 and 0.7875.
    float a = Random::Range(-s.volumeVariance / 2.0f, s.volumeVariance / 2.0f);
    s.source->set_volume(s.volume * (1.0f + a));
    float b = Random::Range(-s.pitchVariance / 2.0f, s.pitchVariance / 2.0f);
    s.source->set_pitch(s.pitch * (1.0f + b));
}

void AudioManager::Play(const std::string& sound) {
    // Checked before the lookup, so an unknown name is not logged while the sound switch is off.
    if (!GameTools::IsSound()) return;
    Sound* s = Find(sound);
    if (!s) {
        LogNotFound(sound);
        return;
    }
    if (!s->source) return;  // its source was destroyed from outside
    Vary(*s);
    s->source->Play();
}

void AudioManager::Pause(const std::string& sound) {
    Sound* s = Find(sound);
    if (!s) {
        LogNotFound(sound);
        return;
    }
    if (!s->source) return;
    Vary(*s);
    s->source->Pause();
}

void AudioManager::Stop(const std::string& sound) {
    Sound* s = Find(sound);
    if (!s) {
        LogNotFound(sound);
        return;
    }
    if (s->source) s->source->Stop();
}

void AudioManager::SetSound(bool mute) {
    if (mute && GameTools::IsSound()) Play("BG");
    else Pause("BG");
}
