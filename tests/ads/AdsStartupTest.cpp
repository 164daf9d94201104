// Adverts at start-up: nothing is requested until the mediation SDK reports
// that it has started; then the banner shows and the interstitial and the
// rewarded advert preload.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "GameFixture.h"
#include "ads/AdsController.h"
#include "core/OrvoGameManager.h"
#include "platform/AppSettings.h"
#include "platform/Application.h"
#include "platform/LogCapture.h"
#include "platform/MaxSdk.h"
#include "platform/MaxSdkSimulator.h"

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

using namespace orvo;

// Init is left to each test, so the build kind and the SDK key can be set before start-up.
class AdsStartupTest : public ::testing::Test {
protected:
    // The override is static state that outlives the test, so it is dropped here; otherwise a test
    // that sets none would run with the previous test's build kind.
    ~AdsStartupTest() override { Application::SetDevelopmentBuildOverride(std::nullopt); }

    // Matches a whole line, not a part of one. An absent line yields the number of captured lines,
    // one past the last index, so callers must check against the size.
    size_t IndexOf(const std::string& text) const {
        auto t = log.texts();
        return static_cast<size_t>(std::find(t.begin(), t.end(), text) - t.begin());
    }

    GameFixture fx;
    LogCapture log;
};

TEST_F(AdsStartupTest, SdkStartRequestsTheBannerAndPreloads) {
    Application::SetDevelopmentBuildOverride(true);
    OrvoGameManager::Instance()->Init();
    EXPECT_THAT(log.texts(), Not(Contains(HasSubstr("LoadAds:")))) << "nothing before the SDK has started";
    EXPECT_THAT(log.texts(), Not(Contains(HasSubstr("PlayAds:"))));
    EXPECT_TRUE(AdsController::Instance()->BannerImage->activeSelf());

    fx.game.Seconds(1.0);
    const size_t banner = IndexOf("PlayAds:banner"), inter = IndexOf("LoadAds:interstitial"),
                 reward = IndexOf("LoadAds:reward");
    // Enough for all three lines: with the two comparisons below, banner < inter < reward < size,
    // so none can be absent.
    ASSERT_LT(reward, log.texts().size());
    EXPECT_LT(banner, inter);
    EXPECT_LT(inter, reward);
    EXPECT_THAT(log.texts(),
                Contains(HasSubstr("是否找到BannerFalse")).Times(1)) << "the authored banner tries a no-fill network first";
    EXPECT_FALSE(AdsController::Instance()->BannerImage->activeSelf()) << "the max banner replaced the placeholder";

    // The development build's debugger lists the SDK's units once they are asked for.
    ASSERT_THAT(log.texts(), Contains(HasSubstr("mediation debugger")).Times(1));
    EXPECT_THAT(log.texts(), Contains(HasSubstr("banner orvo-android-max-banner shown")));
    EXPECT_THAT(log.texts(), Contains(HasSubstr("rewarded orvo-android-max-rewarded")));
    EXPECT_THAT(log.texts(), Contains(HasSubstr("interstitial orvo-android-max-interstitial")));

    // A LoadAds line only shows that a load was asked for; another second of game time lets the
    // loads finish.
    fx.game.Seconds(1.0);
    EXPECT_TRUE(AdsController::Instance()->IsLoaded("reward"));
    EXPECT_NE(AdsController::Instance()->interstitialAdsCenter_Ins.at(0)->LoadCompleteInterstitialObjcte, nullptr);
}

TEST_F(AdsStartupTest, ReleaseBuildOpensNoDebugger) {
    Application::SetDevelopmentBuildOverride(false);
    OrvoGameManager::Instance()->Init();
    fx.game.Seconds(1.0);
    // Shows that start-up got as far as the preloads, so the absence checked next means something.
    EXPECT_THAT(log.texts(), Contains(HasSubstr("LoadAds:reward")));
    EXPECT_THAT(log.texts(), Not(Contains(HasSubstr("mediation debugger"))));
}

TEST_F(AdsStartupTest, KeyComesFromTheSettingAndIsNeverLogged) {
    const std::string key = "ORVOKEY" + std::string(79, 'x');
    AppSettings::Set("max_sdk_key", key);
    Application::SetDevelopmentBuildOverride(true);
    OrvoGameManager::Instance()->Init();
    fx.game.Seconds(1.0);
    EXPECT_TRUE(MaxSdkSimulator::Current()->HasSdkKey());
    // Looks for the key's first seven characters only, so a line with a shortened key would fail
    // too.
    EXPECT_THAT(log.texts(), Not(Contains(HasSubstr("ORVOKEY"))));
    EXPECT_THAT(log.texts(), Not(Contains(HasSubstr("not configured"))));
    EXPECT_TRUE(MaxSdk::IsInitialized());
}

TEST_F(AdsStartupTest, MissingKeyIsReportedAndTheGameStartsAnyway) {
    OrvoGameManager::Instance()->Init();
    // Checked before any game time passes: the warning has to come out of Init itself.
    EXPECT_THAT(log.texts(LogLevel::Warning), Contains(HasSubstr("SDK key is not configured")).Times(1));
    fx.game.Seconds(1.0);
    EXPECT_THAT(log.texts(), Contains(HasSubstr("LoadAds:reward")));
}
