// The sound player: its table, the random spread of every play, the sound
// switch, names it does not know, and what is actually heard (through the
// loopback device, which renders the mix on request).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <set>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "MixProbe.h"
#include "core/AudioManager.h"
#include "core/GameTools.h"
#include "platform/AudioListener.h"
#include "platform/AudioSystem.h"
#include "platform/ContentError.h"
#include "platform/LogCapture.h"
#include "platform/Random.h"

using ::testing::Contains;
using ::testing::HasSubstr;

using namespace orvo;

namespace {
// Drives the single AudioManager on a loopback device, so a test can read the state of a sound's
// source and also measure the samples that reach the mix. A test typically loads a table with
// Init, finds an entry with Entry, plays it by name and calls Hear for the next stretch of mix.
// Rendering is also what moves playback on: a source's time advances by what was rendered, not by
// the clock. Tests that depend on particular random draws seed Random first, so their results
// repeat.
constexpr int kRate = 22050;
// The order matters: it is compared with the order of the table, and the loudness test uses a
// position in its results as an index into this list.
const std::vector<std::string> kGameSounds = {"GameStart", "Goal", "Collitem", "Fly", "SlideTackle", "GetCoin",
                                              "Win", "Lose", "GetBall", "GetRamBall", "TouchUI", "BG"};
}  // namespace

// The device is switched in the constructor body, which runs after the member fx has been built;
// the destructor body switches back before fx is destroyed.
class AudioManagerTest : public ::testing::Test {
protected:
    AudioManagerTest() { AudioSystem::UseLoopback(kRate); }
    ~AudioManagerTest() override { AudioSystem::UseDevice(); }

    AudioManager* Init(const std::string& record = AudioManager::kAudioDataPath) {
        AudioManager* m = AudioManager::Instance();
        m->InitAudioFrom(record);
        return m;
    }
    // Returns the first entry with exactly this name, as a reference into the live table, so it
    // has to be fetched again after another Init. An unknown name throws, which fails the test
    // instead of handing back something unusable.
    Sound& Entry(const std::string& name) {
        for (Sound& s : AudioManager::Instance()->sounds)
            if (s.name == name) return s;
        throw std::runtime_error("no entry " + name);
    }
    // Left channel of the next `seconds` of mix, without the first `skip`
    // seconds, in which the mixer settles on new gains.
    std::vector<float> Hear(float seconds, float skip = 0.05f) {
        // For 0.4 seconds this renders 8820 frames, of which the default skip drops the first
        // 1102. The dropped part has still been played, so the sources have moved on by the full
        // time.
        auto mix = AudioSystem::Get()->RenderSamples(static_cast<int>(seconds * kRate));
        return mixprobe::Channel(mix, 0, static_cast<size_t>(skip * kRate));
    }

    GameFixture fx;
};

TEST_F(AudioManagerTest, InitGivesEverySoundOfTheTableItsOwnSource) {
    AudioManager* m = AudioManager::Instance();
    m->InitAudio();
    EXPECT_EQ(m->gameObject()->name(), "SingletonAudioManager");
    EXPECT_NE(m->GetComponent<AudioListener>(), nullptr);

    std::vector<std::string> names;
    std::set<AudioSource*> sources;
    for (Sound& s : m->sounds) {
        names.push_back(s.name);
        ASSERT_TRUE(s.source) << s.name;
        // A set keeps each pointer once, so two sounds sharing a source would make it smaller than
        // the list of names.
        sources.insert(s.source.get());
        EXPECT_EQ(s.source->gameObject(), m->gameObject()) << s.name;
        ASSERT_NE(s.clip, nullptr) << s.name;
        EXPECT_EQ(s.source->clip(), s.clip) << s.name;
        EXPECT_EQ(s.source->loop(), s.loop) << s.name;
        EXPECT_EQ(s.loop, s.name == "BG") << s.name << ": only the music loops";
        EXPECT_FALSE(s.source->playOnAwake()) << s.name;
        EXPECT_FALSE(s.source->isPlaying()) << s.name;
        EXPECT_EQ(s.source->outputAudioMixerGroup(), m->mixerGroup) << s.name;
    }
    EXPECT_EQ(names, kGameSounds);
    EXPECT_EQ(sources.size(), kGameSounds.size()) << "one source per sound";
}

