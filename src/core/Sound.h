#pragma once
// One entry of the sound table: a named clip with its base volume and
// pitch, the random spread applied on every play, and (at run time) the
// audio source that plays it.
#include <memory>
#include <string>

#include "platform/AudioClip.h"
#include "platform/AudioMixerGroup.h"
#include "platform/AudioSource.h"
#include "platform/RecordReader.h"
#include "platform/Ref.h"

class Sound {
public:
    std::string name;
    std::shared_ptr<const orvo::AudioClip> clip;
    float volume = 0.75f;
    float volumeVariance = 0.1f;
    float pitch = 1.0f;
    float pitchVariance = 0.1f;
    bool loop = false;
    std::shared_ptr<orvo::AudioMixerGroup> mixerGroup;
    // Created by AudioManager::InitAudio; not part of the stored table.
    orvo::Ref<orvo::AudioSource> source;

    // "clip" is a resource path of a sound file under content/ ("Sounds/Goal").
    void ReadRecord(const orvo::RecordReader& reader);
};
