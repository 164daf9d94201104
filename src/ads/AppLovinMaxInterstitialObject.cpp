/*
 * Loads and shows one interstitial through the MAX SDK and turns the SDK's events into reports to
 * the owning centre. A request registers four handlers under this object, then starts the load. A
 * successful load keeps them registered, so the later hidden or display-failure event still
 * arrives. A failed load, a failed display and a closing each end the listening, and the last two
 * also ask for a new request.
 */
#include "ads/AppLovinMaxInterstitialObject.h"

#include "platform/Log.h"
#include "platform/MaxSdk.h"
#include "platform/MaxSdkCallbacks.h"

using namespace orvo;

AppLovinMaxInterstitialObject::~AppLovinMaxInterstitialObject() { RemoveListener(); }

void AppLovinMaxInterstitialObject::RequestInterstitial() {
    AddListener();
    MaxSdk::LoadInterstitial(ID);
}

void AppLovinMaxInterstitialObject::AddListener() {
    MaxSdkCallbacks& sdk = MaxSdkCallbacks::Instance();
    sdk.OnInterstitialLoadedEvent.Add(this, "OnInterstitialLoadedEvent",
                                      [this](const std::string& id) { OnInterstitialLoadedEvent(id); });
    sdk.OnInterstitialLoadFailedEvent.Add(
        this, "OnInterstitialFailedEvent", [this](const std::string& id, int code) { OnInterstitialFailedEvent(id, code); });
    sdk.OnInterstitialAdFailedToDisplayEvent.Add(
        this, "InterstitialFailedToDisplayEvent",
        [this](const std::string& id, int code) { InterstitialFailedToDisplayEvent(id, code); });
    sdk.OnInterstitialHiddenEvent.Add(this, "OnInterstitialDismissedEvent",
                                      [this](const std::string& id) { OnInterstitialDismissedEvent(id); });
}

void AppLovinMaxInterstitialObject::RemoveListener() {
    MaxSdkCallbacks& sdk = MaxSdkCallbacks::Instance();
    // Each owner and name pair must match the one given in AddListener, or a lambda holding this
    // stays registered after the destructor.
    sdk.OnInterstitialLoadedEvent.Remove(this, "OnInterstitialLoadedEvent");
    sdk.OnInterstitialLoadFailedEvent.Remove(this, "OnInterstitialFailedEvent");
    sdk.OnInterstitialAdFailedToDisplayEvent.Remove(this, "InterstitialFailedToDisplayEvent");
    sdk.OnInterstitialHiddenEvent.Remove(this, "OnInterstitialDismissedEvent");
}

void AppLovinMaxInterstitialObject::Play() {
    if (MaxSdk::IsInterstitialReady(ID)) MaxSdk::ShowInterstitial(ID);
}

void AppLovinMaxInterstitialObject::OnInterstitialLoadedEvent(const std::string&) {
    Log::Info("加载完成");
    IsFill(true);
}

void AppLovinMaxInterstitialObject::OnInterstitialFailedEvent(const std::string&, int) {
    Log::Info("加载失败");
    RemoveListener();
    IsFill(false);
}

void AppLovinMaxInterstitialObject::InterstitialFailedToDisplayEvent(const std::string&, int) {
    Log::Info("播放失败");
    // Removal comes before the restart: the centre may call RequestInterstitial on this same
    // object at once, and removing afterwards would drop the new handlers.
    RemoveListener();
    RestartRequestEvent();
}

void AppLovinMaxInterstitialObject::OnInterstitialDismissedEvent(const std::string&) {
    Log::Info("关闭广告");
    RemoveListener();
    RestartRequestEvent();
}
