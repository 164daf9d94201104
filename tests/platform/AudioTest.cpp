// Clips, sources and the listener: what is heard (through the loopback
// device, which renders the mix on request), the state a source keeps when
// no device opens, and the one warning of a machine without sound.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "GameFixture.h"
#include "MixProbe.h"
#include "RunExe.h"
#include "platform/AudioClip.h"
#include "platform/AudioListener.h"
#include "platform/AudioSource.h"
#include "platform/AudioSystem.h"
#include "platform/ContentError.h"
#include "platform/GameObject.h"
#include "platform/Resources.h"

using ::testing::HasSubstr;
using ::testing::Not;

using namespace orvo;

namespace {
constexpr int kRate = 22050;
// The mixer dithers its 16-bit output: silence is a least significant bit or two.
constexpr float kSilence = 1e-3f;

// Builds a sine clip in memory with a peak of 12000 out of 32767, about 0.37 of full scale. Stereo
// samples are interleaved, left then right, so 0.5 s is 11025 frames but 22050 values; rightSilent
// writes zeros in the right slots.
std::shared_ptr<const AudioClip> Tone(double hz, float seconds, int channels = 1, bool rightSilent = false) {
    int frames = static_cast<int>(seconds * kRate);
    std::vector<int16_t> data;
    for (int i = 0; i < frames; ++i) {
        auto v = static_cast<int16_t>(12000 * std::sin(2 * M_PI * hz * i / kRate));
        data.push_back(v);
        if (channels == 2) data.push_back(rightSilent ? 0 : v);
    }
    return AudioClip::Create("tone", std::move(data), channels, kRate);
}
}  // namespace

// Runs a game scene on the loopback device, so sound time moves only when a test renders. The
// member fx is constructed before the constructor body switches to loopback and destroyed after
// the destructor body has switched back. The listener volume is static and outlives a test, hence
// its reset to 1.
class AudioTest : public ::testing::Test {
protected:
    AudioTest() { AudioSystem::UseLoopback(kRate); }
    ~AudioTest() override {
        AudioSystem::UseDevice();
        AudioListener::set_volume(1.0f);
    }

    // An object with ears and one source of `clip`.
    AudioSource* MakeSource(std::shared_ptr<const AudioClip> clip, bool listener = true) {
        GameObject* obj = fx.game.scene().CreateGameObject("Speaker");
        if (listener) obj->AddComponent<AudioListener>();
        auto* source = obj->AddComponent<AudioSource>();
        source->set_clip(std::move(clip));
        return source;
    }
    // Renders the next stretch of the mix, which also moves playing sources forward by that time:
    // 0.2 s is 4410 frames.
    std::vector<int16_t> Render(float seconds) {
        return AudioSystem::Get()->RenderSamples(static_cast<int>(seconds * kRate));
    }
    // Left channel of `seconds` of mix, skipping the first `skip` seconds:
    // the mixer takes up to about 40 ms to settle on new gains.
    std::vector<float> Hear(float seconds, float skip = 0.05f) {
        // The skipped part is rendered too and only dropped afterwards, so sources advance by the
        // full `seconds`. The default skip drops 1102 frames.
        auto mix = Render(seconds);
        return mixprobe::Channel(mix, 0, static_cast<size_t>(skip * kRate));
    }

    GameFixture fx;
};

TEST_F(AudioTest, ClipsLoadFromContentOnceAndMissingOnesAreAbsent) {
    auto goal = AudioClip::Load("Sounds/Goal");
    ASSERT_NE(goal, nullptr);
    EXPECT_EQ(goal->channels(), 1);
    EXPECT_EQ(goal->frequency(), 22050);
    EXPECT_GT(goal->length(), 0.5f);
    // Compares pointers: the second load must return the same clip object, not an equal copy.
    EXPECT_EQ(AudioClip::Load("Sounds/Goal"), goal) << "cached";
    // A missing file gives null, unlike a file that exists but cannot be used, which throws
    // ContentError as the next test shows.
    EXPECT_EQ(AudioClip::Load("Sounds/NoSuchSound"), nullptr);
    EXPECT_EQ(AudioClip::Load("../tests/content/Sounds/Sine1000"), nullptr) << "paths may not leave the content root";
}

