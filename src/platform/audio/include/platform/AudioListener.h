#pragma once
// The ears of the scene: the mix is heard only while at least one listener
// exists. volume() is the master level of everything heard.
#include "platform/Component.h"

namespace orvo {

class AudioSystem;

class AudioListener : public Component {
public:
    AudioListener();
    ~AudioListener() override;
    AudioListener(const AudioListener&) = delete;
    AudioListener& operator=(const AudioListener&) = delete;

    const char* TypeName() const override { return "AudioListener"; }

    // Master level 0..1 (clamped), for the whole process.
    static float volume();
    static void set_volume(float value);

private:
    void OnOwnerActivated() override;
    void OnOwnerDeactivated() override;
    void Unhear();

    AudioSystem* system_ = nullptr;  // while this listener counts
};

}  // namespace orvo
