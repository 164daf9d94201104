/*
 * Runs one rewarded advert from load to reward through the MAX SDK. A request registers five
 * handlers before it starts the load, and they stay in place through loading and showing. A load
 * result goes to the centre through IsFill, the SDK's reward event goes out as PlayOverEvent, and
 * a failed display or a closing asks for a new request through RestartRequestEvent.
 */
#include "ads/AppLovinMaxRewardObjcte.h"

#include "platform/Log.h"
#include "platform/MaxSdk.h"
#include "platform/MaxSdkCallbacks.h"
#include "platform/Time.h"

using namespace orvo;

AppLovinMaxRewardObjcte::~AppLovinMaxRewardObjcte() { RemoveListener(); }

void AppLovinMaxRewardObjcte::RequestReward() {
    AddListener();
    MaxSdk::LoadRewardedAd(ID);
}

void AppLovinMaxRewardObjcte::AddListener() {
    MaxSdkCallbacks& sdk = MaxSdkCallbacks::Instance();
    sdk.OnRewardedAdLoadedEvent.Add(this, "OnRewardedAdLoadedEvent",
                                    [this](const std::string& id) { OnRewardedAdLoadedEvent(id); });
    sdk.OnRewardedAdLoadFailedEvent.Add(this, "OnRewardedAdFailedEvent",
                                        [this](const std::string& id, int code) { OnRewardedAdFailedEvent(id, code); });
    sdk.OnRewardedAdFailedToDisplayEvent.Add(
        this, "OnRewardedAdFailedToDisplayEvent",
        [this](const std::string& id, int code) { OnRewardedAdFailedToDisplayEvent(id, code); });
    sdk.OnRewardedAdHiddenEvent.Add(this, "OnRewardedAdDismissedEvent",
                                    [this](const std::string& id) { OnRewardedAdDismissedEvent(id); });
    sdk.OnRewardedAdReceivedRewardEvent.Add(
        this, "OnRewardedAdReceivedRewardEvent",
        [this](const std::string& id, const MaxSdkReward& reward) { OnRewardedAdReceivedRewardEvent(id, reward); });
}

void AppLovinMaxRewardObjcte::RemoveListener() {
    MaxSdkCallbacks& sdk = MaxSdkCallbacks::Instance();
    sdk.OnRewardedAdLoadedEvent.Remove(this, "OnRewardedAdLoadedEvent");
    sdk.OnRewardedAdLoadFailedEvent.Remove(this, "OnRewardedAdFailedEvent");
    sdk.OnRewardedAdFailedToDisplayEvent.Remove(this, "OnRewardedAdFailedToDisplayEvent");
    sdk.OnRewardedAdHiddenEvent.Remove(this, "OnRewardedAdDismissedEvent");
    sdk.OnRewardedAdReceivedRewardEvent.Remove(this, "OnRewardedAdReceivedRewardEvent");
}

void AppLovinMaxRewardObjcte::Play() {
    if (MaxSdk::IsRewardedAdReady(ID)) MaxSdk::ShowRewardedAd(ID);
}

void AppLovinMaxRewardObjcte::OnRewardedAdLoadedEvent(const std::string&) {
    Log::Info("加载完成");
    IsFill(true);
}

void AppLovinMaxRewardObjcte::OnRewardedAdFailedEvent(const std::string&, int) {
    Log::Info("加载失败");
    // Listening stops before the report, because IsFill may make the centre request the next unit
    // within this call, and this object would hear that unit's events too.
    RemoveListener();
    IsFill(false);
}

void AppLovinMaxRewardObjcte::OnRewardedAdFailedToDisplayEvent(const std::string&, int) {
    Log::Info("播放失败");
    RemoveListener();
    RestartRequestEvent();
}

void AppLovinMaxRewardObjcte::OnRewardedAdDismissedEvent(const std::string&) {
    Log::Info("关闭广告");
    // Game time runs at normal speed again before the restart, whatever scale was set while the
    // advert was up.
    Time::set_timeScale(1.0f);
    RemoveListener();
    RestartRequestEvent();
}

void AppLovinMaxRewardObjcte::OnRewardedAdReceivedRewardEvent(const std::string&, const MaxSdkReward&) {
    Log::Info("播放完成");
    // Granting the reward leaves the handlers registered: the hidden event is still needed to
    // reset the time scale and start the next load.
    PlayOverEvent();
}
