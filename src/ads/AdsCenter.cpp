#include "ads/AdsCenter.h"

#include "ads/AdsController.h"

void AdsCenter::PlayReward(std::function<void()> rewardUnityAction) {
    RewardEvemt = std::move(rewardUnityAction);
    if (IsLoaded()) AdsController::Instance()->StraightPlay("reward");
}

bool AdsCenter::IsLoaded() { return AdsController::Instance()->IsLoaded("reward"); }

void AdsCenter::RewardCallBack() {
    // A copy, so that a callback that starts another PlayReward does not
    // replace the function while it runs.
    std::function<void()> callback = RewardEvemt;
    if (callback) callback();
}

void AdsCenter::PlayInterstitial(const std::string& AdsName) { AdsController::Instance()->Play(AdsName); }
