#pragma once
// The centre of one rewarded placement: runs the waterfall over its
// adapters (one per configured unit, in ad_order), keeps the adapter that
// holds a loaded advert, and loads again from the top once the advert is
// over. States: idle (no slot set, FindIndex 0), loading (the loading slot
// set), loaded (the loaded slot set); the two slots are never set together.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdsInfo.h"
#include "ads/RewardAdsObjcte.h"
#include "platform/Action.h"

class RewardAdsCenter {
public:
    std::string Name;
    std::vector<std::unique_ptr<RewardAdsObjcte>> AllRewardAds;
    RewardAdsObjcte* CurrendLoadRewardObjcte = nullptr;
    RewardAdsObjcte* LoadCompleteRewardObjcte = nullptr;
    orvo::Action<> PlayOverEvent;
    orvo::Action<bool> FillEvent;
    orvo::Action<> RestartRequestEvent;
    int32_t FindIndex = 0;

    void Init(const AdsInfo& adsInfo);
    void InitEvent();
    void InitAdsInfoData(const AdsInfo& adsInfo);

    void FindCanAds();
    void FindOver();
    void Play();
    void RequestFunc();
    void FillFunc(bool IsFill);
    void RestartRequestFunc();
    bool IsLoaded() const;
    void PlayOverFunc();

private:
    bool HasUnits() const;
};
