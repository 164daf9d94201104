// Start-up: the game manager's construction, Init order, the banner
// placeholder, the store page and the first run.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "ads/AdsController.h"
#include "core/Entry.h"
#include "core/GlobalCanvas.h"
#include "core/OrvoGameManager.h"
#include "platform/Application.h"
#include "platform/Input.h"
#include "platform/LogCapture.h"
#include "platform/PlayerPrefs.h"
#include "platform/RectTransform.h"

using ::testing::HasSubstr;

using namespace orvo;

class StartupTest : public ::testing::Test {
protected:
    GameFixture fx;
};

TEST_F(StartupTest, InitRunsItsStepsInOrder) {
    OrvoGameManager::Instance()->Init();
    EXPECT_EQ(OrvoGameManager::Instance()->StartupSteps(),
              (std::vector<std::string>{"GlobalCanvas.Init", "FireBaseAnalyticsProvider.FirebaseInit",
                                        "AdsController.Init", "AdsInit",
                                        "MaxSdk.RegisterInitialized", "MaxSdk.SetSdkKey", "MaxSdk.InitializeSdk",
                                        "AudioManager.InitAudio", "MultiTouchOff", "IsUnLockCoin4",
                                        "LoadResource.LoadBallSprite", "OrvoSceneManager.Init"}));
    EXPECT_FALSE(Input::multiTouchEnabled());
    EXPECT_EQ(PlayerPrefs::GetInt("IsUnLockCoin4", 0), 1);
}

TEST_F(StartupTest, EntryBuildsTheGameThenOpensTheBootScreen) {
    fx.game.scene().CreateGameObject("Entry")->AddComponent<Entry>();
    const auto& steps = OrvoGameManager::Instance()->StartupSteps();
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.back(), "OrvoSceneManager.Init");
    auto* boot = GlobalCanvas::Instance()->FindUI<UIBase>("BootScreenUI", UILayer::Middle);
    ASSERT_NE(boot, nullptr);
    EXPECT_TRUE(boot->gameObject()->activeSelf());
    EXPECT_EQ(boot->transform()->parent(), GlobalCanvas::Instance()->GetUILayer(UILayer::Middle));
}

TEST_F(StartupTest, IsUnLockCoin4IsStoredOnEveryStart) {
    PlayerPrefs::SetInt("IsUnLockCoin4", 0);
    OrvoGameManager::Instance()->Init();
    EXPECT_EQ(PlayerPrefs::GetInt("IsUnLockCoin4", 0), 1);
}

TEST_F(StartupTest, BannerPlaceholderHeightFollowsTheScreen) {
    struct Case { int screenHeight; float expected; } cases[] = {
        {200, 50.0f * 720 / 320},
        {400, (400 * 0.15f * 720.0f) / 320.0f},
        {600, 90.0f * 720 / 320},
        {1920, 90.0f * 720 / 320},
    };
    for (auto c : cases) EXPECT_FLOAT_EQ(OrvoGameManager::BannerHeightFor(static_cast<float>(c.screenHeight)), c.expected) << c.screenHeight;
    EXPECT_NE(OrvoGameManager::BannerHeightFor(400), 135.0f) << "0.15 is a single-precision value";

    Screen::SetSize(720, 400);
    OrvoGameManager::Instance()->Init();
    GameObject* banner = AdsController::Instance()->BannerImage.get();
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->transform()->parent(), GlobalCanvas::Instance()->GetUILayer(UILayer::Top));
    auto* rt = banner->GetComponent<RectTransform>();
    EXPECT_FLOAT_EQ(rt->sizeDelta().y, (400 * 0.15f * 720.0f) / 320.0f);
    EXPECT_FLOAT_EQ(rt->sizeDelta().x, 720) << "the width comes from the template";
}

TEST_F(StartupTest, LanguagePicksThePictureSuffix) {
    struct Case { const char* lang; bool chinese; } cases[] = {
        {"ChineseSimplified", true}, {"ChineseTraditional", true}, {"Chinese", true},
        {"Japanese", false}, {"English", false}, {"Unknown", false},
    };
    for (auto c : cases) {
        OrvoGameManager::ResetInstanceForTesting();
        Device::SetLanguageOverride(c.lang);
        auto* gm = OrvoGameManager::Instance();
        EXPECT_EQ(gm->IsChineseLanguage, c.chinese) << c.lang;
        EXPECT_EQ(gm->LanguageImageID, c.chinese ? "_cn" : "_en") << c.lang;
    }
}

TEST_F(StartupTest, AdvertRecordsAreLoaded) {
    auto* gm = OrvoGameManager::Instance();
    EXPECT_FALSE(gm->AdsData.AndroidAppLovinMax.empty());
    auto settings = gm->AdvertisementData.CurrendRemoteComfigJson();
    ASSERT_EQ(settings->remoteConfigDatas.size(), 3u);
    EXPECT_EQ(settings->remoteConfigDatas[1].Category, "interstitial");
    EXPECT_FLOAT_EQ(settings->remoteConfigDatas[1].gailv_android, 0.7f);
}

TEST_F(StartupTest, StoreAddressKeepsTheIdInsideItsQueryValue) {
    struct Case { const char* id; const char* query; } cases[] = {
        {"com.orvo.football", "?id=com.orvo.football"},
        {"a&b=c#frag", "?id=a%26b%3Dc%23frag"},
        {"x y/../z", "?id=x%20y%2F..%2Fz"},
    };
    for (auto c : cases) {
        std::string url = OrvoGameManager::StoreUrl(c.id);
        EXPECT_EQ(url.substr(url.find('?')), c.query);
        EXPECT_THAT(url, HasSubstr("/store/apps/details?"));
    }
    OrvoGameManager::Instance()->OpenStore("com.orvo.football");
    EXPECT_EQ(Application::lastOpenedURL(), OrvoGameManager::StoreUrl("com.orvo.football"));
}
