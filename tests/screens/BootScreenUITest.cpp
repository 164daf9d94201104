// The boot splash: 3.2 s of pulses, then the start screen, and an
// interstitial request on every launch but the first.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ScreenGame.h"
#include "platform/LogCapture.h"
#include "platform/PlayerPrefs.h"
#include "platform/Transform.h"
#include "screens/BootScreenUI.h"

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

using namespace orvo;

// Each test gets its own game, so launch state and screens start over.
class BootScreenUITest : public ::testing::Test {
protected:
    ScreenGame g;
};

TEST_F(BootScreenUITest, PulsesForThreePointTwoSecondsThenOpensTheStartScreen) {
    g.Launch();
    auto* boot = g.Screen<BootScreenUI>("BootScreenUI");
    ASSERT_NE(boot, nullptr);
    EXPECT_TRUE(g.Shown("BootScreenUI"));
    // The waits add up: 0.8, then 3.1, then 3.35 s, which puts one check on either side of the 3.2
    // s end.
    g.fx.game.Seconds(0.8);
    EXPECT_NEAR(boot->emblem()->localScale().x, 1.2f, 0.02f) << "the first pulse peaks at 0.8 s";
    g.fx.game.Seconds(2.3);  // 3.1 s
    EXPECT_TRUE(g.Shown("BootScreenUI"));
    // The start screen must not even be registered yet, which is stricter than being hidden.
    EXPECT_EQ(g.ui()->UIObjects.count("StartUI"), 0u);
    g.fx.game.Seconds(0.25);  // 3.35 s
    EXPECT_FALSE(g.Shown("BootScreenUI"));
    EXPECT_TRUE(g.Shown("StartUI"));
    // The emblem must end back at its normal size, not stopped partway through a pulse.
    EXPECT_NEAR(boot->emblem()->localScale().x, 1.0f, 1e-4f);
}

TEST_F(BootScreenUITest, OnlyLaterLaunchesAskForAnInterstitial) {
    LogCapture log;
    g.LaunchToStart();
    // The default of -1 tells a key that was never written from a stored 0.
    EXPECT_EQ(PlayerPrefs::GetInt("IsOnceOpenGame", -1), 0);
    EXPECT_THAT(log.texts(),
                Not(Contains(HasSubstr("PlayAds:interstitial")))) << "the first launch shows no advert after the splash";

    // Emptied so that the count of one below covers only this second request.
    log.Clear();
    g.Screen<BootScreenUI>("BootScreenUI")->PlayOpenAds();  // what the next launch's splash ends with
    EXPECT_THAT(log.texts(), Contains(HasSubstr("PlayAds:interstitial")).Times(1));
    EXPECT_EQ(PlayerPrefs::GetInt("IsOnceOpenGame", -1), 0);
}
