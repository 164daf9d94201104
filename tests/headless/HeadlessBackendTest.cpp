// The headless backend serves the whole engine with no SDL, GL or OpenAL:
// this program is linked without them (cmake/headless_tests.cmake), plays
// the real game through the backend's frame loop and checks that none of
// those libraries was loaded.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "LoopbackConfigServer.h"
#include "level/LevelFixture.h"
#include "platform/Backend.h"
#include "platform/Haptics.h"
#include "platform/HeadlessBackend.h"
#include "platform/HostWindow.h"
#include "platform/SoundDevice.h"
#include "platform/Time.h"

using namespace orvo;

namespace {

// Shared objects of the process whose path holds `part`.
std::vector<std::string> LoadedLibraries(const std::string& part) {
    std::vector<std::string> found;
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        size_t slash = line.find('/');
        if (slash == std::string::npos) continue;
        std::string path = line.substr(slash);
        if (path.find(part) != std::string::npos) found.push_back(path);
    }
    return found;
}

}  // namespace

TEST(HeadlessBackendTest, IsTheBackendOfThisProgramAndSaysWhatItCannotDo) {
    Backend& host = Backend::Current();
    EXPECT_STREQ(host.name(), "headless");
    EXPECT_FALSE(host.displayUp());

    std::string error;
    EXPECT_EQ(host.OpenWindow(HostWindowSettings{}, error), nullptr);
    EXPECT_EQ(error, "a window is not available in the headless backend");

    for (SoundMode mode : {SoundMode::Device, SoundMode::Loopback}) {
        std::string failure;
        EXPECT_EQ(host.OpenSoundDevice(mode, 44100, failure), nullptr);
        EXPECT_EQ(failure, "a sound device is not available in the headless backend");
    }
    std::string failure;
    EXPECT_EQ(host.OpenSoundDevice(SoundMode::Silent, 44100, failure), nullptr);
    EXPECT_EQ(failure, "") << "silence is asked for, not a failure";

    std::string why;
    EXPECT_FALSE(host.PrepareHaptics(why));
    EXPECT_EQ(why, "") << "no rumble motor is not worth a log line";
    std::string language, country;
    EXPECT_FALSE(host.PreferredLocale(language, country));
}

TEST(HeadlessBackendTest, PlaysTheGameThroughItsFrameLoopWithoutSdlGlOrOpenAl) {
    LevelFixture level;
    level.Play(1);
    ASSERT_TRUE(level.ball());
    const float startHeight = level.body()->position().y;

    int frames = 0;
    Backend::Current().RunFrames([&] {
        level.fx.game.Frames(1);
        return ++frames < 90;
    });
    EXPECT_EQ(frames, 90);
    EXPECT_GE(Time::frameCount(), 90);
    // The physics world stepped: the ball fell onto the pitch and rests there.
    EXPECT_LT(level.body()->position().y, startHeight);
    EXPECT_TRUE(level.ball()->isCollPanl);

    // Sound runs silent, its sources still playing; a pulse is counted.
    AudioManager::Instance()->Play("GameStart");
    EXPECT_TRUE(LevelFixture::SoundPlaying("GameStart"));
    int before = Haptics::pulseCount();
    Haptics::Selection();
    EXPECT_EQ(Haptics::pulseCount(), before + 1);
    EXPECT_FALSE(Haptics::hasDevice());

    for (const char* library : {"libSDL2", "libGL", "libEGL", "libepoxy", "libopenal"})
        EXPECT_EQ(LoadedLibraries(library), std::vector<std::string>()) << library << " is loaded";
}

TEST(HeadlessBackendTest, GetsOverHttpAndSaysWhyWhenNoAnswerCame) {
    LoopbackConfigServer server;
    ASSERT_TRUE(server.listening());
    server.Answer({429, "{}", {{"Retry-After", "30"}}});
    HttpRequest request;
    request.origin = server.url().substr(0, server.url().find("/config"));
    request.target = "/config";
    request.basicAuth = true;
    request.user = "player";
    request.password = "secret";
    HttpResponse answer = Backend::Current().Get(request);
    EXPECT_EQ(answer.error, "");
    EXPECT_EQ(answer.status, 429);
    EXPECT_EQ(answer.header("retry-after"), "30");
    EXPECT_EQ(server.lastAuthorization(), "Basic cGxheWVyOnNlY3JldA==");

    server.Answer({200, std::string(100, 'x'), {}});
    request.maximumBodyBytes = 99;
    answer = Backend::Current().Get(request);
    EXPECT_EQ(answer.error, "the answer is larger than 99 bytes");
    EXPECT_EQ(answer.body, "");

    request.origin = "http://127.0.0.1:1";  // nothing listens there
    answer = Backend::Current().Get(request);
    EXPECT_EQ(answer.status, 0);
    EXPECT_EQ(answer.error, "no answer (Connection)");
}
