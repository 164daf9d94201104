/*
 * Counts active listeners in the audio system and holds the master volume. The system pointer
 * doubles as the mark that this listener is counted, so deactivation followed by destruction takes
 * it off only once.
 */
#include "platform/AudioListener.h"

#include <algorithm>
#include <cmath>

#include "platform/AudioSystem.h"
#include "platform/ComponentRegistry.h"
#include "platform/Engine.h"

namespace orvo {

ORVO_REGISTER_COMPONENT(AudioListener)

namespace {
float g_volume = 1.0f;
}

AudioListener::AudioListener() = default;

AudioListener::~AudioListener() { Unhear(); }

void AudioListener::OnOwnerActivated() {
    if (system_) return;
    system_ = AudioSystem::Get();
    system_->ListenerAdded();
}

void AudioListener::OnOwnerDeactivated() { Unhear(); }

void AudioListener::Unhear() {
    if (!system_) return;
    system_->ListenerRemoved();
    system_ = nullptr;
}

float AudioListener::volume() { return g_volume; }

void AudioListener::set_volume(float value) {
    // NaN would pass through std::clamp unchanged, so it becomes full volume first; 1.5 becomes 1.
    g_volume = std::clamp(std::isnan(value) ? 1.0f : value, 0.0f, 1.0f);
    // Without an engine or audio system the value waits in g_volume until a gain is next applied.
    if (Engine* engine = Engine::Current())
        if (AudioSystem* system = engine->FindSystem<AudioSystem>()) system->ApplyListenerGain();
}

}  // namespace orvo
