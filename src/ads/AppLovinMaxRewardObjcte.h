#pragma once
// A rewarded unit on the AppLovin MAX mediation SDK. It listens to the SDK's
// rewarded events from its request until the load fails, the advert fails
// to show or the advert is closed. The handlers ignore the unit identifier
// the SDK passes, so an event of another rewarded unit reaches a listening
// adapter as if it were its own.
#include <string>

#include "ads/RewardAdsObjcte.h"
#include "platform/MaxSdkReward.h"

class AppLovinMaxRewardObjcte : public RewardAdsObjcte {
public:
    ~AppLovinMaxRewardObjcte() override;

    void RequestReward() override;
    void Play() override;

    void AddListener();
    void RemoveListener();

    void OnRewardedAdLoadedEvent(const std::string& adUnitId);
    void OnRewardedAdFailedEvent(const std::string& adUnitId, int errorCode);
    void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, int errorCode);
    void OnRewardedAdDismissedEvent(const std::string& adUnitId);
    void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const orvo::MaxSdkReward& reward);
};
