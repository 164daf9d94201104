#pragma once
// The facade the screens use for rewarded adverts: play one and run the
// screen's callback when (and only when) the reward is granted.
#include <functional>
#include <string>

#include "core/Single.h"

class AdsCenter : public Brantel::Single<AdsCenter> {
public:
    // The callback of the latest PlayReward; replaced by each call and never
    // cleared, so a later reward runs the latest callback.
    std::function<void()> RewardEvemt;

    // Stores the callback; plays only when a rewarded advert is loaded,
    // otherwise does nothing more (no load, no log, no callback).
    void PlayReward(std::function<void()> rewardUnityAction);
    bool IsLoaded();
    // Called by the reward centre when the reward is granted.
    void RewardCallBack();
    void PlayInterstitial(const std::string& AdsName);

private:
    friend class Brantel::Single<AdsCenter>;
    AdsCenter() = default;
};
