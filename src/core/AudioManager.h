#pragma once
// The sound player: one audio source per sound of the table, played,
// paused and stopped by name. Play obeys the sound switch and varies volume
// and pitch a little on every play.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/SingleMono.h"
#include "core/Sound.h"
#include "platform/AudioMixerGroup.h"

class AudioManager : public OrvoEngine::SingleMono<AudioManager> {
public:
    static constexpr const char* kAudioDataPath = "Prefabs/Data/AudioData";
    // Every sound the game plays by name; the table must hold each.
    static constexpr std::array<const char*, 12> kGameSounds = {
        "GameStart", "Goal", "Collitem", "Fly", "SlideTackle", "GetCoin",
        "Win", "Lose", "GetBall", "GetRamBall", "TouchUI", "BG"};

    // Output group given to every source; nothing sets it, so sources play
    // through the default output.
    std::shared_ptr<orvo::AudioMixerGroup> mixerGroup;
    // The loaded table; empty until InitAudio.
    std::vector<Sound> sounds;

    const char* TypeName() const override { return "AudioManager"; }

    // Loads the table from kAudioDataPath and gives every sound its source.
    // A missing record throws ContentError.
    void InitAudio();
    // The same from another record (test tables).
    void InitAudioFrom(const std::string& recordPath);

    void Play(const std::string& sound);
    void Pause(const std::string& sound);
    void Stop(const std::string& sound);
    // mute true with the sound switch on plays the music, else pauses it.
    void SetSound(bool mute);

private:
    // The first entry with that name, or nullptr.
    Sound* Find(const std::string& name);
    static void LogNotFound(const std::string& name);
    // Fresh volume and pitch draws around the sound's base values.
    static void Vary(Sound& s);
    void DestroySources();
};
