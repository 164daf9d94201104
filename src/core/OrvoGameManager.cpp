/*
 * Loads the advert records on construction, then Init brings up the UI root, analytics, adverts,
 * audio and scenes one after another. Each step's name is recorded before the step runs, so after
 * an exception the last name in StartupSteps is the step that failed, which Entry uses for its
 * report. Advert requests wait for OnSdkInitialized, the callback that Init registers with the
 * SDK.
 */
#include "core/OrvoGameManager.h"

#include "ads/AdsController.h"
#include "core/AudioManager.h"
#include "core/GlobalCanvas.h"
#include "level/OrvoSceneManager.h"
#include "platform/AppSettings.h"
#include "platform/Application.h"
#include "platform/ContentError.h"
#include "platform/Device.h"
#include "platform/Input.h"
#include "platform/MaxSdk.h"
#include "platform/MaxSdkCallbacks.h"
#include "platform/PlayerPrefs.h"
#include "platform/RectTransform.h"
#include "platform/Resources.h"
#include "platform/Screen.h"
#include "platform/UrlEncode.h"
#include "screens/LoadResource.h"
#include "services/FireBaseAnalyticsProvider.h"

using namespace orvo;

namespace {
template <class T>
void LoadRequiredRecord(const std::string& path, T& record) {
    if (!Resources::LoadRecord(path, record))
        throw ContentError(path, "", "missing record \"" + path + "\"");
}
}  // namespace

OrvoGameManager::OrvoGameManager() {
    // If either load throws, Single has not stored an instance yet, so the next Instance() call
    // constructs the manager and tries again.
    LoadRequiredRecord("AdsData", AdsData);
    LoadRequiredRecord("AdvertisementData", AdvertisementData);
    IsChineseLanguage = IsChineseSystemLanguage(Device::SystemLanguage());
    LanguageImageID = IsChineseLanguage ? "_cn" : "_en";
    // Kept for the whole run: a second Init registers this same callback again.
    sdkInitializedCallback_ = [this](const MaxSdkConfiguration& configuration) { OnSdkInitialized(configuration); };
}

bool OrvoGameManager::IsChineseSystemLanguage(const std::string& lang) {
    return lang == "ChineseSimplified" || lang == "ChineseTraditional" || lang == "Chinese";
}

void OrvoGameManager::Init() {
    Step("GlobalCanvas.Init");
    // The UI root has to exist before AdsInit, which takes the Top layer from it as the parent of
    // the banner.
    GlobalCanvas::Instance()->Init();
    Step("FireBaseAnalyticsProvider.FirebaseInit");
    FireBaseAnalyticsProvider::FirebaseInit();
    Step("AdsController.Init");
    AdsController::Instance()->Init();
    Step("AdsInit");
    AdsInit();
    Step("MaxSdk.RegisterInitialized");
    // Added before InitializeSdk is called, so the event cannot fire while nobody is listening.
    MaxSdkCallbacks::Instance().OnSdkInitializedEvent.Add(this, "OnSdkInitialized", sdkInitializedCallback_);
    Step("MaxSdk.SetSdkKey");
    MaxSdk::SetSdkKey(AppSettings::Get("max_sdk_key"));
    Step("MaxSdk.InitializeSdk");
    MaxSdk::InitializeSdk();
    Step("AudioManager.InitAudio");
    AudioManager::Instance()->InitAudio();
    Step("MultiTouchOff");
    Input::set_multiTouchEnabled(false);
    Step("IsUnLockCoin4");
    // Written on every start. "Coin4" is also the ball that GameTools::NowBall gives when none has
    // been saved.
    PlayerPrefs::SetInt("IsUnLockCoin4", 1);
    Step("LoadResource.LoadBallSprite");
    LoadResource::Instance()->LoadBallSprite();
    Step("OrvoSceneManager.Init");
    OrvoSceneManager::Instance()->Init();
}

void OrvoGameManager::OnSdkInitialized(const MaxSdkConfiguration&) {
    if (Application::isDevelopmentBuild()) MaxSdk::ShowMediationDebugger();
    AdsController::Instance()->Play("banner");
    AdsController::Instance()->LoadAds("interstitial");
    AdsController::Instance()->LoadAds("reward");
}

// Takes 15% of the screen height, holds it between 50 and 90, then scales by 720 / 320 = 2.25. A
// height of 400 gives 60 and so 135; 1920 gives 288, is capped at 90 and returns 202.5; 200 gives
// 30, is raised to 50 and returns 112.5.
float OrvoGameManager::BannerHeightFor(float screenHeight) {
    float h = screenHeight * 0.15f;
    // The negated comparison also catches NaN, which would fail both plain tests and pass through.
    if (!(h < 90.0f)) h = 90.0f;
    else if (h < 50.0f) h = 50.0f;
    return (h * 720.0f) / 320.0f;
}

void OrvoGameManager::AdsInit() {
    float height = BannerHeightFor(static_cast<float>(Screen::height()));
    Transform* top = GlobalCanvas::Instance()->GetUILayer(UILayer::Top);
    GameObject* banner = Resources::Instantiate("Prefabs/UI/BannerImage", top);
    if (!banner) throw ContentError("Prefabs/UI/BannerImage", "", "missing template \"Prefabs/UI/BannerImage\"");
    // Only the height is replaced; the width stays as the template has it.
    if (auto* rt = banner->GetComponent<RectTransform>()) rt->set_sizeDelta({rt->sizeDelta().x, height});
    AdsController::Instance()->BannerImage = banner;
}

std::string OrvoGameManager::StoreUrl(const std::string& id) {
    return AppSettings::Get("store_details_url", "https://play.google.com/store/apps/details") +
           "?id=" + UrlEncode::QueryValue(id);
}

void OrvoGameManager::OpenStore(const std::string& id) { Application::OpenURL(StoreUrl(id)); }