TEST_F(AudioTest, UnplayableFilesAreContentErrorsNamingTheFile) {
    struct Case { const char* path; const char* why; } cases[] = {
        {"Sounds/NotASound", "not a readable sound file"},
        {"Sounds/ThreeChannels", "mono or stereo"},
    };
    for (auto& c : cases) {
        try {
            AudioClip::Load(c.path);
            // Reached only if Load did not throw; without it a file accepted by mistake would pass
            // unnoticed.
            ADD_FAILURE() << c.path << " loaded";
        } catch (const ContentError& e) {
            EXPECT_THAT(e.file(), HasSubstr(std::string(c.path) + ".wav")) << e.what();
            EXPECT_THAT(std::string(e.what()), HasSubstr(c.why)) << e.what();
        }
    }
}

TEST_F(AudioTest, APlayedToneIsHeardAtThePitchOfItsSource) {
    AudioSource* source = MakeSource(Tone(1000, 1.0f));
    for (float pitch : {0.95f, 1.0f, 1.05f, 1.5f}) {
        source->set_pitch(pitch);
        // Play starts the clip over for each pitch. Even at 1.5 the 1 s clip lasts about 0.67 s,
        // longer than the 0.4 s rendered, so the measurement never runs past its end.
        source->Play();
        double heard = mixprobe::ToneFrequency(Hear(0.4f), kRate);
        // The tolerance is 0.2 percent of the expected tone: at pitch 1.5 that is 1500 Hz give or
        // take 3.
        EXPECT_NEAR(heard, 1000.0 * pitch, 1000.0 * pitch * 0.002) << "pitch " << pitch;
    }
}

TEST_F(AudioTest, LoudnessFollowsSourceVolumeAndListenerVolume) {
    AudioSource* source = MakeSource(Tone(500, 1.0f));
    source->Play();
    float full = mixprobe::Rms(Hear(0.2f));
    // The later cases are scaled from this level; if it were near zero, they would all pass on
    // silence.
    ASSERT_GT(full, 0.05f);

    struct Case { float sourceVolume, listenerVolume; } cases[] = {{0.5f, 1.0f}, {0.25f, 1.0f}, {1.0f, 0.5f}, {0.0f, 1.0f}};
    for (auto c : cases) {
        source->set_volume(c.sourceVolume);
        AudioListener::set_volume(c.listenerVolume);
        // Restarted each time because five stretches of 0.2 s would use up the whole 1 s clip.
        source->Play();
        float expected = full * c.sourceVolume * c.listenerVolume;
        // The margin is a share of the full level, not of the expected one, which is zero in the
        // last case and would leave no room for dither.
        EXPECT_NEAR(mixprobe::Rms(Hear(0.2f)), expected, full * 0.02f) << c.sourceVolume << " " << c.listenerVolume;
    }
}

TEST_F(AudioTest, NothingIsHeardWithoutAListener) {
    AudioSource* source = MakeSource(Tone(500, 1.0f), /*listener=*/false);
    source->Play();
    // Without a listener the source still counts as playing and keeps its place; only the output
    // is silent. That is why sound appears below as soon as ears are added, without another Play.
    EXPECT_TRUE(source->isPlaying());
    EXPECT_LT(mixprobe::Peak(Hear(0.1f)), kSilence);

    GameObject* ears = fx.game.scene().CreateGameObject("Ears");
    ears->AddComponent<AudioListener>();
    EXPECT_GT(mixprobe::Peak(Hear(0.1f)), 0.1f);
    // A listener on an inactive object does not hear, so the mix falls silent again while the
    // source is left untouched.
    ears->SetActive(false);
    EXPECT_LT(mixprobe::Peak(Hear(0.1f)), kSilence);
}

TEST_F(AudioTest, StereoClipsKeepTheirChannels) {
    // Only the left channel carries the tone, so a downmix to mono or swapped channels would show
    // up on the right.
    MakeSource(Tone(700, 0.5f, 2, /*rightSilent=*/true))->Play();
    auto mix = Render(0.3f);
    EXPECT_GT(mixprobe::Rms(mixprobe::Channel(mix, 0)), 0.1f);
    EXPECT_LT(mixprobe::Rms(mixprobe::Channel(mix, 1)), 0.01f);
}