// A variance is the full width of the band, half to each side: 0.1 on a volume of 0.75 allows
// 0.7125 to 0.7875, and on a pitch of 1 it allows 0.95 to 1.05.
TEST_F(AudioManagerTest, EveryPlaySpreadsVolumeAndPitchWithinTheirVariance) {
    Init();
    Random::InitState(12345);
    Sound& goal = Entry("Goal");
    ASSERT_FLOAT_EQ(goal.volume, 0.75f);
    ASSERT_FLOAT_EQ(goal.volumeVariance, 0.1f);
    ASSERT_FLOAT_EQ(goal.pitch, 1.0f);
    ASSERT_FLOAT_EQ(goal.pitchVariance, 0.1f);

    // Each start value lies beyond the allowed band on the far side, so the first play replaces
    // all four.
    float minV = 1, maxV = 0, minP = 2, maxP = 0;
    int sameOffset = 0;
    const int plays = 500;
    for (int i = 0; i < plays; ++i) {
        AudioManager::Instance()->Play("Goal");
        float v = goal.source->volume(), p = goal.source->pitch();
        EXPECT_GE(v, 0.75f * 0.95f);
        EXPECT_LE(v, 0.75f * 1.05f);
        EXPECT_GE(p, 0.95f);
        EXPECT_LE(p, 1.05f);
        minV = std::min(minV, v), maxV = std::max(maxV, v), minP = std::min(minP, p), maxP = std::max(maxP, p);
        // Both values are turned into relative offsets: a volume of 0.7725 and a pitch of 1.03
        // both give 0.03. If one draw served both, all 500 plays would be counted here.
        if (std::fabs((v / 0.75f - 1.0f) - (p - 1.0f)) < 1e-6f) ++sameOffset;
    }
    // The spread is used, not just respected.
    EXPECT_LT(minV, 0.75f * 0.96f);
    // The limits 0.72 and 0.78 each cut off the outer tenth of the band, so the draws must come
    // close to both ends.
    EXPECT_GT(maxV, 0.75f * 1.04f);
    EXPECT_LT(minP, 0.96f);
    EXPECT_GT(maxP, 1.04f);
    EXPECT_LT(sameOffset, 5) << "volume and pitch come from independent draws";
}

// Play stays silent about an unknown name while the sound is off, whereas Pause and Stop warn
// whatever the switch says.
TEST_F(AudioManagerTest, UnknownNamesWarnOnlyWhenAPlayCouldHaveHappened) {
    Init();
    struct Case { const char* op; bool soundOn; bool warns; } cases[] = {
        {"Play", true, true}, {"Play", false, false},
        {"Pause", true, true}, {"Pause", false, true},
        {"Stop", true, true}, {"Stop", false, true},
    };
    for (auto c : cases) {
        GameTools::SetIsSound(c.soundOn);
        // Made anew for each case, after the switch is set, so it holds only what the one call
        // logs.
        LogCapture log;
        std::string op = c.op;
        AudioManager* m = AudioManager::Instance();
        if (op == "Play") m->Play("Whistle");
        else if (op == "Pause") m->Pause("Whistle");
        else m->Stop("Whistle");
        std::vector<std::string> expected;
        if (c.warns) expected.push_back("Sound: Whistle not found!");
        EXPECT_EQ(log.texts(), expected) << c.op << " with sound " << (c.soundOn ? "on" : "off");
        if (c.warns) {
            EXPECT_THAT(log.texts(LogLevel::Warning), Contains(HasSubstr("Sound: Whistle not found!")).Times(1));
        }
    }
    LogCapture log;
    // The last case left the sound off, in which state Play would not warn.
    GameTools::SetIsSound(true);
    AudioManager::Instance()->Play("goal");
    EXPECT_THAT(log.texts(), Contains(HasSubstr("Sound: goal not found!"))) << "names are compared exactly";
}

TEST_F(AudioManagerTest, TheSoundSwitchStopsNewPlaysButNotRunningOnes) {
    AudioManager* m = Init();
    m->Play("Goal");
    GameTools::SetIsSound(false);
    m->Play("Win");
    EXPECT_TRUE(Entry("Goal").source->isPlaying());
    EXPECT_FALSE(Entry("Win").source->isPlaying());
    // The source's state alone could mislead, so the mix is measured too: the running sound must
    // still reach it.
    EXPECT_GT(mixprobe::Peak(Hear(0.1f)), 0.01f);
}

