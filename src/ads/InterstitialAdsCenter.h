#pragma once
// The centre of one interstitial placement: the same waterfall as the
// rewarded centre (idle, loading, loaded), without a reward.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdsInfo.h"
#include "ads/InterstitialAdsObjcte.h"
#include "platform/Action.h"

class InterstitialAdsCenter {
public:
    std::string Name;
    std::vector<std::unique_ptr<InterstitialAdsObjcte>> AllInterstitialAds;
    InterstitialAdsObjcte* CurrendLoadInterstitialdObjcte = nullptr;
    InterstitialAdsObjcte* LoadCompleteInterstitialObjcte = nullptr;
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

private:
    bool HasUnits() const;
};