TEST_F(AudioTest, PlayRestartsPauseHoldsAndTheClipEnds) {
    AudioSource* source = MakeSource(Tone(500, 0.5f));
    source->Play();
    Render(0.3f);
    EXPECT_NEAR(source->time(), 0.3f, 0.02f);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_LT(source->time(), 0.01f) << "a second play starts over";

    // The second Play set the time to 0, so this brings it to 0.1 s. The 0.2 s rendered while
    // paused must add nothing.
    Render(0.1f);
    source->Pause();
    Render(0.2f);
    EXPECT_TRUE(source->isPaused());
    EXPECT_NEAR(source->time(), 0.1f, 0.02f);
    // Skip is 0 here because the default of 0.05 s would drop the whole stretch and leave nothing
    // to measure.
    EXPECT_LT(mixprobe::Peak(Hear(0.05f, 0)), kSilence) << "paused is silent";
    source->UnPause();
    Render(0.1f);
    EXPECT_NEAR(source->time(), 0.2f, 0.02f);

    // From about 0.2 s, another 0.4 s passes the end of the 0.5 s clip, so a source that does not
    // loop stops by itself.
    Render(0.4f);
    EXPECT_FALSE(source->isPlaying()) << "the clip ran out";
    source->set_loop(true);
    source->Play();
    // 0.8 s of a 0.5 s loop goes round once and ends at 0.3 s.
    Render(0.8f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.3f, 0.02f) << "looped round once";
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);
}

TEST_F(AudioTest, WithoutADeviceSourcesKeepTheirStateInFrameTime) {
    // Replaces the loopback device chosen by the fixture before the source is made. From here on
    // game frames move the source's time, and Render returns nothing.
    AudioSystem::UseSilence();
    AudioSource* source = MakeSource(Tone(500, 0.5f));
    EXPECT_EQ(AudioSystem::Get()->mode(), AudioSystem::Mode::Silent);
    EXPECT_TRUE(Render(0.1f).empty());

    source->set_pitch(2.0f);
    source->Play();
    fx.game.Frames(6);  // 0.1 s at double speed
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.2f, 1e-4f);
    source->Pause();
    fx.game.Frames(6);
    EXPECT_TRUE(source->isPaused());
    EXPECT_NEAR(source->time(), 0.2f, 1e-4f);
    source->UnPause();
    // 12 frames are 0.2 s, doubled by the pitch to 0.4 s; added to the 0.2 s held through the
    // pause that makes 0.6 s, past the end, and the time goes back to 0.
    fx.game.Frames(12);
    EXPECT_FALSE(source->isPlaying()) << "0.6 s of a 0.5 s clip";
    EXPECT_EQ(source->time(), 0.0f);

    source->set_loop(true);
    source->Play();
    // 18 frames are 0.3 s, or 0.6 s of the clip at double speed, which wraps to 0.1 s in a 0.5 s
    // loop.
    fx.game.Frames(18);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.1f, 1e-3f);
    source->gameObject()->SetActive(false);
    EXPECT_FALSE(source->isPlaying()) << "a source stops with its object";
}

TEST_F(AudioTest, PlayWithoutAClipDoesNothing) {
    AudioSource* source = MakeSource(nullptr);
    source->Play();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, SettingsAreClampedToWhatTheDeviceCanDo) {
    AudioSource* source = MakeSource(Tone(500, 0.5f));
    // One input goes to both setters, which clamp to different ranges: 2 becomes volume 1 but
    // stays pitch 2. NaN has no nearest limit, so volume turns to silence and pitch to normal
    // speed.
    struct Case { float in, volume, pitch; } cases[] = {
        {-1.0f, 0.0f, AudioSource::kMinPitch}, {0.5f, 0.5f, 0.5f}, {2.0f, 1.0f, 2.0f}, {9.0f, 1.0f, AudioSource::kMaxPitch},
        {NAN, 0.0f, 1.0f},
    };
    for (auto c : cases) {
        source->set_volume(c.in);
        source->set_pitch(c.in);
        EXPECT_EQ(source->volume(), c.volume) << c.in;
        EXPECT_EQ(source->pitch(), c.pitch) << c.in;
    }
}