TEST_F(AudioManagerTest, OnlyTheFirstOfTwoSameNamedEntriesIsUsed) {
    AudioManager* m = Init("Prefabs/Data/AudioDataDuplicate");
    ASSERT_EQ(m->sounds.size(), 2u);
    AudioSource* first = m->sounds[0].source.get();
    AudioSource* second = m->sounds[1].source.get();
    for (int i = 0; i < 5; ++i) {
        m->Play("Goal");
        EXPECT_TRUE(first->isPlaying());
        EXPECT_FALSE(second->isPlaying());
    }
    m->Pause("Goal");
    EXPECT_TRUE(first->isPaused());
    // Started directly on the source, since playing by name never reaches the second entry; this
    // gives Stop something it could wrongly end.
    second->Play();
    m->Stop("Goal");
    EXPECT_FALSE(first->isPlaying() || first->isPaused());
    EXPECT_TRUE(second->isPlaying()) << "Stop reaches only the first";
}

TEST_F(AudioManagerTest, PlayingASoundThatStillSoundsStartsItOver) {
    AudioManager* m = Init();
    AudioSource* goal = Entry("Goal").source.get();
    // The clip must outlast the 0.3 seconds rendered next, which at the highest pitch of 1.05 use
    // up 0.315 seconds of it.
    ASSERT_GT(goal->clip()->length(), 0.5f);
    m->Play("Goal");
    Hear(0.3f, 0);
    ASSERT_TRUE(goal->isPlaying());
    // Time is counted in seconds of the clip, so a higher pitch gets further in the same stretch
    // of mix.
    EXPECT_NEAR(goal->time(), 0.3f * goal->pitch(), 0.02f);
    m->Play("Goal");
    EXPECT_TRUE(goal->isPlaying());
    EXPECT_LT(goal->time(), 0.01f);

    m->Play("Win");
    EXPECT_TRUE(goal->isPlaying()) << "different sounds play together";
    EXPECT_TRUE(Entry("Win").source->isPlaying());
}

TEST_F(AudioManagerTest, APlayedSoundIsHeardAtItsPitchAndVolume) {
    AudioManager* m = Init("Prefabs/Data/AudioDataTone");
    struct Case { const char* name; double hz; } fixed[] = {{"ToneHigh", 1050.0}, {"ToneLow", 950.0}};
    for (auto c : fixed) {
        m->Play(c.name);
        // The tolerance of 0.2 percent is about 2 Hz here, far less than the 100 Hz between the
        // two tones.
        EXPECT_NEAR(mixprobe::ToneFrequency(Hear(0.4f), kRate), c.hz, c.hz * 0.002) << c.name;
        // Stopped before the next play, so that one tone at a time is in the mix being measured.
        m->Stop(c.name);
    }

    // With the spread: what is heard follows each play's own draws.
    Random::InitState(99);
    AudioSource* tone = Entry("Tone").source.get();
    float level = 0;
    for (int i = 0; i < 8; ++i) {
        m->Play("Tone");
        auto heard = Hear(0.4f);
        m->Stop("Tone");
        // A pitch of 1.03 should be heard as 1030 Hz. Stopping the source leaves its pitch and
        // volume readable, so they can be compared afterwards.
        EXPECT_NEAR(mixprobe::ToneFrequency(heard, kRate), 1000.0 * tone->pitch(), 2.0) << "play " << i;
        float perVolume = mixprobe::Rms(heard) / tone->volume();
        // The first play sets the reference. Loudness divided by volume must then stay within 2
        // percent of it, which shows that what is heard grows in proportion to the drawn volume.
        if (i == 0) level = perVolume;
        EXPECT_NEAR(perVolume, level, level * 0.02f) << "play " << i;
    }
}

TEST_F(AudioManagerTest, PauseDrawsAFreshSpreadJustAsPlayDoes) {
    AudioManager* m = Init("Prefabs/Data/AudioDataTone");
    AudioSource* tone = Entry("Tone").source.get();
    Random::InitState(7);
    m->Play("Tone");
    float volume = tone->volume(), pitch = tone->pitch();
    // Seeding with 7 again rewinds the random sequence, so numbers drawn from here on repeat those
    // Play took.
    Random::InitState(7);
    m->Pause("Tone");
    EXPECT_TRUE(tone->isPaused());
    EXPECT_EQ(tone->volume(), volume);
    EXPECT_EQ(tone->pitch(), pitch);
}