TEST_F(AudioTest, TemplatesSetUpSourcesThatPlayWhenTheyWake) {
    GameObject* obj = Resources::Instantiate("Prefabs/Audio/Jingle");
    ASSERT_NE(obj, nullptr);
    auto* source = obj->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->clip(), AudioClip::Load("Sounds/Sine1000"));
    EXPECT_TRUE(source->loop());
    EXPECT_FLOAT_EQ(source->volume(), 0.5f);
    EXPECT_FLOAT_EQ(source->pitch(), 1.2f);
    EXPECT_TRUE(source->isPlaying()) << "play on awake is the default";
    // No Play is called: the source started on waking. 1200 Hz is the clip's tone raised by the
    // template's pitch of 1.2.
    EXPECT_NEAR(mixprobe::ToneFrequency(Hear(0.3f), kRate), 1200.0, 3.0);

    try {
        Resources::Instantiate("Prefabs/Audio/JingleMissingClip");
        ADD_FAILURE() << "a template with a missing clip instantiated";
    } catch (const ContentError& e) {
        // The error points at the setting inside the template, and its text names the clip, so an
        // author can find both.
        EXPECT_EQ(e.jsonPath(), "/components/0/clip");
        EXPECT_THAT(std::string(e.what()), HasSubstr("Sounds/NoSuchSound")) << e.what();
    }
}

// The launcher on a machine whose sound output does not open: one warning,
// then the game runs as usual.
TEST(AudioDeviceTest, AMachineWithoutSoundGetsOneWarningAndRuns) {
    // The driver choice travels to the launcher through the environment, so the old value is
    // copied here and put back after the loop.
    const char* before = std::getenv("ALSOFT_DRIVERS");
    std::optional<std::string> saved = before ? std::optional<std::string>(before) : std::nullopt;
    // Without a choice of driver, whether the default output opens depends
    // on the machine: at most the one warning, and none of the sound
    // library's own noise.
    constexpr int kAtMostOne = -1;
    struct Case { const char* drivers; int warnings; } cases[] = {
        {"no-such-driver", 1}, {"null", 0}, {nullptr, kAtMostOne}};
    for (auto c : cases) {
        if (c.drivers) setenv("ALSOFT_DRIVERS", c.drivers, 1);
        else unsetenv("ALSOFT_DRIVERS");
        // A new data folder for each run keeps one run's saved files from affecting the next.
        TempDir dir;
        ExeResult r = RunOrvo("--headless --frames 30 --data-dir " + dir.str());
        std::string label = c.drivers ? c.drivers : "(default)";
        EXPECT_EQ(r.exitCode, 0) << r.output;
        int warnings = 0;
        // Counts the warnings by searching on from one character past each match; a plain
        // substring check could not tell one warning from two.
        for (size_t at = r.output.find(AudioSystem::kWarningPrefix); at != std::string::npos;
             at = r.output.find(AudioSystem::kWarningPrefix, at + 1))
            ++warnings;
        // The marker is negative so that it cannot be mistaken for a real count, such as the 0
        // expected from the null driver.
        if (c.warnings == kAtMostOne) {
            EXPECT_LE(warnings, 1) << label << ":\n" << r.output;
        } else {
            EXPECT_EQ(warnings, c.warnings) << label << ":\n" << r.output;
        }
        if (warnings) {
            EXPECT_THAT(r.output, HasSubstr("; the game runs silently"));
        }
        if (c.warnings == 1) {
            EXPECT_THAT(r.output, HasSubstr(std::string("ALSOFT_DRIVERS=") + c.drivers)) << "names the choice";
        }
        EXPECT_THAT(r.output, Not(HasSubstr("ALSA lib"))) << label << ":\n" << r.output;
        EXPECT_THAT(r.output, Not(HasSubstr("AL lib"))) << label << ":\n" << r.output;
    }
    if (saved) setenv("ALSOFT_DRIVERS", saved->c_str(), 1);
    else unsetenv("ALSOFT_DRIVERS");
}