// The argument reads the other way round from the field name mute: true asks for the music, and it
// plays only if the sound switch is on as well. The other three combinations pause it.
TEST_F(AudioManagerTest, SetSoundPlaysTheMusicOnlyWhenAskedAndSwitchedOn) {
    AudioManager* m = Init();
    AudioSource* bg = Entry("BG").source.get();
    struct Case { bool mute; bool soundOn; bool playing; } cases[] = {
        {true, true, true}, {false, true, false}, {true, false, false}, {false, false, false},
    };
    for (auto c : cases) {
        // Every case starts from playing music, so a pause seen afterwards is the work of
        // SetSound.
        bg->Play();
        GameTools::SetIsSound(c.soundOn);
        m->SetSound(c.mute);
        EXPECT_EQ(bg->isPlaying(), c.playing) << c.mute << " " << c.soundOn;
        EXPECT_EQ(bg->isPaused(), !c.playing) << c.mute << " " << c.soundOn;
    }
    GameTools::SetIsSound(true);
    // The last case left the music paused, so this call has to bring it back.
    m->SetSound(true);
    // Renders half a second more than the clip lasts at normal pitch, to carry playback past its
    // end.
    Hear(bg->clip()->length() + 0.5f, 0);
    EXPECT_TRUE(bg->isPlaying()) << "the music loops";
}

TEST_F(AudioManagerTest, TheGameSoundsAreHeardAtOneLoudness) {
    AudioManager* m = Init();
    std::vector<float> loudness;
    for (const std::string& name : kGameSounds) {
        Sound& s = Entry(name);
        // Without variance the table's own volume and pitch are measured, not the luck of one
        // draw.
        s.volumeVariance = 0;
        s.pitchVariance = 0;
        m->Play(name);
        // At most 4 seconds are rendered, which bounds the time spent on long clips. Nothing is
        // skipped, as the loudest part of a short sound may be its start.
        auto heard = Hear(std::min(s.clip->length(), 4.0f), 0);
        m->Stop(name);
        EXPECT_LT(mixprobe::Peak(heard), 0.99f) << name << " clips";
        // The loudest window of kRate / 20 = 1102 samples, about 50 ms, stands for the sound, so
        // silence after a short effect does not lower its value. In decibels an RMS of 0.1 is -20;
        // complete silence gives minus infinity and fails the next check.
        loudness.push_back(20 * std::log10(mixprobe::LoudestWindowRms(heard, kRate / 20)));
        EXPECT_GT(loudness.back(), -30.0f) << name << " is barely audible";
    }
    auto [lo, hi] = std::minmax_element(loudness.begin(), loudness.end());
    // 2 dB is a ratio of about 1.26 between the loudest and the quietest sound.
    EXPECT_LT(*hi - *lo, 2.0f) << "loudest " << kGameSounds[hi - loudness.begin()] << ", quietest "
                               << kGameSounds[lo - loudness.begin()];
}

TEST_F(AudioManagerTest, MissingOrBrokenContentIsAClearError) {
    // The path points into the record, counted from 0, so /sounds/1/clip is the clip of the second
    // entry. It is empty when the record itself cannot be found.
    struct Case { const char* record; const char* path; const char* mentions; } cases[] = {
        {"Prefabs/Data/NoSuchAudioData", "", "missing record \"Prefabs/Data/NoSuchAudioData\""},
        {"Prefabs/Data/AudioDataMissingClip", "/sounds/1/clip", "no sound file \"Sounds/NoSuchSound\""},
        {"Prefabs/Data/AudioDataBadClip", "/sounds/0/clip", "NotASound.wav"},
    };
    for (auto c : cases) {
        try {
            Init(c.record);
            // Reached only if Init did not throw; without it a record that loads would pass
            // unnoticed.
            ADD_FAILURE() << c.record << " loaded";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.jsonPath(), c.path) << e.what();
            EXPECT_THAT(std::string(e.what()), HasSubstr(c.mentions)) << e.what();
        }
    }
}

TEST_F(AudioManagerTest, ASecondInitReplacesTheTableAndItsSources) {
    AudioManager* m = Init();
    // A Ref is kept instead of the entry, because the entry goes with the old table while the Ref
    // can still be asked whether its source exists.
    Ref<AudioSource> old = Entry("Goal").source;
    m->Play("Goal");
    Init("Prefabs/Data/AudioDataTone");
    fx.game.Frames(1);
    EXPECT_FALSE(old) << "the old sources are gone";
    // Sources left over from the first table would make this count larger than the new table. The
    // listener, by contrast, must not be added a second time.
    EXPECT_EQ(m->gameObject()->GetComponents<AudioSource>().size(), m->sounds.size());
    EXPECT_EQ(m->gameObject()->GetComponents<AudioListener>().size(), 1u);
}
